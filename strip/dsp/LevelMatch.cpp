// Loudness matching followers.
#include "strip/dsp/LevelMatch.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double kSilentLin = 6.309e-8; // -144 dB

double DbToGain(double db)
{
    return db <= -144.0 ? 0.0 : std::pow(10.0, db / 20.0);
}

// Two steps of a one-pole follower toward p; the level in dB, or -144 for silence.
double FollowDb(double& power, double p, double coef)
{
    power = (power - p) * coef + p;
    if (!(std::sqrt(power) > kSilentLin)) return -144.0;
    power = (power - p) * coef + p;
    return 20.0 * std::log10(std::sqrt(power));
}
} // namespace

void LevelMatch::Prepare(int maxDelay)
{
    mDelayRing.assign(static_cast<size_t>(std::max(maxDelay, 1)), 0.0);
    mDelayPos = 0;
    mDelayLength = std::min(mDelayLength, static_cast<int>(mDelayRing.size()));
}

void LevelMatch::Setup(int mode, int delay, double rate, double limitDb)
{
    mMode = mode;
    const double seconds = mode == kFast ? 0.6 : mode == kSlow ? 3.0 : 0.3;
    mCoef = std::pow(10.0, -1.0 / (seconds * rate));
    mInPower = mOutPower = 0.0;
    if (mode != kOff) mFrozenDb = 0.0;
    std::fill(mDelayRing.begin(), mDelayRing.end(), 0.0);
    mDelayPos = 0;
    mDelayLength = std::clamp(delay, 0, static_cast<int>(mDelayRing.size()));
    mLimitDb = limitDb;
    mGainDb = 0.0;
}

double LevelMatch::ProcessSample(double refL, double refR, double outL, double outR, bool stereo)
{
    if (mMode == kOff) return DbToGain(mFrozenDb);
    double p = refL * refL + (stereo ? refR * refR : 0.0);
    if (mDelayLength > 0)
    {
        // The ring is exactly as long as the delay asks while it is below the room prepared.
        const double delayed = mDelayRing[static_cast<size_t>(mDelayPos)];
        mDelayRing[static_cast<size_t>(mDelayPos)] = p;
        if (++mDelayPos >= mDelayLength) mDelayPos = 0;
        p = delayed;
    }
    const double reference = FollowDb(mInPower, p, mCoef);
    const double q = outL * outL + (stereo ? outR * outR : 0.0);
    const double processed = FollowDb(mOutPower, q, mCoef);
    mGainDb = std::clamp(reference - processed, -mLimitDb, mLimitDb);
    return DbToGain(mGainDb);
}
