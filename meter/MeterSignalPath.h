// The meter's audio road: silence test, pre-gain, left/right or mid/side routing into one or two meters, the needle
// and overload followers, and the display tick.
#pragma once

#include "meter/MeterParams.h"
#include "meter/engine/MeterChannel.h"
#include "meter/engine/PeakHoldFollower.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <emmintrin.h>

namespace meter
{

class MeterSignalPath
{
public:
    // What a block reads; the plug-in converts its parameters into these once a block.
    struct Settings
    {
        Layout layout = Layout::Dual;
        MeterMode mode = MeterMode::Vu;
        int processingMode = 0; // single layout: 0 "Stereo", 1 "Left", 2 "Right", 3 "Mid", 4 "Side"
        bool midSide = false;   // dual layout: "Mid/Side" in place of "Left/Right"
        double leftGain = 1.0;  // linear pre-gains
        double rightGain = 1.0;
        double reference = 1.0;     // linear reference level: a reading above it lights the lamp in "Meter 0"
        double overloadLevel = 1.0; // linear sample level above which "Digital peak" lights the lamp
        OlLedMode ledMode = OlLedMode::MeterZero;
    };

    // -140 dB: a pair below this in both channels, with the needle down too, is silence.
    static constexpr double kSilenceThreshold = 1e-7;
    // While the input is silent the display refreshes only this often.
    static constexpr double kSilentTickSeconds = 0.1;
    // The overload lamps hold and fade over this time; the needle followers fall over kNeedleReleaseSeconds.
    static constexpr double kLedSeconds = 0.3;
    static constexpr double kNeedleReleaseSeconds = 0.1;
    // The needle and lamp followers step once every this many samples, on the largest reading and on whether any
    // reading was over: a third of a millisecond at 48 kHz, far finer than the display's frames of 8.3 ms.
    static constexpr int kFollowerStep = 16;
    // The most frames the meters run at a time between looks at the needles.
    static constexpr int kStretch = 256;

    MeterSignalPath();

    // Sizes every buffer for rates up to `highestSampleRate` (the longest window, the longest delay): the only call
    // that allocates. Set-up thread, never while a block runs.
    void Prepare(double highestSampleRate);

    // The lamps' times and the display tick periods for a rate and a display frame rate; then SetupMeters. Under the
    // plug-in lock.
    void SetupTiming(double sampleRate, double frameRate, MeterMode mode, double delayMs, double needleHoldMs);
    // Both meters for a meter mode and delay, and both needle followers; restarts the meters. Allocates nothing once
    // Prepare has run for the rate. Under the plug-in lock.
    void SetupMeters(MeterMode mode, double delayMs, double needleHoldMs);
    // The needle followers' hold time; their value and phase restart, their maxima stay. Under the plug-in lock.
    void SetupNeedleHold(double needleHoldMs);
    // Restarts both meters and both needle followers; the configuration and the lamps stay. Under the plug-in lock.
    void ResetMeters();

    // Audio thread. Reads `nIn` input and writes `nOut` output channels (either 1 or 2) of `nFrames` frames; with
    // none connected on either side nothing is read, written or counted. True when a display frame came due.
    bool Process(const double* const* inputs, double* const* outputs, int nFrames, int nIn, int nOut,
                 const Settings& settings);

    const MeterChannel& Channel(int index) const { return channels_[index]; }
    const PeakHoldFollower& Needle(int index) const { return needles_[index]; }
    const PeakHoldFollower& Led(int index) const { return leds_[index]; }
    bool Silent() const { return silent_; }
    double SampleRate() const { return sampleRate_; }
    int TickPeriod() const { return tickPeriod_; }
    int SilentTickPeriod() const { return silentTickPeriod_; }

private:
    void ProcessSingle(const double* __restrict in0, const double* __restrict in1, double* __restrict out0,
                       double* __restrict out1, int nFrames, const Settings& settings);
    template <bool Pairs>
    void ProcessDual(const double* __restrict in0, const double* __restrict in1, double* __restrict out0,
                     double* __restrict out1, int nFrames, const Settings& settings);
    // What the dual layout's measuring reads of a block and its settings.
    struct DualRoad
    {
        const double* in0;
        const double* in1;
        double* out0;
        double* out1; // null when one output takes the mono sum
        double leftGain;
        double rightGain;
        double lampLevel; // the reading, or with digitalPeak the sample level, above which a lamp lights
        bool midSide;
        bool digitalPeak;
    };
    // Frames from here, at most `available`, through which no follower step can begin silent, as a needle stands
    // above the threshold now: at least the rest of the step under way.
    int NonSilentStretch(int available) const;
    // n frames from `start` through both meters, their readings to the followers, the pairs out.
    template <bool Pairs> void Measure(const DualRoad& road, int start, int n);
    // The same for two VU meters stepped as one vector.
    void MeasureVuPair(const DualRoad& road, int start, int n, MeterChannel::VuPair& pair);
    bool CountTick(int nFrames);
    void Rest(int meters);
    // One sample's readings towards the followers; they step when a follower step is complete.
    void Gather(int meter, double reading, bool over)
    {
        peak_[meter] = std::max(peak_[meter], std::abs(reading));
        over_[meter] = over_[meter] || over;
    }
    // Both meters' gathered readings as one vector each: the largest magnitudes, and which were over.
    void StoreGathered(__m128d peak, __m128d over)
    {
        _mm_storel_pd(&peak_[0], peak);
        _mm_storeh_pd(&peak_[1], peak);
        const int overMask = _mm_movemask_pd(over);
        over_[0] = over_[0] || (overMask & 1) != 0;
        over_[1] = over_[1] || (overMask & 2) != 0;
    }
    // `count` samples of one follower step are done (never past its end).
    void EndSamples(int meters, int count, bool measured)
    {
        gathered_ = gathered_ || measured;
        phase_ += count;
        if (phase_ < kFollowerStep) return;
        phase_ = 0;
        if (!gathered_) return;
        for (int m = 0; m < meters; ++m)
        {
            needles_[m].Process(peak_[m]);
            leds_[m].Process(over_[m] ? 1.0 : 0.0);
            peak_[m] = 0.0;
            over_[m] = false;
        }
        gathered_ = false;
    }

    // The dual layout's pairs and readings of a stretch.
    using Stretch = std::array<double, kStretch>;
    struct Scratch
    {
        Stretch left{}, right{}, reading0{}, reading1{};
    };

    std::array<MeterChannel, 2> channels_;
    Scratch scratch_;
    std::array<PeakHoldFollower, 2> needles_{};
    std::array<PeakHoldFollower, 2> leds_{};
    std::array<double, 2> peak_{};
    std::array<bool, 2> over_{};
    bool gathered_ = false;
    int phase_ = 0;
    double sampleRate_ = 44100.0;
    bool silent_ = false;
    int tickPeriod_ = 1;
    int tickCounter_ = 0;
    int silentTickPeriod_ = 1;
    int silentTickCounter_ = 0;
};

} // namespace meter
