// The gain computer of one limiter channel: sliding-window peak, release, two moving averages, and its delay lines.
#pragma once

#include "strip/dsp/CrossfadeDelay.h"

#include <array>
#include <cstdint>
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
    double ReleaseCoefficient(double a);
    void ClearRings();

    // The window's running maximum: the magnitudes that can still become the maximum, falling from the front, and
    // the sample numbers they came in at. The maximum over the last length + 1 samples costs O(1) a sample, also
    // while the signal decays.
    std::vector<double> mCandidates;
    std::vector<std::int64_t> mCandidateTimes;
    int mFront = 0;
    int mCount = 0;
    std::int64_t mTime = 0;
    std::vector<double> mAvg1;
    std::vector<double> mAvg2;
    int mCapacity = 0;
    int mLength = 0;
    int mHalf = 1;
    double mInvLength = 1.0;
    double mReduction = 0.0;
    double mWindowMax = 0.0;
    double mSum1 = 0.0;
    double mSum2 = 0.0;
    int mAvgPos = 0;
    double mSampleRate = 44100.0;
    double mCeilingLin = 1.0;
    double mInputGainLin = 1.0;
    double mFixedReleaseCoef = 0.0;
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
