// Linear-phase half-band low-pass (Kaiser-windowed sinc) and its symmetric FIR step.
#pragma once

#include <vector>

// A half-band filter of 4K + 3 taps: the centre tap is 1/2, the taps at even distances from it are zero, and the taps
// at the odd distances 2j + 1 (j = 0..K) are sinc(d / 2) / 2 weighted by a Kaiser window. Only those K + 1 distinct
// side taps are stored; the filter is symmetric, so each multiplies the sum of two samples.
class HalfBandKernel
{
public:
    // Which instructions Step uses: the widest the processor has (AVX2 with FMA where present, chosen here at set-up),
    // or the plain ones every x86-64 has. Both compute the same filter; their roundings differ.
    enum class Path
    {
        Widest,
        Plain,
    };

    // Set-up: halfOrder = K, beta = the Kaiser window's shape, gain scales the side taps (2 for an interpolator, whose
    // zero-stuffed input carries half the signal).
    HalfBandKernel(int halfOrder, double beta, double gain, Path path = Path::Widest);

    int HalfOrder() const { return static_cast<int>(taps_.size()) - 1; }
    // Span of input the step reads behind each output: 2K + 1 samples.
    int History() const { return 2 * HalfOrder() + 1; }

    // Audio thread, per block: the side taps' share of the filter, for i = 0..count - 1,
    //     out[i] = sum over j = 0..K of t(2(K - j) + 1) * (x[i + History() - j] + x[i + j]),
    // t(d) being the side tap at distance d, gain included. x holds the samples that meet the side taps (every second
    // sample of the faster stream), oldest first; x[i + History()] is the newest for output i. Reads
    // x[0 .. count + History() - 1]. The sum runs in the same order for every i, so an output does not depend on where
    // a block starts.
    void Step(const double* x, int count, double* out) const noexcept;

private:
    using StepFunction = void (*)(const double* x, const double* taps, int tapCount, int history, int count,
                                  double* out) noexcept;

    StepFunction step_;
    std::vector<double> taps_; // outermost first: the order in which Step meets them
};
