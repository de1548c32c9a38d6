// Butterworth pass, stop and shelving designs as cascades of second-order sections, designed into fixed arrays.
#pragma once

#include <array>
#include <complex>
#include <cstdint>

enum class ButterworthKind : std::int32_t
{
    kLowPass,
    kHighPass,
    kBandPass,
    kBandStop,
    kLowShelf,
    kHighShelf,
    kBandShelf,
};

// One section of the cascade, normalised to a0 = 1: (b0 + b1 z^-1 + b2 z^-2) / (1 + a1 z^-1 + a2 z^-2).
struct ButterworthSection
{
    double b0 = 1.0;
    double b1 = 0.0;
    double b2 = 0.0;
    double a1 = 0.0;
    double a2 = 0.0;
};

// The analogue Butterworth prototype of an order (poles on the unit circle; for shelves, poles and zeros on circles
// whose radii set the gain) taken to the digital domain by a frequency transform and the bilinear transform with
// pre-warping. Band designs double the order: order 16 gives 32 poles in 16 sections.
struct ButterworthDesign
{
    static constexpr int kMaxOrder = 16;
    static constexpr int kMaxSections = kMaxOrder;

    std::array<ButterworthSection, kMaxSections> sections{};
    int sectionCount = 0;

    // Low- and high-pass and shelves use `frequency` as the cut-off; band designs use it as the centre and `widthHz`
    // as the distance between the band edges. At the cut-off or band edges the pass designs are 3.01 dB down and the
    // shelves stand at half their gain. The order is limited to 1..kMaxOrder; frequencies are kept inside 0..fs/2.
    // Allocates nothing.
    void Design(ButterworthKind kind, double sampleRate, int order, double frequency, double widthHz, double gainDb);

    // Complex response at a normalised frequency (cycles per sample, f / fs).
    std::complex<double> Response(double normalisedFrequency) const;
};
