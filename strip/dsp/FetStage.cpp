// FET and FET 1 gain computer.
#include "strip/dsp/FetStage.h"

#include <algorithm>
#include <cmath>

void FetStage::Setup(double thresholdDb, double ratio, double attackMs, double releaseMs, bool autoRelease,
                     double makeupDb, double rate)
{
    mSampleRate = rate;
    mSlowCoef = std::exp(-1.0 / (rate * 0.5));
    mThresholdLin = std::exp(thresholdDb * kInvDbFactor);
    const double r = std::clamp(ratio, 1.0, 50.0);
    mRatioFactor = mPlain ? r : std::pow(r, kFetRatioExponent);
    mOvershootScale = mPlain ? kDbFactor : kFetOvershootScale * kDbFactor;
    mMakeupLin = std::exp(makeupDb * kInvDbFactor);
    mAttackCoef = std::exp(-1.0 / (attackMs / 1000.0 * rate));
    mReleaseCoef = std::exp(-1.0 / (releaseMs / 1000.0 * rate));
    mAutoRelease = autoRelease;
}

void FetStage::ProcessSample(double inL, double inR, double scL, double scR, double mix)
{
    const double level = std::max(std::fabs(scL), std::fabs(scR));
    const double overshoot = level > 0.0 ? std::max(std::log(level / mThresholdLin) * mOvershootScale, 0.0) : 0.0;
    const double coef = overshoot > mEnvelopeDb ? mAttackCoef : mReleaseCoef;
    mEnvelopeDb = (mEnvelopeDb - overshoot) * coef + overshoot;

    const double v = -mEnvelopeDb * (mRatioFactor - 1.0) / mRatioFactor;
    mGain = std::exp(v * kInvDbFactor);

    if (mAutoRelease)
    {
        mAutoReleaseDb = (mAutoReleaseDb - std::fabs(v)) * mSlowCoef + std::fabs(v);
        mReleaseCoef = std::exp(-1.0 / (mAutoReleaseDb / 100.0 * mSampleRate));
    }

    const double wet = mGain * mMakeupLin * mix;
    mOutL = wet * inL + (1.0 - mix) * inL;
    mOutR = wet * inR + (1.0 - mix) * inR;
}
