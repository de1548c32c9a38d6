// Crossfading delay line.
#include "strip/dsp/CrossfadeDelay.h"

#include <algorithm>
#include <cmath>
#include <numbers>

void CrossfadeDelay::Init(int capacity, int fadeSetting)
{
    mCapacity = std::max(capacity, 1);
    mRing.assign(static_cast<size_t>(mCapacity), 0.0);
    mFadeSetting = std::max(fadeSetting, 1);
    mSmoothCoef = std::exp(-2.0 * std::numbers::pi / mFadeSetting);
    mSmoothGain = 1.0 - mSmoothCoef;
    mSettled = false;
    mSteady = false;
    mTargetLength = 1;
    Clear();
}

void CrossfadeDelay::Clear()
{
    std::fill(mRing.begin(), mRing.end(), 0.0);
    mWritePos = 0;
    mActiveTap = 1;
    mFadeCounter = 0;
    mPeriod = 0;
    mGainA = 0.0;
    mGainB = 1.0;
    mStepA = mStepB = 0.0;
    mTapA = mTapB = mTargetLength;
    mLastA = mLastB = 0.0;
    mSmoothedLength = mTargetLength;
}

void CrossfadeDelay::ProcessBlock(const double* x, double* y, int n)
{
    if (!mSteady)
    {
        for (int i = 0; i < n; ++i) y[i] = Process(x[i]);
        return;
    }
    // At its first length the line only moves samples: the first ones out come from the ring, the rest from x, and
    // the ring keeps the last capacity samples of x.
    const int length = mTargetLength;
    const int fromRing = std::min(length, n);
    int read = mWritePos - length;
    if (read < 0) read += mCapacity;
    double* ring = mRing.data();
    const int first = std::min(fromRing, mCapacity - read);
    std::copy_n(ring + read, first, y);
    std::copy_n(ring, fromRing - first, y + first);
    std::copy_n(x, n - fromRing, y + fromRing);
    const int kept = std::min(n, mCapacity);
    const int write = (mWritePos + (n - kept) % mCapacity) % mCapacity;
    const int tail = std::min(kept, mCapacity - write);
    std::copy_n(x + (n - kept), tail, ring + write);
    std::copy_n(x + (n - kept) + tail, kept - tail, ring);
    mWritePos = write + kept >= mCapacity ? write + kept - mCapacity : write + kept;
}

void CrossfadeDelay::SetTargetLength(int length)
{
    const int previous = mTargetLength;
    mTargetLength = std::clamp(length, 1, mCapacity);
    if (mSettled)
    {
        if (!mSteady || mTargetLength == previous) return;
        // Leaving the first length: the active tap holds it in full and the next sample starts the crossfade.
        mSteady = false;
        mFadeCounter = 0;
        mSmoothedLength = previous;
        mTapA = mTapB = previous;
        mGainA = mActiveTap == 0 ? 1.0 : 0.0;
        mGainB = 1.0 - mGainA;
        mStepA = mStepB = 0.0;
        return;
    }
    // The first length after Init is there at once: a glide up from 1 sample would let early peaks through a
    // limiter and make its delay differ from the reported one.
    mSettled = true;
    mSteady = true;
    mSmoothedLength = mTargetLength;
    mTapA = mTapB = mTargetLength;
}

void CrossfadeDelay::StartPeriod(int length)
{
    mActiveTap ^= 1;
    mPeriod = length;
    const int fadeLength = std::max(std::min(mFadeSetting, length), 1);
    const double step = 1.0 / fadeLength;
    if (mActiveTap == 0)
    {
        mStepA = step;
        mStepB = -step;
        mTapA = length;
    }
    else
    {
        mStepB = step;
        mStepA = -step;
        mTapB = length;
    }
}
