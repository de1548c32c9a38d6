// Look-ahead peak detection with fixed or program-dependent release.
#include "strip/dsp/LimiterDetector.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
constexpr double kReleaseDivisor = 4.0;
constexpr double kSilentLin = 6.309e-8; // -144 dB
// +0.2 dB
constexpr double kEnvBoost = 1.0232929922807541;
// Release time in seconds by dB of overshoot, 0..18 dB.
constexpr std::array<double, 19> kReleaseTable = {0.011, 0.012, 0.015, 0.023, 0.045, 0.11, 0.27, 0.54, 0.95, 1.5,
                                                  2.3,   3.5,   5.7,   9.0,   12.5,  16.0, 20.5, 26.0, 30.0};

double DbToLin(double db)
{
    return db <= -144.0 ? 0.0 : std::pow(10.0, db / 20.0);
}
} // namespace

void LimiterDetector::SetRate(double rate, int unit, int factor)
{
    mSampleRate = rate;
    mCapacity = std::max(unit * factor, 2);
    mCandidates.assign(static_cast<size_t>(mCapacity) + 1, 0.0);
    mCandidateTimes.assign(static_cast<size_t>(mCapacity) + 1, 0);
    mAvg1.assign(static_cast<size_t>(mCapacity / 2), 0.0);
    mAvg2.assign(static_cast<size_t>(mCapacity / 2), 0.0);
    const int fade = static_cast<int>(0.2 * rate);
    mLookAheadDelay.Init(mCapacity, fade);
    mOutputDelay.Init(mCapacity, fade);
    mFastDecay = std::pow(10.0, 1.0 / (0.005 * rate));
    mEnv1Coef = std::pow(10.0, -1.0 / (0.05 * rate));
    mEnv2Coef = std::pow(10.0, -1.0 / (0.5 * rate));
    mLength = 0;
    Reset();
}

void LimiterDetector::ClearRings()
{
    mFront = mCount = 0;
    mTime = 0;
    std::fill(mAvg1.begin(), mAvg1.end(), 0.0);
    std::fill(mAvg2.begin(), mAvg2.end(), 0.0);
    mSum1 = mSum2 = 0.0;
    mAvgPos = 0;
    mReduction = mWindowMax = 0.0;
    mGain = mInputGainLin;
    mDisplayGain = 1.0;
}

void LimiterDetector::Reset()
{
    ClearRings();
    mGain = 1.0;
    mFastPeak = mSlowEnv1 = mSlowEnv2 = 0.0;
}

void LimiterDetector::Setup(int length, double inputGainDb, double ceilingDb, double releaseMs, bool autoRelease,
                            int /*factor*/)
{
    length = std::clamp(length, 2, mCapacity);
    if (length != mLength)
    {
        mLength = length;
        mHalf = length / 2;
        ClearRings();
        mGain = 1.0;
    }
    mInvLength = 1.0 / mLength;
    // Look-ahead plus output delay stay at the capacity, whatever the length.
    mLookAheadDelay.SetTargetLength(std::min(mCapacity, mLength - 1));
    mOutputDelay.SetTargetLength(std::min(mCapacity, mCapacity - (mLength - 1)));
    mInputGainLin = DbToLin(inputGainDb);
    mCeilingLin = DbToLin(ceilingDb);
    mReleaseMs = std::max(releaseMs, 0.001);
    const double releaseSamples = mReleaseMs * mSampleRate / 1000.0;
    mFixedReleaseCoef = std::exp2(-1.0 / releaseSamples);
    mAutoRelease = autoRelease;
}

double LimiterDetector::ReleaseTimeForOvershoot(double overshootDb)
{
    if (overshootDb < 0.0) return 0.01;
    if (overshootDb >= 18.0) return std::pow(1.57, overshootDb / 3.0 + 1.54);
    const int i = static_cast<int>(overshootDb);
    const double t = overshootDb - i;
    return kReleaseTable[static_cast<size_t>(i)] +
           t * (kReleaseTable[static_cast<size_t>(i) + 1] - kReleaseTable[static_cast<size_t>(i)]);
}

double LimiterDetector::ReleaseCoefficient(double a)
{
    if (!mAutoRelease) return mFixedReleaseCoef;
    mFastPeak = a > mFastPeak ? a : mFastPeak / mFastDecay;
    mSlowEnv1 = (mSlowEnv1 - mFastPeak) * mEnv1Coef + mFastPeak;
    mSlowEnv2 = (mSlowEnv2 - mFastPeak) * mEnv2Coef + mFastPeak;
    const double e1 = std::numbers::sqrt2 * mSlowEnv1;
    const double e2 = std::numbers::sqrt2 * mSlowEnv2;
    const double k = e1 > 0.0 ? std::pow(e1 / e2, 0.7) : 1.0;
    const double p = std::pow(e1, k);
    const double r = mCeilingLin > 0.0 ? std::fabs(std::min(p * kEnvBoost, e2) / mCeilingLin) : 0.0;
    const double t = r <= kSilentLin ? 0.01 : ReleaseTimeForOvershoot(20.0 * std::log10(r));
    const double releaseTime = std::max(t / kReleaseDivisor, mReleaseMs / 1000.0);
    const double v = std::exp2(-1.0 / (releaseTime * mSampleRate));
    return std::max(v, mFixedReleaseCoef);
}

