// A delay line whose length can change without clicks: each period it crossfades from the old tap to the new one.
#pragma once

#include <algorithm>
#include <cstdlib>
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
    double Process(double x)
    {
        // At its first length both taps read the same sample, so the crossfade between them would only add rounding.
        if (mSteady) [[likely]]
        {
            const double y = Tap(mTargetLength);
            mRing[static_cast<size_t>(mWritePos)] = x;
            if (++mWritePos >= mCapacity) mWritePos = 0;
            return y;
        }
        mSmoothedLength = mTargetLength * mSmoothGain + mSmoothCoef * mSmoothedLength;
        // The length only counts where a period starts.
        if (mFadeCounter == 0)
        {
            int length = static_cast<int>(mSmoothedLength);
            if (std::abs(length - mTargetLength) <= 1) length = mTargetLength;
            StartPeriod(std::clamp(length, 1, mCapacity));
        }
        if (++mFadeCounter >= mPeriod) mFadeCounter = 0;

        // Both taps always lie in 1..capacity: they come from clamped lengths.
        mLastA = Tap(mTapA);
        mLastB = mTapB == mTapA ? mLastA : Tap(mTapB);
        const double y = mLastA * mGainA + mLastB * mGainB;
        mGainA = std::min(std::max(mGainA + mStepA, 0.0), 1.0);
        mGainB = std::min(std::max(mGainB + mStepB, 0.0), 1.0);

        mRing[static_cast<size_t>(mWritePos)] = x;
        if (++mWritePos >= mCapacity) mWritePos = 0;
        return y;
    }

    // Audio thread: n samples, the same as n calls of Process, from x into y (which must not overlap).
    void ProcessBlock(const double* x, double* y, int n);

    void Clear();

private:
    double Tap(int delay) const
    {
        int index = mWritePos - delay;
        if (index < 0) index += mCapacity;
        return mRing[static_cast<size_t>(index)];
    }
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
    bool mSteady = false; // still at the first length: one tap, no crossfade
    double mSmoothCoef = 0.0;
    double mSmoothGain = 1.0;
    double mSmoothedLength = 1.0;
};
