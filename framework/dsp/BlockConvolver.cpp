// Block FFT convolution: overlap-add of one 2N-point transform per block of N samples.
#include "framework/dsp/BlockConvolver.h"

#include "framework/dsp/CpuFeatures.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstring>

namespace
{

using V2 = double __attribute__((vector_size(16)));

[[gnu::always_inline]] inline V2 load(const double* p)
{
    V2 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

[[gnu::always_inline]] inline void store(double* p, V2 v)
{
    std::memcpy(p, &v, sizeof v);
}

// spectrum[k] x kernel[k] for k = 0..n, the kernel given per bin as (re, re, -im, im).
template <int> [[gnu::always_inline]] inline void multiply(double* spectrum, const double* kernel, int n)
{
    for (int k = 0; k <= n; ++k)
    {
        const V2 s = load(spectrum + 2 * k);
        store(spectrum + 2 * k,
              s * load(kernel + 4 * k) + __builtin_shufflevector(s, s, 1, 0) * load(kernel + 4 * k + 2));
    }
}

void multiplyBase(double* spectrum, const double* kernel, int n)
{
    multiply<0>(spectrum, kernel, n);
}
__attribute__((target("avx2,fma"))) void multiplyWide(double* spectrum, const double* kernel, int n)
{
    multiply<1>(spectrum, kernel, n);
}

} // namespace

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
        c.spectrum.assign(maxBlockLength + 1, 0.0);
        c.kernel.assign(std::size_t{4} * (maxBlockLength + 1), 0.0);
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
        std::fill(c.time.begin(), c.time.end(), 0.0);
        std::fill(c.result[0].begin(), c.result[0].end(), 0.0);
        std::fill(c.result[1].begin(), c.result[1].end(), 0.0);
    }
    fill_ = 0;
    current_ = 0;
}

void BlockConvolver::setKernel(int channel, const double* taps, int count)
{
    assert(count >= 0 && count <= blockLength_);
    const int size = 2 * blockLength_;
    std::copy_n(taps, count, kernelTime_.begin());
    std::fill(kernelTime_.begin() + count, kernelTime_.begin() + size, 0.0);
    plan().forward(kernelTime_.data(), kernelSpectrum_.data());
    // The inverse transform is unscaled; its factor 1 / 2N is taken into the kernel once here.
    const double scale = 1.0 / size;
    double* h = channels_[channel].kernel.data();
    for (int k = 0; k <= blockLength_; ++k)
    {
        const double re = kernelSpectrum_[k].real() * scale;
        const double im = kernelSpectrum_[k].imag() * scale;
        h[4 * k] = re;
        h[4 * k + 1] = re;
        h[4 * k + 2] = -im;
        h[4 * k + 3] = im;
    }
}

void BlockConvolver::copyKernel(int from, int to)
{
    std::copy_n(channels_[from].kernel.begin(), 4 * (blockLength_ + 1), channels_[to].kernel.begin());
}

void BlockConvolver::convolveBlock()
{
    const int n = blockLength_;
    current_ ^= 1;
    const auto product = hasAvx2Fma() ? multiplyWide : multiplyBase;
    for (Channel& c : channels_)
    {
        plan().forward(c.time.data(), c.spectrum.data());
        product(reinterpret_cast<double*>(c.spectrum.data()), c.kernel.data(), n);
        plan().inverse(c.spectrum.data(), c.result[current_].data());
        // Overlap-add: the first half of this block's result and the second half of the last one's.
        double* now = c.result[current_].data();
        const double* last = c.result[current_ ^ 1].data() + n;
        for (int i = 0; i < n; ++i) now[i] += last[i];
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
            // The input is stored before the output is written, so that out may be in.
            std::copy_n(in[ch] + done, count, c.time.begin() + fill_);
            std::copy_n(c.result[current_].begin() + fill_, count, out[ch] + done);
        }
        fill_ += count;
        done += count;
    }
}
