// Design of the four tilt shelves and the output factor.
#include "tilt/engine/TiltFilterBand.h"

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
    for (int k = 0; k < kSections; ++k)
    {
        const Biquad::Coefficients& n = sections_[k].norm;
        // The output factor scales the numerator of the last section.
        const double scale = k == kSections - 1 ? outputFactor_ : 1.0;
        coefficients_[k] = {_mm_set1_pd(n[kB0] * scale), _mm_set1_pd(n[kB1] * scale), _mm_set1_pd(n[kB2] * scale),
                            _mm_set1_pd(n[kA1]), _mm_set1_pd(n[kA2])};
    }
}

void TiltFilterBand::reset()
{
    for (History& h : history_) h.x1 = h.x2 = h.y1 = h.y2 = _mm_setzero_pd();
}
