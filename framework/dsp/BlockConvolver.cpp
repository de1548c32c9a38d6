// Block FFT convolution: overlap-add of one 2N-point transform per block of N samples.
#include "framework/dsp/BlockConvolver.h"

#include <algorithm>
#include <bit>
#include <cassert>

// Convolves each channel with its own or a shared kernel, one block at a time. process stores
// input in time while it sends out the current result; once the block is full, convolveBlock makes
// the next result and adds the tail of the one before. All channels share one fill position and
// one block length, so they move in step. prepare must come first, and it leaves the object ready
// at the largest block length.
void BlockConvolver::prepare(int channels, int maxBlockLength)
{
    assert(channels > 0 && maxBlockLength > 0 && std::has_single_bit(static_cast<unsigned>(maxBlockLength)));
    maxBlockLength_ = maxBlockLength;
    plans_.clear();
    for (int size = 2; size <= 2 * maxBlockLength; size *= 2) plans_.emplace_back(size);
    const std::size_t work = std::size_t{2} * maxBlockLength;
    kernelTime_.assign(work, 0.0);
    kernelSpectrum_.assign(maxBlockLength + 1, 0.0);
    channels_.assign(channels, Channel{});
    for (Channel& c : channels_)
    {
        c.time.assign(work, 0.0);
        c.result[0].assign(work, 0.0);
        c.result[1].assign(work, 0.0);
        c.spectrum.assign(maxBlockLength, 0.0);
        c.kernel.assign(transformDoubles(maxBlockLength), 0.0);
    }
    setBlockLength(maxBlockLength);
}

void BlockConvolver::setBlockLength(int blockLength)
{
    assert(blockLength > 0 && blockLength <= maxBlockLength_ &&
           std::has_single_bit(static_cast<unsigned>(blockLength)));
    blockLength_ = blockLength;
    // The plans have sizes 2, 4, 8 and so on, so the exponent of N is the index of size 2N: N = 4
    // gives index 2, which is size 8.
    planIndex_ = std::countr_zero(static_cast<unsigned>(blockLength)); // plan of size 2N
    // Needed when N changes: samples of a longer block would otherwise lie in the second half of
    // time, which must stay zero.
    clear();
    const double unit = 1.0;
    for (int c = 0; c < channels(); ++c) setKernel(c, &unit, 1);
}

void BlockConvolver::clear()
{
    for (Channel& c : channels_)
    {
        std::fill(c.time.begin(), c.time.end(), 0.0);
        std::fill(c.result[0].begin(), c.result[0].end(), 0.0);
        std::fill(c.result[1].begin(), c.result[1].end(), 0.0);
    }
    fill_ = 0;
    current_ = 0;
}

void BlockConvolver::setKernel(int channel, const double* taps, int count)
{
    transformKernel(plan(), taps, count, kernelTime_.data(), kernelSpectrum_.data(), channels_[channel].kernel.data());
    // Ends any sharing by this channel; channels that share from it use the new kernel too.
    channels_[channel].kernelOf = channel;
}

void BlockConvolver::transformKernel(const RealFft& plan, const double* taps, int count, double* time,
                                     std::complex<double>* spectrum, double* transform)
{
    const int size = plan.size();
    // N samples and N taps give at most 2N - 1 results, so nothing wraps round in the transform:
    // for N = 4, 7 fit in 8.
    assert(count >= 0 && count <= size / 2);
    std::copy_n(taps, count, time);
    std::fill(time + count, time + size, 0.0);
    plan.forward(time, spectrum);
    // The inverse transform is unscaled; its factor 1 / 2N is taken into the kernel once here.
    plan.prepareKernel(spectrum, 1.0 / size, transform);
}

void BlockConvolver::swapKernel(int channel, std::vector<double>& transform)
{
    // Buffers keep the size for the largest block even when N is smaller, so that they can be
    // exchanged at any block length.
    assert(transform.size() == channels_[channel].kernel.size());
    channels_[channel].kernel.swap(transform);
    channels_[channel].kernelOf = channel;
}

void BlockConvolver::shareKernel(int from, int to)
{
    assert(channels_[from].kernelOf == from);
    channels_[to].kernelOf = from;
}

void BlockConvolver::convolveBlock()
{
    const int n = blockLength_;
    current_ ^= 1;
    for (Channel& c : channels_)
    {
        plan().forwardPacked(c.time.data(), c.spectrum.data());
        plan().multiplyPacked(c.spectrum.data(), channels_[c.kernelOf].kernel.data());
        plan().inversePacked(c.spectrum.data(), c.result[current_].data());
        // Overlap-add: the first half of this block's result and the second half of the last one's.
        double* now = c.result[current_].data();
        const double* last = c.result[current_ ^ 1].data() + n;
        // Only the first half is changed; the second stays as the tail for the next block. With N
        // = 4, now[0..3] takes in values 4..7 of the last result.
        for (int i = 0; i < n; ++i) now[i] += last[i];
    }
    fill_ = 0;
}

void BlockConvolver::process(const double* const* in, double* const* out, int n)
{
    if (blockLength_ == 0) return; // not prepared
    int done = 0;
    while (done < n)
    {
        // Must precede the count below, which would be 0 for a full block and never advance the
        // loop. With N = 4 and an empty block, a call of 6 samples runs 4, convolves, then runs 2.
        if (fill_ == blockLength_) convolveBlock();
        const int count = std::min(n - done, blockLength_ - fill_);
        for (int ch = 0; ch < channels(); ++ch)
        {
            Channel& c = channels_[ch];
            // The input is stored before the output is written, so that out may be in.
            std::copy_n(in[ch] + done, count, c.time.begin() + fill_);
            std::copy_n(c.result[current_].begin() + fill_, count, out[ch] + done);
        }
        fill_ += count;
        done += count;
    }
}
