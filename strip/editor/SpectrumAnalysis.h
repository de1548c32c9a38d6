// The spectrum analyser's analysis: per trace, the previous and the new 4096 samples windowed together, an
// 8192-point real transform, and the bin magnitudes smoothed by an averaging and a peak-holding follower.
#pragma once

#include "framework/dsp/Fft.h"
#include "strip/dsp/DisplayRecords.h"

#include <array>
#include <memory>
#include <vector>

// UI thread only. Set-up allocates; Intake does not.
class SpectrumAnalysis
{
public:
    static constexpr int kTraces = SpectrumFrame::kChannels;
    static constexpr int kSize = SpectrumFrame::kSize; // samples per record, bins used
    static constexpr int kFftSize = 2 * kSize;

    // Attack-hold-release follower whose counter and state are shared by all bins and traces.
    struct Follower
    {
        enum State
        {
            kIdle = 0,
            kHolding = 1,
            kReleasing = 4
        };
        float attack = 0.f, release = 0.f;
        int hold = 0, counter = 0, state = kIdle;
        float Follow(float y, float m);
    };

    explicit SpectrumAnalysis(float rate);

    // The averaging time (ms) and the rate set the followers; the gain is fixed.
    void SetupBallistics(float speedMs);
    // A record: false when it carries no data (no redraw). shown[k]: trace k is analysed.
    bool Intake(const void* data, int dataSize, const std::array<bool, kTraces>& shown);

    float Rate() const { return mRate; }
    float MagGain() const { return mMagGain; }
    const Follower& AverageFollower() const { return mAverageFollower; }
    const Follower& PeakFollower() const { return mPeakFollower; }
    // Linear magnitudes per trace and bin.
    const float* Average(int trace) const { return mAverage[static_cast<size_t>(trace)].data(); }
    const float* Peak(int trace) const { return mPeak[static_cast<size_t>(trace)].data(); }
    const float* Window() const { return mWindow.data(); }

private:
    void RealTransform(float* d);

    float mRate;
    float mSpeedMs = 80.f;
    float mMagGain = 1.f;
    std::unique_ptr<SpectrumFrame> mRecord;
    std::vector<float> mWindow;
    std::array<std::vector<float>, kTraces> mFftBuffer;
    std::array<std::vector<float>, kTraces> mAverage;
    std::array<std::vector<float>, kTraces> mPeak;
    Follower mAverageFollower, mPeakFollower;
    Fft mPlan;
    std::vector<double> mScratch;
};
