// One filter of selectable type and slope, built from biquad sections or a Butterworth design, gliding to new settings.
#pragma once

#include "framework/dsp/ButterworthFilter.h"
#include "library/dsp/Biquad.h"
#include "library/dsp/ParamSmoother.h"

#include <array>
#include <cstdint>

class FilterBandPlan;

// Setup and Process must not overlap (the owner excludes them, e.g. under its DSP lock). ResponseDb runs on the display
// thread beside Process and reads the sections' snapshots, which its own negative-frequency call takes.
class FilterBand
{
public:
    enum Type : std::int32_t
    {
        kBell = 0, // magnitude-matched, with a correction shelf at the host rate
        kHighPass = 1,
        kLowPass = 2,
        kHighShelf = 3,
        kLowShelf = 4,
        kBandPass = 5,
        kBandStop = 6,
        kAllPass = 7,
        kShelfPair = 8,
        kButterworthBandShelf = 9,
        kButterworthHighPass = 10,
        kButterworthLowPass = 11,
        kButterworthHighShelf = 12,
        kButterworthLowShelf = 13,
        kButterworthBandPass = 14,
        kButterworthBandStop = 15,
        kButterworthShelfPair = 16,
        kTilt = 17,
        kFirstOrderHighPass = 20,
        kFirstOrderLowPassDoubleRate = 21,
        kButterworthBandShelfOddOrder = 22,
        // 18, 19, 23 and above, and negative types: a cookbook bell.
    };

    enum Mode : std::int32_t
    {
        kCascade = 0,
        kButterworth = 1,
    };

    static constexpr int kSectionCount = 9; // section 0, up to seven copies, and the second shelf of the pair
    static constexpr int kMaxExtraStages = 7;
    static constexpr double kSmoothTimeMs = 1000.0;

    FilterBand();

    // Clears the history of every section and design; coefficients, targets and smoothers stay. The next set-up
    // starts at its targets instead of gliding.
    void Reset();

    // Stores the settings and designs at once or, with smoothOn, by gliding from the previous ones. Frequency in Hz
    // (held to 10 Hz .. 0.99 fs/2), gain in dB, Q (the width in Hz for Butterworth band designs), slope = extra
    // sections or Butterworth order index. Allocates nothing.
    void Setup(std::int32_t type, double frequency, double gainDb, double q, std::int32_t slope, double sampleRate,
               bool noCorrection, bool smoothOn);

    // Stores what a FilterBandPlan worked out: the same state as its Setups run here, but with stores alone, unless
    // the audio thread moved the glide since the plan began or the design is a Butterworth one, when the Setups run
    // here after all. Under the same exclusion as Setup; no other Setup may come between the plan's Begin and this.
    void Apply(const FilterBandPlan& plan);

    // Builds the sections or sets up the Butterworth design for one set of values; Setup and a glide call it.
    void Design(std::int32_t type, double frequency, double gainDb, double q, std::int32_t slope, double sampleRate);

    // One sample. Audio thread. The plain cascade is inline; gliding and the other compositions are out of line.
    double Process(double x)
    {
        primed_ = true;
        if (gliding_) [[unlikely]]
            Glide();
        if (!plainCascade_) [[unlikely]]
            return ProcessComposition(x);
        double y = sections_[0].ProcessStage(x);
        if (correctionOn_) y = correction_.ProcessStage(y);
        for (int i = 1; i <= extraStageRun_; ++i) y = sections_[i].ProcessStage(y);
        return y;
    }