void LimiterDetector::Process(double x)
{
    const double magnitude = std::fabs(x);
    const double releaseCoef = ReleaseCoefficient(magnitude);

    // Maximum magnitude of this sample and the mLength before it (silence before the last clear). At most
    // mLength + 1 candidates are held: the expired ones leave before the new one comes in.
    const int size = static_cast<int>(mCandidates.size());
    while (mCount > 0 && mCandidateTimes[static_cast<size_t>(mFront)] < mTime - mLength)
    {
        if (++mFront >= size) mFront = 0;
        --mCount;
    }
    while (mCount > 0)
    {
        int back = mFront + mCount - 1;
        if (back >= size) back -= size;
        if (mCandidates[static_cast<size_t>(back)] > magnitude) break;
        --mCount;
    }
    int slot = mFront + mCount;
    if (slot >= size) slot -= size;
    mCandidates[static_cast<size_t>(slot)] = magnitude;
    mCandidateTimes[static_cast<size_t>(slot)] = mTime;
    ++mCount;
    ++mTime;
    mWindowMax = mCandidates[static_cast<size_t>(mFront)];

    mReduction *= releaseCoef;
    const double level = mInputGainLin * mWindowMax;
    if (level > mCeilingLin && (level - mCeilingLin) / level > mReduction) mReduction = (level - mCeilingLin) / level;

    mSum1 += mReduction - mAvg1[static_cast<size_t>(mAvgPos)];
    mAvg1[static_cast<size_t>(mAvgPos)] = mReduction;
    const double a1 = 2.0 * mSum1 * mInvLength;
    mSum2 += a1 - mAvg2[static_cast<size_t>(mAvgPos)];
    mAvg2[static_cast<size_t>(mAvgPos)] = a1;
    const double s = 2.0 * mSum2 * mInvLength;
    if (++mAvgPos >= mHalf) mAvgPos = 0;

    mGain = mInputGainLin * (1.0 - s);
    mDisplayGain = std::min(1.0 - s, 1.0);
}

void LimiterDetector::ProcessBlock(const double* x, double* gain, double* displayGain, int n)
{
    // Process with the recursions held in registers instead of members.
    const int size = static_cast<int>(mCandidates.size());
    double* candidates = mCandidates.data();
    std::int64_t* times = mCandidateTimes.data();
    double* avg1 = mAvg1.data();
    double* avg2 = mAvg2.data();
    int front = mFront;
    int count = mCount;
    std::int64_t time = mTime;
    double reduction = mReduction;
    double sum1 = mSum1;
    double sum2 = mSum2;
    int avgPos = mAvgPos;
    double s = 0.0;
    for (int i = 0; i < n; ++i)
    {
        const double magnitude = std::fabs(x[i]);
        const double releaseCoef = ReleaseCoefficient(magnitude);
        while (count > 0 && times[front] < time - mLength)
        {
            if (++front >= size) front = 0;
            --count;
        }
        while (count > 0)
        {
            int back = front + count - 1;
            if (back >= size) back -= size;
            if (candidates[back] > magnitude) break;
            --count;
        }
        int slot = front + count;
        if (slot >= size) slot -= size;
        candidates[slot] = magnitude;
        times[slot] = time;
        ++count;
        ++time;
        const double windowMax = candidates[front];

        reduction *= releaseCoef;
        const double level = mInputGainLin * windowMax;
        if (level > mCeilingLin && (level - mCeilingLin) / level > reduction) reduction = (level - mCeilingLin) / level;

        sum1 += reduction - avg1[avgPos];
        avg1[avgPos] = reduction;
        const double a1 = 2.0 * sum1 * mInvLength;
        sum2 += a1 - avg2[avgPos];
        avg2[avgPos] = a1;
        s = 2.0 * sum2 * mInvLength;
        if (++avgPos >= mHalf) avgPos = 0;

        gain[i] = mInputGainLin * (1.0 - s);
        displayGain[i] = std::min(1.0 - s, 1.0);
        mWindowMax = windowMax;
    }
    mFront = front;
    mCount = count;
    mTime = time;
    mReduction = reduction;
    mSum1 = sum1;
    mSum2 = sum2;
    mAvgPos = avgPos;
    if (n > 0)
    {
        mGain = gain[n - 1];
        mDisplayGain = displayGain[n - 1];
    }
}
