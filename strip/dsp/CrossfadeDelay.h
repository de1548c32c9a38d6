// A delay line whose length can change without clicks: each period it crossfades from the old tap to the new one.
#pragma once

#include <vector>

class CrossfadeDelay
{
public:
    // Allocates; call outside the audio thread. The line starts at whatever length SetTargetLength asks for first.
    void Init(int capacity, int fadeSetting);

    // The length to glide to, 1..capacity. The first call after Init takes effect at once, so a delay is its
    // reported length from the first sample on.
    void SetTargetLength(int length);
    int TargetLength() const { return mTargetLength; }

    // Audio thread: writes x and returns the sample from the current length ago.
    double Process(double x);

    void Clear();

private:
    double Tap(int delay) const;
    void StartPeriod(int length);

    std::vector<double> mRing;
    int mCapacity = 0;
    int mWritePos = 0;
    int mFadeSetting = 1;
    int mActiveTap = 1;
    int mFadeCounter = 0;
    int mPeriod = 0;
    double mGainA = 0.0;
    double mGainB = 1.0;
    double mStepA = 0.0;
    double mStepB = 0.0;
    int mTapA = 1;
    int mTapB = 1;
    double mLastA = 0.0;
    double mLastB = 0.0;
    int mTargetLength = 1;
    bool mSettled = false;
    double mSmoothCoef = 0.0;
    double mSmoothGain = 1.0;
    double mSmoothedLength = 1.0;
};
