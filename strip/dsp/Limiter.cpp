// Limiter set-up.
#include "strip/dsp/Limiter.h"

#include <algorithm>

void Limiter::SetRate(double rate, int lookAheadUnit, int factor, int factor2)
{
    mSampleRate = rate;
    // The smaller factor sets the detectors' capacity, and Setup's longer look-aheads are clamped
    // to it.
    mFactor = std::max(std::min(factor, factor2), 1);
    for (auto& detector : mDetectors) detector.SetRate(rate, lookAheadUnit, mFactor);
    for (auto& delay : mAlignDelays) delay.Init(kAlignLength + 1, static_cast<int>(0.2 * rate));
    mAlignLength = kAlignLength + 1;
    Reset();
}

void Limiter::Setup(double inputGainDb, double ceilingDb, double releaseMs, bool autoRelease, int factor)
{
    // Halving before doubling keeps the length even, as the detector's averages span exactly half
    // of it: factor 4 gives 512.
    const int length = 2 * (kLookAheadUnit / 2) * factor;
    for (auto& detector : mDetectors) detector.Setup(length, inputGainDb, ceilingDb, releaseMs, autoRelease, factor);
    // TotalDelay counts 6 alignment samples from SetRate until this runs, 5 afterwards.
    mAlignLength = kAlignLength;
    for (auto& delay : mAlignDelays) delay.SetTargetLength(std::min(kAlignLength + 1, mAlignLength));
}

void Limiter::Reset()
{
    for (auto& detector : mDetectors) detector.Reset();
}
