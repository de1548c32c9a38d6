// Look-ahead peak detection with fixed or program-dependent release.
#include "strip/dsp/LimiterDetector.h"

#include <algorithm>
#include <cmath>
#include <emmintrin.h>
#include <numbers>

namespace
{
constexpr double kReleaseDivisor = 4.0;
// +0.2 dB
constexpr double kEnvBoost = 1.0232929922807541;
// The release time in seconds below the ceiling or at silence.
constexpr double kQuietReleaseTime = 0.01;
// A level under this fraction of the ceiling is well under 0 dB of overshoot: its logarithm is far from zero.
constexpr double kQuietLevel = 0.99;
// Release time in seconds by dB of overshoot, 0..18 dB.
constexpr std::array<double, 19> kReleaseTable = {0.011, 0.012, 0.015, 0.023, 0.045, 0.11, 0.27, 0.54, 0.95, 1.5,
                                                  2.3,   3.5,   5.7,   9.0,   12.5,  16.0, 20.5, 26.0, 30.0};

// a > b ? x : 0.0 by a mask, as the comparison goes either way from sample to sample.
double IfGreater(double a, double b, double x)
{
    return _mm_cvtsd_f64(_mm_and_pd(_mm_cmpgt_sd(_mm_set_sd(a), _mm_set_sd(b)), _mm_set_sd(x)));
}

double DbToLin(double db)
{
    return db <= -144.0 ? 0.0 : std::pow(10.0, db / 20.0);
}
} // namespace

void LimiterDetector::SetRate(double rate, int unit, int factor)
{
    mSampleRate = rate;
    mCapacity = std::max(unit * factor, 2);
    mSegment.assign(static_cast<size_t>(mCapacity) + 1, 0.0);
    mSuffix.assign(static_cast<size_t>(mCapacity) + 2, 0.0);
    mAvg1.assign(static_cast<size_t>(mCapacity / 2), 0.0);
    mAvg2.assign(static_cast<size_t>(mCapacity / 2), 0.0);
    const int fade = static_cast<int>(0.2 * rate);
    mLookAheadDelay.Init(mCapacity, fade);
    mOutputDelay.Init(mCapacity, fade);
    UpdateReleaseCoefficients();
    mFastDecay = std::pow(10.0, 1.0 / (0.005 * rate));
    mEnv1Coef = std::pow(10.0, -1.0 / (0.05 * rate));
    mEnv2Coef = std::pow(10.0, -1.0 / (0.5 * rate));
    mLength = 0;
    Reset();
}

void LimiterDetector::ClearRings()
{
    std::fill(mSuffix.begin(), mSuffix.end(), 0.0);
    mSegmentPos = 0;
    mPrefix = 0.0;
    std::fill(mAvg1.begin(), mAvg1.end(), 0.0);
    std::fill(mAvg2.begin(), mAvg2.end(), 0.0);
    mSum1 = mSum2 = 0.0;
    mAvgPos = 0;
    mReduction = 0.0;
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
    UpdateReleaseCoefficients();
    mAutoRelease = autoRelease;
}

double LimiterDetector::ReleaseTimeForOvershoot(double overshootDb)
{
    // Written so that a NaN takes the quiet time instead of indexing the table with it.
    if (!(overshootDb >= 0.0)) return kQuietReleaseTime;
    if (overshootDb >= 18.0) return std::pow(1.57, overshootDb / 3.0 + 1.54);
    const int i = static_cast<int>(overshootDb);
    const double t = overshootDb - i;
    return kReleaseTable[static_cast<size_t>(i)] +
           t * (kReleaseTable[static_cast<size_t>(i) + 1] - kReleaseTable[static_cast<size_t>(i)]);
}

