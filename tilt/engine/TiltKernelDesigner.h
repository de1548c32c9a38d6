// The tilt's FIR kernels: the gain curve on FFT bins made into taps (linear or minimum phase) and into the
// transforms the block convolver multiplies with.
#pragma once

#include "framework/dsp/Fft.h"

#include <array>
#include <complex>
#include <cstdint>
#include <vector>

// What a pair of kernels is designed from.
struct TiltKernelRequest
{
    // Which channels the curve filters; the other passes through a unit kernel.
    enum Selection : std::int32_t
    {
        kBothChannels = 0,
        kFirstChannel = 1,
        kSecondChannel = 2,
    };

    double sampleRate = 0.0;
    int blockLength = 0; // N: the taps of each kernel and the block of the convolution
    bool linearPhase = true;
    double slope = 0.0;
    double centreHz = 0.0;
    bool limit = false;
    std::int32_t selection = kBothChannels;
    bool operator==(const TiltKernelRequest&) const = default;
};

// A designed pair of kernels, and when made with them, their transforms ready for the convolver.
struct TiltKernels
{
    // Set-up (allocates): room for block lengths up to the largest, with the convolver's transforms or without.
    void allocate(int maxBlockLength, bool withTransforms);

    TiltKernelRequest request;
    bool valid = false;
    bool shared = false;                           // both channels filtered alike: the second uses the first's kernel
    bool transformed = false;                      // the transforms belong to the taps
    double meanGain = 1.0;                         // mean bin gain of the two channels
    std::array<std::vector<double>, 2> taps;       // N each
    std::array<std::vector<double>, 2> transforms; // the convolver's form; the second unused when shared
};

// The curve is 2 ^ (octaves from the centre bin x slope / 6), so the slope is about 1 dB per octave per unit,
// optionally capped at unity. Linear phase centres the kernel at tap N/2. A designer keeps its own plans and work
// arrays, so one designer serves one thread at a time.
class TiltKernelDesigner
{
public:
    static constexpr int kMinBlockLength = 256;
    static constexpr int kMaxBlockLength = 4096;

    // Set-up (allocates): plans and work arrays for the block lengths from kMinBlockLength to kMaxBlockLength, and
    // with transforms the plans of twice those lengths that the convolver's form takes.
    void prepare(bool withTransforms);
    bool prepared() const { return !plans_.empty(); }

    // No allocation: the kernels of a request (a power of two from kMinBlockLength to kMaxBlockLength) into a set
    // allocated for them, with their transforms when the designer and the set both have room for them.
    void design(const TiltKernelRequest& request, TiltKernels& kernels);

private:
    // The bin gains (N/2 + 1) of one channel become a kernel of N taps, and its transform when one is given.
    void makeKernel(const TiltKernelRequest& request, const double* gains, std::vector<double>& taps,
                    std::vector<double>* transform);
    void minimumPhase(const RealFft& plan, int n, const double* gains);
    const RealFft& plan(int size) const;

    std::vector<RealFft> plans_; // sizes kMinBlockLength, twice that, ... up to the largest
    bool transforms_ = false;
    std::array<std::vector<double>, 2> gains_;   // N/2 + 1 bin gains
    std::vector<double> work_;                   // N samples, 2N with transforms
    std::vector<double> octaves_;                // log2 of each bin number, bin 0 as bin 1
    std::vector<std::complex<double>> spectrum_; // N/2 + 1 bins, N + 1 with transforms
};
