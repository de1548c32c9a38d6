// FET and FET 1 gain computer.
#include "strip/dsp/FetStage.h"

#include <algorithm>
#include <array>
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

void FetStage::ProcessBlock(const double* inL, const double* inR, const double* scL, const double* scR, double scTrim,
                            double mix, double* outL, double* outR, double* gain, int n)
{
    // Each frame's overshoot, then its gain's exponent; uninitialised, as a block of one would otherwise clear it.
    std::array<double, kChunk> v;
    // The recursions are held in registers over the block, in members between blocks.
    double envelopeDb = mEnvelopeDb;
    double releaseCoef = mReleaseCoef;
    double autoReleaseDb = mAutoReleaseDb;
    double g = mGain;
    const bool autoRelease = mAutoRelease;
    for (int done = 0; done < n; done += kChunk)
    {
        const int m = std::min(kChunk, n - done);
        // The logarithms of the overshoots do not wait for the envelope.
        for (int i = 0; i < m; ++i)
        {
            const double level = std::max(std::fabs(scL[done + i] * scTrim), std::fabs(scR[done + i] * scTrim));
            v[static_cast<std::size_t>(i)] =
                level > 0.0 ? std::max(std::log(level / mThresholdLin) * mOvershootScale, 0.0) : 0.0;
        }
        // The envelope; the automatic release feeds its coefficient back frame by frame.
        for (int i = 0; i < m; ++i)
        {
            const double overshoot = v[static_cast<std::size_t>(i)];
            const double coef = overshoot > envelopeDb ? mAttackCoef : releaseCoef;
            envelopeDb = (envelopeDb - overshoot) * coef + overshoot;
            const double x = -envelopeDb * (mRatioFactor - 1.0) / mRatioFactor;
            v[static_cast<std::size_t>(i)] = x;
            if (autoRelease)
            {
                autoReleaseDb = (autoReleaseDb - std::fabs(x)) * mSlowCoef + std::fabs(x);
                releaseCoef = std::exp(-1.0 / (autoReleaseDb / 100.0 * mSampleRate));
            }
        }
        // The gains, each on its own again.
        for (int i = 0; i < m; ++i)
        {
            const int f = done + i;
            g = std::exp(v[static_cast<std::size_t>(i)] * kInvDbFactor);
            const double wet = g * mMakeupLin * mix;
            outL[f] = wet * inL[f] + (1.0 - mix) * inL[f];
            outR[f] = wet * inR[f] + (1.0 - mix) * inR[f];
            gain[f] = g;
        }
    }
    mEnvelopeDb = envelopeDb;
    mReleaseCoef = releaseCoef;
    mAutoReleaseDb = autoReleaseDb;
    mGain = g;
    if (n == 0) return;
    mOutL = outL[n - 1];
    mOutR = outR[n - 1];
}
