// Block FFT convolution of a few channels with kernels of up to one block, one block of latency.
#pragma once

#include "framework/dsp/Fft.h"

#include <array>
#include <complex>
#include <vector>

// Each channel collects its input in blocks of N samples. Once a block is full, the first sample of the next
// call that reaches it convolves the block with the channel's kernel (one FFT of 2N points, overlap-add) and
// the result streams out during the following N samples. So the output is the input convolved with the
// kernel and delayed by exactly N samples, however the caller cuts the stream into calls.
//
// A new kernel is used from the next block that is convolved on, while the overlap of earlier blocks is kept:
// kernels can change at every block boundary without a gap.
class BlockConvolver
{
public:
    // Set-up (allocates): the number of channels and the largest block length, a power of two.
    void prepare(int channels, int maxBlockLength);

    // No allocation (the audio thread may call it): the block length N, a power of two up to the largest.
    // Clears the input, the output and the overlap; every kernel becomes a unit impulse at tap 0.
    void setBlockLength(int blockLength);
    int blockLength() const { return blockLength_; }
    int latency() const { return blockLength_; }
    int channels() const { return static_cast<int>(channels_.size()); }

    // No allocation: clears the input, the output and the overlap; the kernels stay.
    void clear();

    // Audio thread, no allocation: the kernel of a channel, count <= N taps (the rest are zero).
    void setKernel(int channel, const double* taps, int count);

    // Doubles of a kernel's transform, for every block length up to the largest.
    static std::size_t transformDoubles(int maxBlockLength) { return std::size_t{2} * (maxBlockLength + 1); }
    // Any thread, no allocation: what setKernel makes of count <= N taps for block length N, through a plan of size
    // 2N that the caller owns. time holds 2N doubles and spectrum N + 1 values on the way; transform takes
    // transformDoubles(N).
    static void transformKernel(const RealFft& plan, const double* taps, int count, double* time,
                                std::complex<double>* spectrum, double* transform);
    // Audio thread, no allocation: a transform made for the current block length becomes the channel's kernel, and
    // the buffer of transformDoubles(largest) it came in holds the old one.
    void swapKernel(int channel, std::vector<double>& transform);
    // Audio thread, no allocation: channel `to` convolves with the kernel of channel `from` (shared, not
    // copied) until it gets a kernel of its own. `from` must have its own kernel.
    void shareKernel(int from, int to);

    // True when a full block waits: the next sample processed convolves it first, with the kernels set now.
    bool blockDue() const { return fill_ == blockLength_; }
    // Samples that can be processed before the next block is convolved.
    int samplesToBlock() const { return blockLength_ - fill_; }

    // Audio thread, no allocation: n samples of every channel; out may be the same arrays as in.
    void process(const double* const* in, double* const* out, int n);

private:
    struct Channel
    {
        std::vector<double> time;                   // 2N: the block being collected, then N zeros that stay zero
        std::array<std::vector<double>, 2> result;  // 2N each: the last two convolved blocks, taken in turn
        std::vector<std::complex<double>> spectrum; // the packed spectrum of the block, N values
        std::vector<double> kernel; // transform of the kernel scaled by 1 / 2N, laid out for the product
        int kernelOf = 0;           // the channel whose kernel this one uses
    };

    void convolveBlock();
    const RealFft& plan() const { return plans_[planIndex_]; }

    std::vector<RealFft> plans_;                       // sizes 2, 4, ..., 2 x largest block
    std::vector<double> kernelTime_;                   // 2N: a kernel on its way to its transform
    std::vector<std::complex<double>> kernelSpectrum_; // N + 1
    std::vector<Channel> channels_;
    int maxBlockLength_ = 0;
    int blockLength_ = 0;
    int planIndex_ = 0;
    int fill_ = 0;
    int current_ = 0; // the result being sent out
};
