// Design of the four tilt shelves and the output factor.
#include "tilt/engine/TiltFilterBand.h"

#include "framework/dsp/CpuFeatures.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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

    // Biquad::Process on both lanes: the same Direct Form I with its offsets, the sum grouped so that the
    // recursion passes one product and one subtraction. inOffset is b0 x offset + offset.
    [[gnu::always_inline]] V2 step(V2 x, V2 offset, V2 inOffset)
    {
        const V2 in = x + offset;
        const V2 y = ((b0 * x + inOffset) + (b1 * x1 + b2 * x2 - a2 * y2)) - a1 * y1;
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

// The 256-bit values below stay inside always-inlined helpers and one function.
#pragma GCC diagnostic ignored "-Wpsabi"

using V4 = double __attribute__((vector_size(32)));
using Mask4 = long long __attribute__((vector_size(32)));

// Two neighbouring sections of both bands: lanes (first, second) of section k, then of section k + 1.
struct SectionQuad
{
    V4 b0, b1, b2, a1, a2, x1, x2, y1, y2, inOffset;

    SectionQuad(const Biquad* first, const Biquad* second, int k)
    {
        const Biquad& p = first[k];
        const Biquad& q = second[k];
        const Biquad& r = first[k + 1];
        const Biquad& t = second[k + 1];
        const auto lanes = [&](int c) { return V4{p.norm[c], q.norm[c], r.norm[c], t.norm[c]}; };
        b0 = lanes(kB0), b1 = lanes(kB1), b2 = lanes(kB2), a1 = lanes(kA1), a2 = lanes(kA2);
        x1 = V4{p.x1, q.x1, r.x1, t.x1}, x2 = V4{p.x2, q.x2, r.x2, t.x2};
        y1 = V4{p.y1, q.y1, r.y1, t.y1}, y2 = V4{p.y2, q.y2, r.y2, t.y2};
        const V4 offset = {Biquad::kAntiDenormal, Biquad::kAntiDenormal, Biquad::kAntiDenormal, Biquad::kAntiDenormal};
        inOffset = b0 * offset + offset;
    }

    void store(Biquad* first, Biquad* second, int k) const
    {
        Biquad* lane[4] = {&first[k], &second[k], &first[k + 1], &second[k + 1]};
        for (int i = 0; i < 4; ++i) lane[i]->x1 = x1[i], lane[i]->x2 = x2[i], lane[i]->y1 = y1[i], lane[i]->y2 = y2[i];
    }

    // The step of SectionPair on four lanes; lanes whose mask is 0 keep their state.
    template <bool Masked> [[gnu::always_inline]] V4 step(V4 x, V4 offset, Mask4 live)
    {
        const V4 in = x + offset;
        const V4 y = ((b0 * x + inOffset) + (b1 * x1 + b2 * x2 - a2 * y2)) - a1 * y1;
        if constexpr (Masked)
        {
            x2 = live ? x1 : x2;
            x1 = live ? in : x1;
            y2 = live ? y1 : y2;
            y1 = live ? y : y1;
        }
        else
        {
            x2 = x1;
            x1 = in;
            y2 = y1;
            y1 = y;
        }
        return y;
    }
};

[[gnu::always_inline]] inline V2 load2(const double* p)
{
    V2 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

[[gnu::always_inline]] inline void store2(double* p, V2 v)
{
    std::memcpy(p, &v, sizeof v);
}

[[gnu::always_inline]] inline V4 join(V2 low, V2 high)
{
    return __builtin_shufflevector(low, high, 0, 1, 2, 3);
}
[[gnu::always_inline]] inline V2 low(V4 v)
{
    return __builtin_shufflevector(v, v, 0, 1);
}
[[gnu::always_inline]] inline V2 high(V4 v)
{
    return __builtin_shufflevector(v, v, 2, 3);
}

// All four sections at once: section k works kLag x k samples behind section 0 and takes its input from what
// section k - 1 left in a small buffer kLag steps earlier. So no step waits on the step before it except through
// each section's own recursion, and the sections' arithmetic shares 256-bit registers. Each lane computes what
// SectionPair::step does.
constexpr int kLag = 4;
constexpr int kPiece = 256; // samples per pass through the pipeline

__attribute__((target("avx2,fma"))) void runPairWide(Biquad* first, Biquad* second, double factor0, double factor1,
                                                     double* a, double* b, int n)
{
    // Locals only, so that the compiler keeps the sections' state in registers.
    SectionQuad front(first, second, 0); // sections 0 and 1
    SectionQuad back(first, second, 2);  // sections 2 and 3
    const V2 factor = {factor0, factor1};
    const V4 offset = {Biquad::kAntiDenormal, Biquad::kAntiDenormal, Biquad::kAntiDenormal, Biquad::kAntiDenormal};
    // Outputs of sections 0, 1 and 2 as (first, second) pairs; sample s of a piece sits at pair s + kLag.
    double y0[2 * (kPiece + 4 * kLag)];
    double y1[2 * (kPiece + 4 * kLag)];
    double y2[2 * (kPiece + 4 * kLag)];

    for (int start = 0; start < n; start += kPiece)
    {
        const int m = std::min(kPiece, n - start);
        double* pa = a + start;
        double* pb = b + start;
        // The pairs that masked lanes read but no section writes.
        for (double* buffer : {y0, y1, y2})
        {
            std::fill_n(buffer, 2 * kLag, 0.0);
            std::fill_n(buffer + 2 * (m + kLag), 2 * 3 * kLag, 0.0);
        }
        // Step t: section k handles sample t - k kLag.
        const auto step = [&]<bool Masked>(int t) __attribute__((always_inline))
        {
            const auto valid = [&](int k) { return t - k * kLag >= 0 && t - k * kLag < m; };
            Mask4 liveFront = {-1, -1, -1, -1}, liveBack = {-1, -1, -1, -1};
            V2 x = {0.0, 0.0};
            int i1 = t - kLag, i2 = t - 2 * kLag;
            if constexpr (Masked)
            {
                const long long v[4] = {valid(0) ? -1LL : 0, valid(1) ? -1LL : 0, valid(2) ? -1LL : 0,
                                        valid(3) ? -1LL : 0};
                liveFront = Mask4{v[0], v[0], v[1], v[1]};
                liveBack = Mask4{v[2], v[2], v[3], v[3]};
                if (t < m) x = V2{pa[t], pb[t]};
                i1 = std::max(i1, 0), i2 = std::max(i2, 0);
            }
            else
                x = V2{pa[t], pb[t]};
            const V4 outFront = front.step<Masked>(join(x, load2(y0 + 2 * t)), offset, liveFront);
            const V4 outBack = back.step<Masked>(join(load2(y1 + 2 * i1), load2(y2 + 2 * i2)), offset, liveBack);
            if (!Masked || valid(0)) store2(y0 + 2 * (t + kLag), low(outFront));
            if (!Masked || valid(1)) store2(y1 + 2 * t, high(outFront));
            if (!Masked || valid(2)) store2(y2 + 2 * (t - kLag), low(outBack));
            if (!Masked || valid(3))
            {
                const V2 y = high(outBack) * factor;
                pa[t - 3 * kLag] = y[0];
                pb[t - 3 * kLag] = y[1];
            }
        };
        int t = 0;
        for (; t < std::min(3 * kLag, m); ++t) step.template operator()<true>(t);
            // Unrolled, the state rotation becomes renaming instead of moves.
#pragma GCC unroll 4
        for (; t < m; ++t) step.template operator()<false>(t);
        for (; t < m + 3 * kLag; ++t) step.template operator()<true>(t);
    }
    front.store(first, second, 0);
    back.store(first, second, 2);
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
