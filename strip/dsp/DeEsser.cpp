// De-esser set-up, gain computer and sample step.
#include "strip/dsp/DeEsser.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
constexpr double kLn10Over20 = 0.11512925464970228;

double OnePole(double ms, double rate)
{
    const double samples = ms / 1000.0 * rate;
    return samples > 0.0 ? std::exp(-1.0 / samples) : 0.0;
}

int DetectorDesign(int type)
{
    switch (type)
    {
    case DeEsser::kLowShelf:
        return kBiquadMatchedLowPass;
    case DeEsser::kBell:
        return kBiquadMatchedBandPass;
    default:
        return kBiquadMatchedHighPass;
    }
}
} // namespace

DeEsser::DeEsser()
{
    for (auto& section : mDetectorFilters) section.Reset();
    for (auto& section : mListenFilters) section.Reset();
}

void DeEsser::SetRate(double rate)
{
    mSampleRate = rate;
    mDynFilterL.sampleRate = mDynFilterR.sampleRate = rate;
    mGain = 1.0;
    mGrDisplay = 1.0;
    mGrRiseFactor = std::pow(10.0, 1.0 / (rate * 0.3));
    for (auto& section : mDetectorFilters) section.Reset();
    for (auto& section : mListenFilters) section.Reset();
    for (DynamicEqFilter* filter : {&mDynFilterL, &mDynFilterR})
        filter->x1 = filter->x2 = filter->y1 = filter->y2 = 0.0;
}

double DeEsser::ClampFrequency(double frequency) const
{
    return std::min(frequency, kMaxFrequencyRatio * mSampleRate);
}

void DeEsser::Setup(double thresholdDb, double ratio, double attackMs, double releaseMs, double rangeDb, int type,
                    double frequency, double q, double gainDb, double outputDb)
{
    mOutputGain = outputDb > -144.0 ? std::exp(outputDb * kLn10Over20) : 0.0;
    mType = std::clamp(type, 0, 2);
    mThresholdLin = std::pow(10.0, thresholdDb / 20.0);
    mRatio = ratio;
    mExponent = 1.0 / ratio - 1.0;
    mKneeFactor = std::pow(mThresholdLin, -mExponent);
    mAttackCoef = OnePole(attackMs, mSampleRate);
    mReleaseCoef = OnePole(releaseMs, mSampleRate);
    mRangeLin = std::pow(10.0, rangeDb / 20.0);
    mGrDisplay = 1.0;
    const double designFrequency = ClampFrequency(frequency);
    for (auto& section : mDetectorFilters) section.Design(DetectorDesign(mType), designFrequency, 0.0, q, mSampleRate);
    for (auto& section : mListenFilters) section.Design(DetectorDesign(mType), designFrequency, 0.0, q, mSampleRate);
    DesignDynamicFilter(mDynFilterL, mType, frequency, q);
    DesignDynamicFilter(mDynFilterR, mType, frequency, q);
    mStaticGainLin = std::exp(gainDb * kLn10Over20);
}

void DeEsser::DesignDynamicFilter(DynamicEqFilter& filter, int type, double frequency, double q) const
{
    const double f = ClampFrequency(std::clamp(frequency, 1.0, 20000.0));
    const double w = 2.0 * std::numbers::pi * f / mSampleRate;
    filter.cosW0 = std::cos(w);
    filter.alpha = std::sin(w) / (2.0 * std::max(q, 0.1));
    filter.sectionType = type;
}

double DeEsser::ComputeGain(double level)
{
    const double target = level > mThresholdLin ? std::exp(std::log(level) * mExponent) * mKneeFactor : 1.0;
    const double coef = mGain > target ? mAttackCoef : mReleaseCoef;
    const double g = (mGain - target) * coef + target;
    mGain = g < mRangeLin ? mRangeLin : std::min(1.0 / mRangeLin, g);
    mGrDisplay = mGrDisplay > mGain ? mGain : mGrDisplay * mGrRiseFactor;
    return mGain;
}

void DeEsser::ProcessSample(double inL, double inR, double scL, double scR, bool singleChannel, int listenMode,
                            bool narrowDetector)
{
    double dL = scL;
    double dR = scR;
    if (narrowDetector)
    {
        dL = mDetectorFilters[2].Process(mDetectorFilters[0].Process(scL));
        if (!singleChannel) dR = mDetectorFilters[3].Process(mDetectorFilters[1].Process(scR));
    }
    const double level = singleChannel ? std::fabs(dL) : std::max(std::fabs(dL), std::fabs(dR));
    const double sectionGain = mStaticGainLin * ComputeGain(level);

    const double pL = mDynFilterL.UpdateAndProcess(inL, sectionGain, true);
    double pR = inR;
    if (!singleChannel)
    {
        // The right section shares the left one's design and keeps its own history.
        std::copy(std::begin(mDynFilterL.coef), std::end(mDynFilterL.coef), std::begin(mDynFilterR.coef));
        pR = mDynFilterR.Process(inR);
    }
    const double o = mOutputGain;
    switch (listenMode)
    {
    case kListenDelta:
        mOutL = o * inL - o * pL;
        mOutR = o * inR - o * pR;
        break;
    case kListenBand:
        mOutL = mListenFilters[2].Process(mListenFilters[0].Process(o * inL));
        mOutR = mListenFilters[3].Process(mListenFilters[1].Process(o * inR));
        break;
    default:
        mOutL = o * pL;
        mOutR = o * pR;
        break;
    }
}
