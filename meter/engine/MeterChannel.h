// One level meter: a pair of samples in, a peak, RMS, loudness, VU or PPM reading with rise, hold and fall out.
#pragma once

#include "meter/engine/Decibels.h"
#include "meter/engine/InputDelay.h"
#include "meter/engine/KWeightingStage.h"
#include "meter/engine/MeanSquareWindow.h"
#include "meter/engine/PeakHoldFollower.h"
#include "meter/engine/PpmDetector.h"
#include "meter/engine/VuBallistics.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace meter
{

class MeterChannel
{
public:
    // What the channel measures of its two inputs x and y.
    enum class Type
    {
        MeanSquare = 0,        // √(mean of x² + y²) over the window; only the constructed default
        Rms = 1,               // √(mean of (x² + y²)/2) over the window
        LoudnessMomentary = 2, // BS.1770 loudness of the window as a linear level (the short window)
        LoudnessShortTerm = 3, // the same over the long window
        Vu = 4,                // VU needle model; the window argument is its time
        Peak = 6,              // max(|x|, |y|)
        Ppm = 8,               // quasi-peak programme meter
    };

    // Which inputs count. The measures of a pair (RMS, VU, PPM) see the chosen input on both sides; the others see
    // the other input as silence.
    enum class Selection
    {
        Both,
        First,
        Second,
    };

    // The meter plug-in's build delays its inputs by up to a second. The channel strip's has no delay, moves its
    // window readings only once a step (100 ms for loudness) and feeds a trailing follower after every measurement.
    enum class Variant
    {
        Meter,
        Strip,
    };

    // Windows up to this long are measured without allocating; longer ones are cut to it.
    static constexpr double kLongestWindowSeconds = 3.0;
    // Longest input delay of the meter build.
    static constexpr double kLongestDelaySeconds = 1.0;

    // Processing modes 0 "Stereo", 1 "Left", 2 "Right", 3 "Mid", 4 "Side": mid and side arrive as the first and
    // second input.
    static Selection SelectionOf(int processingMode);

    // Sets the channel up as a mean-square meter at 44.1 kHz; owners set it up again before the first sample.
    explicit MeterChannel(Variant variant = Variant::Meter);

    // Configures everything and clears the running state. Times in seconds, offset in dB (the reading is scaled by
    // 10^(-offset/20)), delay in ms. Sizes the buffers only when the sample rate changes, so a new type or delay at
    // the same rate allocates nothing. Set-up thread, under the owner's exclusion from a running block.
    void Setup(double windowSeconds, double attackSeconds, double holdSeconds, double releaseSeconds, double offsetDb,
               double sampleRate, Type type, double delayMs);

    // One sample pair (audio thread).
    void Process(double x, double y, Selection selection)
    {
        x = delay_[0].Process(x);
        y = delay_[1].Process(y);
        if (selection == Selection::First) y = copiesSelected_ ? x : 0.0;
        if (selection == Selection::Second) x = copiesSelected_ ? y : 0.0;
        Follow(Measure(x, y, selection));
        if (variant_ == Variant::Strip) follower_.Process(linearOffset_ * level_);
    }

    // The ballistic value after the last sample, linear; the owners read it as LinearOffset() × Current().
    double Current() const { return current_; }
    // The largest ballistic value since the last Reset.
    double Maximum() const { return maximum_; }
    double LinearOffset() const { return linearOffset_; }
    double Reading() const { return linearOffset_ * current_; }

    // Owners rest the reading at 0 while the input is silent; the ballistics keep their state.
    void ClearCurrent() { current_ = 0.0; }
    // Clears the running state; the configuration, the hold counter and the delay lines stay.
    void Reset();
    // As Reset but the maximum stays, and the trailing follower comes to rest.
    void SoftReset();

    // The strip's trailing follower: its owner sets it up and reads it.
    PeakHoldFollower& Follower() { return follower_; }
    const PeakHoldFollower& Follower() const { return follower_; }
    // The trailing follower's output in dB; minus infinity at 0.
    double ValueDb() const { return std::log(follower_.Output()) * kDbPerNeper; }

    Type GetType() const { return type_; }
    Variant GetVariant() const { return variant_; }
    double SampleRate() const { return sampleRate_; }
    int DelaySamples() const { return delay_[0].Delay(); }
    int WindowLength() const { return window_.Length(); }

private:
    enum class Phase
    {
        Following,
        Holding,
        Falling,
    };

    void Prepare(double sampleRate);
    void ClearMeasurement();

    double Measure(double x, double y, Selection selection)
    {
        switch (type_)
        {
        case Type::MeanSquare:
        case Type::Rms:
            window_.Process(x, y);
            return std::sqrt(window_.Mean());
        case Type::LoudnessMomentary:
        case Type::LoudnessShortTerm:
        {
            double fx = highPass_[0].Process(shelf_[0].Process(x));
            double fy = highPass_[1].Process(shelf_[1].Process(y));
            if (selection == Selection::First) fy = 0.0;
            if (selection == Selection::Second) fx = 0.0;
            window_.Process(fx, fy);
            // 10^((10·log10(mean) - 0.691) / 20) = √mean · 10^(-0.691/20)
            return std::sqrt(window_.Mean()) * loudnessGain_;
        }
        case Type::Vu:
            vu_.Process(x, y);
            return vu_.Reading();
        case Type::Peak:
            return std::max(std::abs(x), std::abs(y));
        case Type::Ppm:
            return ppm_.Process(x, y);
        }
        return 0.0;
    }

    // Rise toward a higher value, hold it for the hold length, then fall toward the input.
    void Follow(double v)
    {
        if (v > level_)
        {
            phase_ = Phase::Following;
            level_ = (level_ - v) * rise_ + v;
        }
        else
        {
            if (phase_ == Phase::Following)
            {
                holdCounter_ = 0;
                phase_ = Phase::Holding;
            }
            if (phase_ == Phase::Falling || ++holdCounter_ > holdLength_)
            {
                phase_ = Phase::Falling;
                level_ = (level_ - v) * fall_ + v;
            }
        }
        maximum_ = std::max(maximum_, level_);
        current_ = level_;
    }

    Variant variant_;
    Type type_ = Type::MeanSquare;
    bool copiesSelected_ = false;
    double sampleRate_ = 0.0;
    double rise_ = 0.0;
    double fall_ = 0.0;
    int holdLength_ = 0;
    int holdCounter_ = 0;
    Phase phase_ = Phase::Following;
    double level_ = 0.0;
    double maximum_ = 0.0;
    double current_ = 0.0;
    double linearOffset_ = 1.0;
    double loudnessGain_ = 1.0;

    std::array<InputDelay, 2> delay_;
    std::array<KWeightingStage, 2> shelf_;
    std::array<KWeightingStage, 2> highPass_;
    MeanSquareWindow window_;
    VuBallistics vu_;
    PpmDetector ppm_;
    PeakHoldFollower follower_;
};

} // namespace meter
