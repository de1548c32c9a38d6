// VCA and OPTO gain computer.
#include "strip/dsp/VcaStage.h"

#include <algorithm>
#include <cmath>
#include <emmintrin.h>

namespace
{
// a where the mask is set, else b.
__m128d Select(__m128d mask, __m128d a, __m128d b)
{
    return _mm_or_pd(_mm_and_pd(mask, a), _mm_andnot_pd(mask, b));
}
} // namespace

void VcaStage::Setup(double thresholdDb, double ratio, double attackMs, double releaseMs, bool autoRelease,
                     double makeupDb, double rate, double windowMs)
{
    mSampleRate = rate;
    mThresholdDb = std::min(thresholdDb, -0.1);
    mThresholdLin = std::exp(mThresholdDb / kSlopeDb);
    mRatio = std::max(ratio, 0.0001);
    if (mThresholdDb == -0.1) mGain = mTargetGain = 1.0;
    // The gain crosses |threshold| dB in the attack (falling) or release (rising) time.
    const double attackSamples = std::max(attackMs * rate / 1000.0, 0.0);
    mAttackStep = std::exp(-mThresholdDb / attackSamples / kSlopeDb);
    const double releaseSamples = std::max(releaseMs * rate / 1000.0, 0.0);
    mReleaseStep = std::exp(-mThresholdDb / releaseSamples / kSlopeDb);

    const int n = static_cast<int>(windowMs / 1000.0 * rate);
    const int length = std::clamp(n, 1, kHistoryCapacity);
    if (length != mWindowLength)
    {
        mWindowLength = length;
        mSumSquares = 0.0;
        mWriteIndex = 0;
        std::fill_n(mHistory.begin(), length, 0.0);
    }
    mMakeupLin = std::exp(makeupDb / kSlopeDb);
    mTargetGain = 1.0;
    mAutoRelease = autoRelease;
    mAutoReleaseCoef = std::exp(-1.0 / (rate * 0.5));
}

void VcaStage::ProcessSample(double inL, double inR, double scL, double scR, double mix)
{
    double outL = 0.0, outR = 0.0, gain = 0.0;
    ProcessBlock(&inL, &inR, &scL, &scR, 1.0, mix, &outL, &outR, &gain, 1);
}

void VcaStage::ProcessBlock(const double* inL, const double* inR, const double* scL, const double* scR, double scTrim,
                            double mix, double* outL, double* outR, double* gain, int n)
{
    // Noise that crosses the threshold turns the gain at random, which makes its branches a coin toss; a level that
    // stays on one side leaves them certain, and the selects' longer wait on the division would cost more. The last
    // block's count of turns chooses; both loops compute the same bits.
    const int turns = mTurning ? Run<true>(inL, inR, scL, scR, scTrim, mix, outL, outR, gain, n)
                               : Run<false>(inL, inR, scL, scR, scTrim, mix, outL, outR, gain, n);
    mTurning = turns * kTurnsPerSelect > n;
}

template <bool kSelects>
int VcaStage::Run(const double* inL, const double* inR, const double* scL, const double* scR, double scTrim, double mix,
                  double* outL, double* outR, double* gain, int n)
{
    // The recursions are held in registers over the block, in members between blocks.
    double g = mGain;
    double target = mTargetGain;
    double sumSquares = mSumSquares;
    int writeIndex = mWriteIndex;
    double releaseStep = mReleaseStep;
    double autoReleaseDb = mAutoReleaseDb;
    double* history = mHistory.data();
    const __m128d threshold = _mm_set_sd(mThresholdLin);
    const __m128d ratio = _mm_set_sd(mRatio);
    const __m128d attack = _mm_set_sd(mAttackStep);
    const __m128d one = _mm_set_sd(1.0);
    int turns = 0;
    bool wasFalling = false;
    for (int i = 0; i < n; ++i)
    {
        const double d = std::max(std::fabs(scL[i] * scTrim), std::fabs(scR[i] * scTrim));
        const double squared = d * d;
        const double old = history[writeIndex];
        history[writeIndex] = squared;
        if (++writeIndex >= mWindowLength) writeIndex = 0;
        sumSquares = std::max(sumSquares - old, 0.0) + squared;
        const double level = mWindowLength == 1 ? d : std::sqrt(sumSquares / mWindowLength);
        bool falling = false;
        if constexpr (kSelects)
        {
            // std::max(x, t) is _mm_max_sd(t, x) and std::min(x, t) is _mm_min_sd(t, x), a NaN included.
            const __m128d lv = _mm_set_sd(level);
            const __m128d reduced = _mm_div_sd(_mm_add_sd(_mm_div_sd(_mm_sub_sd(lv, threshold), ratio), threshold), lv);
            const __m128d t = Select(_mm_cmpgt_sd(lv, threshold), reduced, one);
            const __m128d gv = _mm_set_sd(g);
            const __m128d down = _mm_cmpgt_sd(gv, t);
            const __m128d fallen = _mm_max_sd(t, _mm_div_sd(gv, attack));
            const __m128d risen = _mm_min_sd(t, _mm_mul_sd(gv, _mm_set_sd(releaseStep)));
            g = _mm_cvtsd_f64(Select(down, fallen, risen));
            target = _mm_cvtsd_f64(t);
            falling = (_mm_movemask_pd(down) & 1) != 0;
        }
        else
        {
            target = level > mThresholdLin ? ((level - mThresholdLin) / mRatio + mThresholdLin) / level : 1.0;
            falling = g > target;
            if (falling)
                g = std::max(g / mAttackStep, target);
            else
                g = std::min(g * releaseStep, target);
        }
        turns += falling != wasFalling ? 1 : 0;
        wasFalling = falling;
        if (mAutoRelease)
        {
            const double reductionDb = std::max(std::fabs(std::log(g) * kDbFactor), 0.1);
            autoReleaseDb = (autoReleaseDb - reductionDb) * mAutoReleaseCoef + reductionDb;
            releaseStep = std::exp(1.0 / std::max(autoReleaseDb / 100.0 * mSampleRate, 1.0));
        }
        const double wet = g * mMakeupLin * mix;
        // Both inputs before either output, which may be an input.
        const double l = inL[i];
        const double r = inR[i];
        outL[i] = wet * l + (1.0 - mix) * l;
        outR[i] = wet * r + (1.0 - mix) * r;
        gain[i] = g;
    }
    mGain = g;
    mTargetGain = target;
    mSumSquares = sumSquares;
    mWriteIndex = writeIndex;
    mReleaseStep = releaseStep;
    mAutoReleaseDb = autoReleaseDb;
    if (n > 0)
    {
        mOutL = outL[n - 1];
        mOutR = outR[n - 1];
    }
    return turns;
}
