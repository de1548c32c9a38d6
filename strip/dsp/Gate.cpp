// Gate set-up.
#include "strip/dsp/Gate.h"

#include <cmath>

namespace
{
// exp(-1 / (t x rate)): time constant t; a time of 0 is instant.
double OnePole(double ms, double rate)
{
    const double samples = ms / 1000.0 * rate;
    return samples > 0.0 ? std::exp(-1.0 / samples) : 0.0;
}
} // namespace

void Gate::Setup(double thresholdDb, double attackMs, double holdMs, double releaseMs, double rangeDb, double mode)
{
    mThresholdLin = std::pow(10.0, thresholdDb / 20.0);
    mExpander = mode == 1.0;
    mRangeLin = std::pow(10.0, rangeDb / 20.0);
    if (!mExpander && rangeDb < kRangeOffDb) mRangeLin = 0.0;
    mAttackCoef = OnePole(attackMs, mSampleRate);
    mReleaseCoef = OnePole(releaseMs, mSampleRate);
    mHoldCoef = OnePole(holdMs, mSampleRate);
}
