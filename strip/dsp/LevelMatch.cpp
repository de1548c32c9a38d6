// Loudness matching followers.
#include "strip/dsp/LevelMatch.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace
{
constexpr double kSilentLin = 6.309e-8; // -144 dB

double DbToGain(double db)
{
    return db <= -144.0 ? 0.0 : std::pow(10.0, db / 20.0);
}

// Two steps of a one-pole follower toward p, the second only while the first is above silence; true for silence.
bool Step(double& power, double p, double coef)
{
    power = (power - p) * coef + p;
    // The comparison is negated so that a NaN power counts as silent too. The threshold is an
    // amplitude, hence the square root of the power.
    if (!(std::sqrt(power) > kSilentLin)) return true;
    power = (power - p) * coef + p;
    return false;
}

double LevelDb(double power, bool silent)
{
    return silent ? -144.0 : 20.0 * std::log10(std::sqrt(power));
}
} // namespace

void LevelMatch::Prepare(int maxDelay)
{
    // At least one slot is kept even for a delay of 0. Prepare comes before Setup, which clamps
    // the delay to the size given here.
    mDelayRing.assign(static_cast<size_t>(std::max(maxDelay, 1)), 0.0);
    mDelayPos = 0;
    mDelayLength = std::min(mDelayLength, static_cast<int>(mDelayRing.size()));
}

void LevelMatch::Setup(int mode, int delay, double rate, double limitDb)
{
    mMode = mode;
    const double seconds = mode == kFast ? 0.6 : mode == kSlow ? 3.0 : 0.3;
    // One step per frame would shrink the distance to the target tenfold in this time; the two
    // steps of Step make it a hundredfold while the level is above silence.
    mCoef = std::pow(10.0, -1.0 / (seconds * rate));
    mInPower = mOutPower = 0.0;
    // Switching to off keeps the frozen gain, which is then the one applied; any other mode
    // discards it.
    if (mode != kOff) mFrozenDb = 0.0;
    std::fill(mDelayRing.begin(), mDelayRing.end(), 0.0);
    mDelayPos = 0;
    mDelayLength = std::clamp(delay, 0, static_cast<int>(mDelayRing.size()));
    mLimitDb = limitDb;
    mGainDb = 0.0;
}

LevelMatch::Powers LevelMatch::Follow(double refL, double refR, double outL, double outR, bool stereo)
{
    Powers powers{};
    double p = refL * refL + (stereo ? refR * refR : 0.0);
    if (mDelayLength > 0)
    {
        // The ring is exactly as long as the delay asks while it is below the room prepared.
        const double delayed = mDelayRing[static_cast<size_t>(mDelayPos)];
        // The slot is read before it is overwritten, so it holds the power from mDelayLength
        // frames ago: with a length of 3, frame 0 comes out at frame 3, and zeros come before it.
        mDelayRing[static_cast<size_t>(mDelayPos)] = p;
        if (++mDelayPos >= mDelayLength) mDelayPos = 0;
        p = delayed;
    }
    powers.referenceSilent = Step(mInPower, p, mCoef);
    powers.reference = mInPower;
    const double q = outL * outL + (stereo ? outR * outR : 0.0);
    powers.processedSilent = Step(mOutPower, q, mCoef);
    powers.processed = mOutPower;
    return powers;
}

double LevelMatch::Factor(const Powers& powers)
{
    const double reference = LevelDb(powers.reference, powers.referenceSilent);
    const double processed = LevelDb(powers.processed, powers.processedSilent);
    // A reference at -12 dB against a processed level of -6 dB gives -6 dB, a factor of about 0.5;
    // two silent sides give 0 dB. The limit must not be negative, or the bounds of the clamp would
    // cross.
    mGainDb = std::clamp(reference - processed, -mLimitDb, mLimitDb);
    return DbToGain(mGainDb);
}

double LevelMatch::ProcessSample(double refL, double refR, double outL, double outR, bool stereo)
{
    // While off, the followers and the delay ring stand still.
    if (mMode == kOff) return DbToGain(mFrozenDb);
    return Factor(Follow(refL, refR, outL, outR, stereo));
}

void LevelMatch::ProcessBlock(const double* refL, const double* refR, const double* outL, const double* outR,
                              bool stereo, double* gain, int n)
{
    if (mMode == kOff)
    {
        std::fill_n(gain, n, DbToGain(mFrozenDb));
        return;
    }
    std::array<Powers, kChunk> powers{};
    for (int done = 0; done < n; done += kChunk)
    {
        const int m = std::min(kChunk, n - done);
        // The followers depend on the frame before, so they run first and in order; the logarithms
        // and powers of ten after them need only their own frame's entry.
        for (int i = 0; i < m; ++i)
            powers[static_cast<std::size_t>(i)] =
                Follow(refL[done + i], refR[done + i], outL[done + i], outR[done + i], stereo);
        for (int i = 0; i < m; ++i) gain[done + i] = Factor(powers[static_cast<std::size_t>(i)]);
    }
}