void LimiterDetector::ReleaseCoefficients(const double* x, double* coefs, int n)
{
    std::array<double, kReleaseRun> e1;
    std::array<double, kReleaseRun> e2;
    double fastPeak = mFastPeak;
    double slowEnv1 = mSlowEnv1;
    double slowEnv2 = mSlowEnv2;
    for (int i = 0; i < n; ++i)
    {
        const double a = std::fabs(x[i]);
        fastPeak = a > fastPeak ? a : fastPeak / mFastDecay;
        slowEnv1 = (slowEnv1 - fastPeak) * mEnv1Coef + fastPeak;
        slowEnv2 = (slowEnv2 - fastPeak) * mEnv2Coef + fastPeak;
        e1[static_cast<size_t>(i)] = std::numbers::sqrt2 * slowEnv1;
        e2[static_cast<size_t>(i)] = std::numbers::sqrt2 * slowEnv2;
    }
    mFastPeak = fastPeak;
    mSlowEnv1 = slowEnv1;
    mSlowEnv2 = slowEnv2;
    // Where the slow envelope lies clearly under the ceiling, so does the level the release time is read for (the
    // smaller of it and the boosted fast one), whatever the powers give: the release time is the quiet one.
    const double quietBelow = kQuietLevel * mCeilingLin;
    for (int i = 0; i < n; ++i)
    {
        const double slow = e2[static_cast<size_t>(i)];
        coefs[i] = slow < quietBelow ? mQuietReleaseCoef : ReleaseCoefficient(e1[static_cast<size_t>(i)], slow);
    }
}

double LimiterDetector::ReleaseCoefficient(double e1, double e2) const
{
    const double k = e1 > 0.0 ? std::pow(e1 / e2, 0.7) : 1.0;
    const double p = std::pow(e1, k);
    const double r = mCeilingLin > 0.0 ? std::fabs(std::min(p * kEnvBoost, e2) / mCeilingLin) : 0.0;
    // Silence and levels clearly under the ceiling (whose logarithm is negative, whatever its rounding) take the
    // quiet release time; a release time under the setting's gives the setting's coefficient.
    if (r < kQuietLevel) return mQuietReleaseCoef;
    const double t = ReleaseTimeForOvershoot(20.0 * std::log10(r));
    if (t / kReleaseDivisor <= mReleaseMs / 1000.0) return mSettingReleaseCoef;
    return CoefficientForReleaseTime(t);
}

void LimiterDetector::UpdateReleaseCoefficients()
{
    mQuietReleaseCoef = CoefficientForReleaseTime(kQuietReleaseTime);
    mSettingReleaseCoef = CoefficientForReleaseTime(0.0);
}

double LimiterDetector::CoefficientForReleaseTime(double t) const
{
    const double releaseTime = std::max(t / kReleaseDivisor, mReleaseMs / 1000.0);
    const double v = std::exp2(-1.0 / (releaseTime * mSampleRate));
    return std::max(v, mFixedReleaseCoef);
}

void LimiterDetector::ProcessBlock(const double* x, double* gain, double* displayGain, int n)
{
    if (mAutoRelease)
        Run<true>(x, gain, displayGain, n);
    else
        Run<false>(x, gain, displayGain, n);
    if (n > 0)
    {
        mGain = gain[n - 1];
        mDisplayGain = displayGain[n - 1];
    }
}

// One sample of the window's maximum, the reduction and its two moving averages, on the state the caller holds:
// Process keeps it in members, a block in registers.
struct LimiterDetector::Step
{
    double* segment;
    double* suffix;
    double* avg1;
    double* avg2;
    int window;
    double inputGain;
    double ceiling;
    double invLength;

    explicit Step(LimiterDetector& d)
        : segment(d.mSegment.data()), suffix(d.mSuffix.data()), avg1(d.mAvg1.data()), avg2(d.mAvg2.data()),
          window(d.mLength + 1), inputGain(d.mInputGainLin), ceiling(d.mCeilingLin), invLength(d.mInvLength)
    {
    }

