// Design of the four tilt shelves and the output factor.
#include "tilt/engine/TiltFilterBand.h"

#include "framework/dsp/CpuFeatures.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr double kPivotHz = 1000.0;
constexpr double kPivotQ = 0.36;
constexpr double kBassHz = 33.0;
constexpr double kBassQ = 0.38;
constexpr double kAirHz = 10500.0;
constexpr double kSilenceDb = -144.0;
// The centre shift is 4/3 g dB per decade: (log10 1000 - log10 f) x 4/3 x g.
constexpr double kShiftPerDecade = 4.0 / 3.0;

// The air shelf's share of g and its Q rise with the rate.
struct AirShelf
{
    double share;
    double q;
};

AirShelf airShelf(double sampleRate)
{
    if (sampleRate <= 44100.0) return {0.75, 0.46};
    if (sampleRate <= 48000.0) return {0.8, 0.48};
    return {0.85, 0.55};
}

} // namespace

void TiltFilterBand::setup(double frequency, double gainDb, double sampleRate)
{
    const double highest = kNyquistMargin * sampleRate / 2.0;
    const double centre = std::clamp(frequency, kMinFrequency, std::max(kMinFrequency, highest));
    // Fixed shelf frequencies are held below the Nyquist frequency too, so that low rates stay stable.
    const auto below = [highest](double hz) { return std::min(hz, highest); };
    const AirShelf air = airShelf(sampleRate);
    sections_[0].Design(kBiquadHighShelf, below(kPivotHz), gainDb, kPivotQ, sampleRate);
    sections_[1].Design(kBiquadLowShelf, below(kPivotHz), -gainDb, kPivotQ, sampleRate);
    sections_[2].Design(kBiquadLowShelf, below(kBassHz), -2.0 * gainDb, kBassQ, sampleRate);
    sections_[3].Design(kBiquadHighShelf, below(kAirHz), air.share * gainDb, air.q, sampleRate);
    const double shiftDb = (std::log10(kPivotHz) - std::log10(centre)) * kShiftPerDecade * gainDb;
    outputFactor_ = shiftDb > kSilenceDb ? std::pow(10.0, shiftDb / 20.0) : 0.0;
}

namespace
{

using V2 = double __attribute__((vector_size(16)));

// One section of each band side by side: lane 0 the first band, lane 1 the second.
struct SectionPair
{
    V2 b0, b1, b2, a1, a2, x1, x2, y1, y2;

    SectionPair(const Biquad& p, const Biquad& q)
        : b0{p.norm[kB0], q.norm[kB0]}, b1{p.norm[kB1], q.norm[kB1]}, b2{p.norm[kB2], q.norm[kB2]}, a1{p.norm[kA1],
                                                                                                       q.norm[kA1]},
          a2{p.norm[kA2], q.norm[kA2]}, x1{p.x1, q.x1}, x2{p.x2, q.x2}, y1{p.y1, q.y1}, y2{p.y2, q.y2}
    {
    }

    void store(Biquad& p, Biquad& q) const
    {
        p.x1 = x1[0], p.x2 = x2[0], p.y1 = y1[0], p.y2 = y2[0];
        q.x1 = x1[1], q.x2 = x2[1], q.y1 = y1[1], q.y2 = y2[1];
    }

    // Biquad::Process on both lanes: the same Direct Form I with its offsets, the sum grouped so that the paths
    // from the input and through the recursion are short. inOffset is b0 x offset + offset.
    [[gnu::always_inline]] V2 step(V2 x, V2 offset, V2 inOffset)
    {
        const V2 in = x + offset;
        const V2 y = (b0 * x + inOffset) + ((b1 * x1 + b2 * x2) - (a1 * y1 + a2 * y2));
        x2 = x1;
        x1 = in;
        y2 = y1;
        y1 = y;
        return y;
    }
};

template <int>
[[gnu::always_inline]] inline void runPair(Biquad* first, Biquad* second, double factor0, double factor1, double* a,
                                           double* b, int n)
{
    // Four named sections rather than an array: the compiler keeps their state in registers across the loop.
    SectionPair s0(first[0], second[0]);
    SectionPair s1(first[1], second[1]);
    SectionPair s2(first[2], second[2]);
    SectionPair s3(first[3], second[3]);
    const V2 offset = {Biquad::kAntiDenormal, Biquad::kAntiDenormal};
    const V2 in0 = s0.b0 * offset + offset, in1 = s1.b0 * offset + offset;
    const V2 in2 = s2.b0 * offset + offset, in3 = s3.b0 * offset + offset;
    const V2 factor = {factor0, factor1};
    // Unrolled, the state rotation becomes renaming instead of moves.
#pragma GCC unroll 4
    for (int i = 0; i < n; ++i)
    {
        const V2 x = {a[i], b[i]};
        const V2 y = s3.step(s2.step(s1.step(s0.step(x, offset, in0), offset, in1), offset, in2), offset, in3) * factor;
        a[i] = y[0];
        b[i] = y[1];
    }
    s0.store(first[0], second[0]);
    s1.store(first[1], second[1]);
    s2.store(first[2], second[2]);
    s3.store(first[3], second[3]);
}

void runPairBase(Biquad* first, Biquad* second, double factor0, double factor1, double* a, double* b, int n)
{
    runPair<0>(first, second, factor0, factor1, a, b, n);
}

// With fused multiply-adds the step takes about half the time; its results differ from the scalar step only in
// rounding.
__attribute__((target("avx2,fma"))) void runPairWide(Biquad* first, Biquad* second, double factor0, double factor1,
                                                     double* a, double* b, int n)
{
    runPair<1>(first, second, factor0, factor1, a, b, n);
}

} // namespace

void TiltFilterBand::processPair(TiltFilterBand& first, TiltFilterBand& second, double* a, double* b, int n)
{
    static_assert(kSections == 4);
    const auto run = hasAvx2Fma() ? runPairWide : runPairBase;
    run(first.sections_, second.sections_, first.outputFactor_, second.outputFactor_, a, b, n);
}

void TiltFilterBand::reset()
{
    for (Biquad& section : sections_)
    {
        section.x1 = section.x2 = section.y1 = section.y2 = 0.0;
    }
}
