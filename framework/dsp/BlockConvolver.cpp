// Block FFT convolution: overlap-add of one 2N-point transform per block of N samples.
#include "framework/dsp/BlockConvolver.h"

#include <algorithm>
#include <bit>
#include <cassert>

void BlockConvolver::prepare(int channels, int maxBlockLength)
{
    assert(channels > 0 && maxBlockLength > 0 && std::has_single_bit(static_cast<unsigned>(maxBlockLength)));
    maxBlockLength_ = maxBlockLength;
    plans_.clear();
    for (int size = 2; size <= 2 * maxBlockLength; size *= 2) plans_.emplace_back(size);
    channels_.assign(channels, Channel{});
    for (Channel& c : channels_)
    {
        c.input.assign(maxBlockLength, 0.0);
        c.output.assign(maxBlockLength, 0.0);
        c.overlap.assign(maxBlockLength, 0.0);
        c.time.assign(std::size_t{2} * maxBlockLength, 0.0);
        c.spectrum.assign(maxBlockLength + 1, 0.0);
        c.kernel.assign(maxBlockLength + 1, 0.0);
    }
    setBlockLength(maxBlockLength);
}

void BlockConvolver::setBlockLength(int blockLength)
{
    assert(blockLength > 0 && blockLength <= maxBlockLength_ &&
           std::has_single_bit(static_cast<unsigned>(blockLength)));
    blockLength_ = blockLength;
    planIndex_ = std::countr_zero(static_cast<unsigned>(blockLength)); // plan of size 2N
    clear();
    const double unit = 1.0;
    for (int c = 0; c < channels(); ++c) setKernel(c, &unit, 1);
}

void BlockConvolver::clear()
{
    for (Channel& c : channels_)
    {
        std::fill(c.input.begin(), c.input.end(), 0.0);
        std::fill(c.output.begin(), c.output.end(), 0.0);
        std::fill(c.overlap.begin(), c.overlap.end(), 0.0);
    }
    fill_ = 0;
}

void BlockConvolver::setKernel(int channel, const double* taps, int count)
{
    assert(count >= 0 && count <= blockLength_);
    Channel& c = channels_[channel];
    const int size = 2 * blockLength_;
    std::copy_n(taps, count, c.time.begin());
    std::fill(c.time.begin() + count, c.time.begin() + size, 0.0);
    plan().forward(c.time.data(), c.kernel.data());
    // The inverse transform is unscaled; its factor 1 / 2N is taken into the kernel once here.
    const double scale = 1.0 / size;
    for (int k = 0; k <= blockLength_; ++k) c.kernel[k] *= scale;
}

void BlockConvolver::copyKernel(int from, int to)
{
    std::copy_n(channels_[from].kernel.begin(), blockLength_ + 1, channels_[to].kernel.begin());
}

void BlockConvolver::convolveBlock()
{
    const int n = blockLength_;
    for (Channel& c : channels_)
    {
        std::copy_n(c.input.begin(), n, c.time.begin());
        std::fill(c.time.begin() + n, c.time.begin() + 2 * n, 0.0);
        plan().forward(c.time.data(), c.spectrum.data());
        // Complex products written out: the library's operator* checks for infinities on every call.
        auto* s = reinterpret_cast<double*>(c.spectrum.data());
        const auto* h = reinterpret_cast<const double*>(c.kernel.data());
        for (int k = 0; k <= n; ++k)
        {
            const double re = s[2 * k] * h[2 * k] - s[2 * k + 1] * h[2 * k + 1];
            const double im = s[2 * k] * h[2 * k + 1] + s[2 * k + 1] * h[2 * k];
            s[2 * k] = re;
            s[2 * k + 1] = im;
        }
        plan().inverse(c.spectrum.data(), c.time.data());
        for (int i = 0; i < n; ++i)
        {
            c.output[i] = c.time[i] + c.overlap[i];
            c.overlap[i] = c.time[n + i];
        }
    }
    fill_ = 0;
}

void BlockConvolver::process(const double* const* in, double* const* out, int n)
{
    int done = 0;
    while (done < n)
    {
        if (fill_ == blockLength_) convolveBlock();
        const int count = std::min(n - done, blockLength_ - fill_);
        for (int ch = 0; ch < channels(); ++ch)
        {
            Channel& c = channels_[ch];
            const double* source = in[ch] + done;
            double* target = out[ch] + done;
            // Exchange sample by sample, so that out may alias in.
            for (int i = 0; i < count; ++i)
            {
                const double x = source[i];
                target[i] = c.output[fill_ + i];
                c.input[fill_ + i] = x;
            }
        }
        fill_ += count;
        done += count;
    }
}
