// FET and FET 1 gain computer.
#include "strip/dsp/FetStage.h"

#include <algorithm>
#include <array>
#include <cmath>

// The running envelope, average and gain are left alone, so a set-up between frames carries on
// from the present gain reduction.
void FetStage::Setup(double thresholdDb, double ratio, double attackMs, double releaseMs, bool autoRelease,
                     double makeupDb, double rate)
{
    mSampleRate = rate;
    mSlowCoef = std::exp(-1.0 / (rate * 0.5));
    mThresholdLin = std::exp(thresholdDb * kInvDbFactor);
    const double r = std::clamp(ratio, 1.0, 50.0);
    // With a ratio of 4, FET 1 keeps 4 and takes off 3/4 of the overshoot. FET gets 4^0.17, about
    // 1.27, and takes off 21 % of an overshoot scaled by 2.08, so 10 dB over the threshold settles
    // near 4.4 dB of reduction instead of 7.5.
    mRatioFactor = mPlain ? r : std::pow(r, kFetRatioExponent);
    mOvershootScale = mPlain ? kDbFactor : kFetOvershootScale * kDbFactor;
    mMakeupLin = std::exp(makeupDb * kInvDbFactor);
    // A time of 0 makes the exponent minus infinity and the coefficient 0, which is an instant
    // attack.
    mAttackCoef = std::exp(-1.0 / (attackMs / 1000.0 * rate));
    mReleaseCoef = std::exp(-1.0 / (releaseMs / 1000.0 * rate));
    mAutoRelease = autoRelease;
}

inline double FetStage::Overshoot(double scL, double scR) const
{
    const double level = std::max(std::fabs(scL), std::fabs(scR));
    return level > 0.0 ? std::max(std::log(level / mThresholdLin) * mOvershootScale, 0.0) : 0.0;
}

inline double FetStage::Envelope(double overshoot, double& envelopeDb, double& releaseCoef, double& autoReleaseDb) const
{
    // The release coefficient used here is the one the frame before left; under automatic release
    // this frame's new value serves from the next frame on.
    const double coef = overshoot > envelopeDb ? mAttackCoef : releaseCoef;
    envelopeDb = (envelopeDb - overshoot) * coef + overshoot;
    const double v = -envelopeDb * (mRatioFactor - 1.0) / mRatioFactor;
    if (mAutoRelease)
    {
        autoReleaseDb = (autoReleaseDb - std::fabs(v)) * mSlowCoef + std::fabs(v);
        // The averaged reduction sets the release time at 10 ms per dB, so 6 dB gives 60 ms, and
        // an average of 0 releases instantly.
        releaseCoef = std::exp(-1.0 / (autoReleaseDb / 100.0 * mSampleRate));
    }
    return v;
}

void FetStage::ProcessSample(double inL, double inR, double scL, double scR, double mix)
{
    const double v = Envelope(Overshoot(scL, scR), mEnvelopeDb, mReleaseCoef, mAutoReleaseDb);
    mGain = std::exp(v * kInvDbFactor);
    // Make-up applies to the wet share only, and mGain leaves it out.
    const double wet = mGain * mMakeupLin * mix;
    mOutL = wet * inL + (1.0 - mix) * inL;
    mOutR = wet * inR + (1.0 - mix) * inR;
}

void FetStage::ProcessBlock(const double* inL, const double* inR, const double* scL, const double* scR, double scTrim,
                            double mix, double* outL, double* outR, double* gain, int n)
{
    // Each frame's overshoot, then its gain's exponent.
    std::array<double, kChunk> v{};
    // The recursions are held in registers over the block, in members between blocks.
    double envelopeDb = mEnvelopeDb;
    double releaseCoef = mReleaseCoef;
    double autoReleaseDb = mAutoReleaseDb;
    double g = mGain;
    for (int done = 0; done < n; done += kChunk)
    {
        const int m = std::min(kChunk, n - done);
        // The logarithms of the overshoots do not wait for the envelope, nor the gains' exponentials for each other.
        for (int i = 0; i < m; ++i)
            v[static_cast<std::size_t>(i)] = Overshoot(scL[done + i] * scTrim, scR[done + i] * scTrim);
        // This pass must run in frame order, since each step needs the envelope and release
        // coefficient of the one before. It replaces the overshoots in v by the gain in dB, zero
        // or below.
        for (int i = 0; i < m; ++i)
            v[static_cast<std::size_t>(i)] =
                Envelope(v[static_cast<std::size_t>(i)], envelopeDb, releaseCoef, autoReleaseDb);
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
    // Without frames, n - 1 would index before the arrays, so the last outputs stay as they were.
    if (n == 0) return;
    mOutL = outL[n - 1];
    mOutR = outR[n - 1];
}