    // Audio thread, for a caller that steps the sections itself over a block: while the band neither glides nor runs a
    // composition, the sections one sample passes through, in order, and their count; else -1. A caller that gets
    // sections must step each of them once per sample (the double-rate types as their ProcessStage does).
    int SteadySections(std::array<Biquad*, kSectionCount + 1>& out)
    {
        if (gliding_ || !plainCascade_) return -1;
        int count = 0;
        out[static_cast<unsigned>(count++)] = &sections_[0];
        if (correctionOn_) out[static_cast<unsigned>(count++)] = &correction_;
        for (int i = 1; i <= extraStageRun_; ++i)
            out[static_cast<unsigned>(count++)] = &sections_[static_cast<unsigned>(i)];
        for (int i = 0; i < count; ++i)
            if (out[static_cast<unsigned>(i)]->type == kBiquadLowPassDoubleRate) return -1;
        primed_ = true;
        return count;
    }

    // Magnitude response in dB at a frequency (Hz); a negative frequency first snapshots the sections. Display thread.
    double ResponseDb(double frequency, double sampleRate);

    std::int32_t BandType() const { return type_; }
    double Frequency() const { return frequency_; }
    double Gain() const { return gain_; }
    double Q() const { return q_; }
    std::int32_t ExtraStages() const { return extraStages_; }
    bool CorrectionOn() const { return correctionOn_; }
    double TiltDb() const { return tiltDb_; }
    bool Gliding() const { return gliding_; }
    const ParamSmoother& FrequencySmoother() const { return freqSmoother_; }

private:
    friend class FilterBandPlan;

    // What a set-up starts from of what Process moves: the smoothers and whether audio has passed; with the type
    // and slope, which decide whether it clears the history.
    struct GlideStart
    {
        std::array<double, 3> state{};
        std::array<bool, 3> moving{};
        bool primed = false;
        std::int32_t type = kBell;
        std::int32_t slope = 0;
        bool operator==(const GlideStart&) const = default;
    };
    GlideStart Start() const;

    void Glide();
    double ProcessComposition(double x);

    // What the step reads comes first and together.
    std::int32_t type_ = kBell;
    std::int32_t mode_ = kCascade;
    int extraStageRun_ = 0; // extraStages_ limited to the sections there are
    bool gliding_ = false;  // a smoother is still moving
    bool primed_ = false;   // audio has been processed since construction or the last reset
    bool correctionOn_ = false;
    bool plainCascade_ = true; // mode 0 without the shelf pair's or the tilt's extra sections
    double outFactor_ = 1.0;
    Biquad correction_{};
    std::array<Biquad, kSectionCount> sections_{};

    double frequency_ = 0.0;
    double gain_ = 0.0; // after the correction offset
    double q_ = 0.0;
    std::int32_t slope_ = 0;
    std::int32_t extraStages_ = 0;
    ParamSmoother freqSmoother_;
    ParamSmoother gainSmoother_;
    ParamSmoother qSmoother_;
    double sampleRate_ = 0.0;
    double tiltDb_ = 0.0;
    std::array<ButterworthFilter, 2> butterworth_{}; // the first design, and the high shelf of the Butterworth pair
};

// One band's set-ups worked out away from the audio thread: Begin notes, under the owner's exclusion, where the band
// stands; Add runs each Setup on a copy of it, on any thread; FilterBand::Apply then stores the copy's design. The
// copy is a whole band, so the plan is built once and reused.
class FilterBandPlan
{
public:
    static constexpr int kMaxRuns = 2;

    // Under the owner's exclusion from Process.
    void Begin(const FilterBand& band);
    // Any thread: one more Setup, with Setup's arguments. False, and nothing added, past kMaxRuns.
    bool Add(std::int32_t type, double frequency, double gainDb, double q, std::int32_t slope, double sampleRate,
             bool noCorrection, bool smoothOn);

private:
    friend class FilterBand;

    struct Run
    {
        std::int32_t type;
        double frequency;
        double gainDb;
        double q;
        std::int32_t slope;
        double sampleRate;
        bool noCorrection;
        bool smoothOn;
    };

    FilterBand::GlideStart start_;
    int runs_ = 0;
    bool clears_ = false; // a run changes the type or the slope, which clears the history
    std::array<Run, kMaxRuns> run_{};
    FilterBand result_;
};
