// The gain computer of one limiter channel: sliding-window peak, release, two moving averages, and its delay lines.
#pragma once

#include "strip/dsp/CrossfadeDelay.h"

#include <array>
#include <vector>

class LimiterDetector
{
public:
    // Allocates for a look-ahead of unit x factor samples at the (oversampled) rate. Outside the audio thread.
    void SetRate(double rate, int unit, int factor);
    // A look-ahead of `length` samples (at most the capacity) and the level settings. Clears the rings only when the
    // length changed.
    void Setup(int length, double inputGainDb, double ceilingDb, double releaseMs, bool autoRelease, int factor);
    void Reset();

    // Audio thread: one detector sample (the larger magnitude of the linked channels).
    void Process(double x);
    // Audio thread: n samples, the same as n calls of Process, with each sample's Gain and DisplayGain written out.
    void ProcessBlock(const double* x, double* gain, double* displayGain, int n);

    double Gain() const { return mGain; }
    double DisplayGain() const { return mDisplayGain; }
    int Capacity() const { return mCapacity; }
    CrossfadeDelay& LookAheadDelay() { return mLookAheadDelay; }
    CrossfadeDelay& OutputDelay() { return mOutputDelay; }

    // Release time in seconds for an overshoot in dB (the program-dependent release's table and its continuation).
    static double ReleaseTimeForOvershoot(double overshootDb);

private:
    // The program-dependent release works on runs of at most this many samples: its envelopes first, then the
    // coefficients, whose maths are independent from sample to sample.
    static constexpr int kReleaseRun = 64;

    struct Step;

    template <bool kAutoRelease> void Run(const double* x, double* gain, double* displayGain, int n);
    void ReleaseCoefficients(const double* x, double* coefs, int n);
    double ReleaseCoefficient(double e1, double e2) const;
    double CoefficientForReleaseTime(double t) const;
    void UpdateReleaseCoefficients();
    void ClearRings();

    // The maximum over the window (this sample and the mLength before it) without branches on the signal: the
    // samples are cut into segments of the window's length, so a window holds the start of its own segment, of which
    // mPrefix is the running maximum, and the end of the previous one, of which mSuffix holds the maximum from each
    // position on (worked out once when that segment ended; mSuffix[length + 1] is 0). mSegment holds the current
    // segment's magnitudes. Silence stands before the last clear.
    std::vector<double> mSegment;
    std::vector<double> mSuffix;
    int mSegmentPos = 0;
    double mPrefix = 0.0;
    std::vector<double> mAvg1;
    std::vector<double> mAvg2;
    int mCapacity = 0;
    int mLength = 0;
    int mHalf = 1;
    double mInvLength = 1.0;
    double mReduction = 0.0;
    double mSum1 = 0.0;
    double mSum2 = 0.0;
    int mAvgPos = 0;
    double mSampleRate = 44100.0;
    double mCeilingLin = 1.0;
    double mInputGainLin = 1.0;
    double mFixedReleaseCoef = 0.0;
    // The program-dependent release's coefficients below the ceiling and where the setting's time is the longer.
    double mQuietReleaseCoef = 0.0;
    double mSettingReleaseCoef = 0.0;
    double mReleaseMs = 1.0;
    bool mAutoRelease = false;
    double mFastPeak = 0.0;
    double mSlowEnv1 = 0.0;
    double mSlowEnv2 = 0.0;
    double mFastDecay = 1.0;
    double mEnv1Coef = 0.0;
    double mEnv2Coef = 0.0;
    double mGain = 1.0;
    double mDisplayGain = 1.0;
    CrossfadeDelay mLookAheadDelay;
    CrossfadeDelay mOutputDelay;
};
