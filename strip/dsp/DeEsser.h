// De-esser: a dynamic low-shelf, bell or high-shelf section whose gain follows the side-chain level above a threshold,
// with a full-band or band-limited detector and two listen modes.
#pragma once

#include "library/dsp/Biquad.h"
#include "library/dsp/DynamicEqFilter.h"

#include <array>

class DeEsser
{
public:
    enum Type
    {
        kLowShelf = 0,
        kBell = 1,
        kHighShelf = 2,
    };
    enum Listen
    {
        kListenOff = 0,
        kListenDelta = 1,
        kListenBand = 2,
    };
    // Filters stay below half the rate, so that low rates are stable.
    static constexpr double kMaxFrequencyRatio = 0.48;

    DeEsser();

    // Outside the audio thread: rate (oversampled), dynamic gain and display to 1, every filter state cleared.
    void SetRate(double rate);
    // Threshold, range, gain and output in dB; times in ms; type 0..2; frequency in Hz. Keeps the dynamic gain and
    // the filter histories.
    void Setup(double thresholdDb, double ratio, double attackMs, double releaseMs, double rangeDb, int type,
               double frequency, double q, double gainDb, double outputDb);
    // While the module is off, every frame: only the display value.
    void Reset() { mGrDisplay = 1.0; }

    // Audio thread, one frame. singleChannel: only the left input and side chain take part.
    void ProcessSample(double inL, double inR, double scL, double scR, bool singleChannel, int listenMode,
                       bool narrowDetector);

    double OutL() const { return mOutL; }
    double OutR() const { return mOutR; }
    double GainValue() const { return mGain; }
    // What the gain-reduction meter is fed: 1 - v, with v the display value or its inverse for a boost.
    double MeterReduction() const { return 1.0 - (mGrDisplay > 1.0 ? 1.0 / mGrDisplay : mGrDisplay); }
    double GrDisplay() const { return mGrDisplay; }

    // Updates the dynamic gain for one detector level and returns it (exposed for tests).
    double ComputeGain(double level);

private:
    void DesignDynamicFilter(DynamicEqFilter& filter, int type, double frequency, double q) const;
    double ClampFrequency(double frequency) const;

    double mExponent = 0.0;
    double mKneeFactor = 1.0;
    double mGain = 1.0;
    double mSampleRate = 44100.0;
    double mThresholdLin = 1.0;
    double mRatio = 1.0;
    double mAttackCoef = 0.0;
    double mReleaseCoef = 0.0;
    double mRangeLin = 1.0;
    double mGrDisplay = 1.0;
    double mGrRiseFactor = 1.0;
    std::array<Biquad, 4> mDetectorFilters{}; // left 1, right 1, left 2, right 2
    std::array<Biquad, 4> mListenFilters{};
    DynamicEqFilter mDynFilterL;
    DynamicEqFilter mDynFilterR;
    double mStaticGainLin = 1.0;
    int mType = kHighShelf;
    double mOutputGain = 1.0;
    double mOutL = 0.0;
    double mOutR = 0.0;
};