    // Returns 1 less the smoothed reduction. p: the place in the segment, a: in the averages' rings.
    [[gnu::always_inline]] double operator()(double x, double coef, int p, int a, double& prefix, double& reduction,
                                             double& sum1, double& sum2) const
    {
        const double magnitude = std::fabs(x);
        segment[p] = magnitude;
        prefix = std::max(prefix, magnitude);
        double windowMax = std::max(prefix, suffix[p + 1]);
        if (std::isnan(magnitude)) [[unlikely]]
        {
            // A NaN is the maximum of its own sample, and nothing that came before it stays in the window.
            windowMax = magnitude;
            prefix = 0.0;
            std::fill(segment, segment + p + 1, 0.0);
            std::fill(suffix + p + 1, suffix + window, 0.0);
        }

        // Above the ceiling the reduction that brings the level down to it, below it none.
        const double level = inputGain * windowMax;
        const double over = (level - ceiling) / level;
        const double wanted = IfGreater(level, ceiling, over);
        reduction *= coef;
        reduction = wanted > reduction ? wanted : reduction;

        sum1 += reduction - avg1[a];
        avg1[a] = reduction;
        const double a1 = 2.0 * sum1 * invLength;
        sum2 += a1 - avg2[a];
        avg2[a] = a1;
        const double s = 2.0 * sum2 * invLength;
        return 1.0 - s;
    }

    // At the end of a segment: the maxima from each of its places to its end, for the next one.
    void EndSegment() const
    {
        double m = 0.0;
        for (int p = window - 1; p >= 0; --p)
        {
            m = std::max(m, segment[p]);
            suffix[p] = m;
        }
    }
};

void LimiterDetector::Process(double x)
{
    const Step step(*this);
    double coef = mFixedReleaseCoef;
    if (mAutoRelease) ReleaseCoefficients(&x, &coef, 1);
    const double keep = step(x, coef, mSegmentPos, mAvgPos, mPrefix, mReduction, mSum1, mSum2);
    mGain = mInputGainLin * keep;
    mDisplayGain = std::min(keep, 1.0);
    if (++mAvgPos == mHalf) mAvgPos = 0;
    if (++mSegmentPos == step.window)
    {
        step.EndSegment();
        mSegmentPos = 0;
        mPrefix = 0.0;
    }
}

template <bool kAutoRelease> void LimiterDetector::Run(const double* x, double* gain, double* displayGain, int n)
{
    // The recursions are held in registers over the block, in members between blocks.
    const Step step(*this);
    const double inputGain = mInputGainLin;
    const double fixedCoef = mFixedReleaseCoef;
    const int half = mHalf;
    int segmentPos = mSegmentPos;
    int avgPos = mAvgPos;
    double prefix = mPrefix;
    double reduction = mReduction;
    double sum1 = mSum1;
    double sum2 = mSum2;
    std::array<double, kReleaseRun> coefs; // written before read, when the release uses them
    for (int i = 0; i < n;)
    {
        // A run ends where the segment or the averages' rings wrap, so the loop over it has no branch on either.
        int run = std::min({n - i, step.window - segmentPos, half - avgPos});
        if constexpr (kAutoRelease)
        {
            run = std::min(run, kReleaseRun);
            ReleaseCoefficients(x + i, coefs.data(), run);
        }
        for (int k = 0; k < run; ++k)
        {
            const double coef = kAutoRelease ? coefs[static_cast<size_t>(k)] : fixedCoef;
            const double keep = step(x[i + k], coef, segmentPos + k, avgPos + k, prefix, reduction, sum1, sum2);
            gain[i + k] = inputGain * keep;
            displayGain[i + k] = std::min(keep, 1.0);
        }
        i += run;
        segmentPos += run;
        avgPos += run;
        if (avgPos == half) avgPos = 0;
        if (segmentPos == step.window)
        {
            step.EndSegment();
            segmentPos = 0;
            prefix = 0.0;
        }
    }
    mSegmentPos = segmentPos;
    mAvgPos = avgPos;
    mPrefix = prefix;
    mReduction = reduction;
    mSum1 = sum1;
    mSum2 = sum2;
}
