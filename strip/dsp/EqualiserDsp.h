// One seven-section equaliser: high-pass, high band, three bells, low band, low-pass, each fading in and out, with
// listen filters for soloed bands and optional component tolerances drawn for each channel.
#pragma once

#include "library/dsp/BiquadPair.h"
#include "library/dsp/FilterBand.h"
#include "library/dsp/FilterPair.h"
#include "strip/dsp/ModuleFader.h"
#include "strip/dsp/StripSettings.h"
#include "strip/dsp/TripleBuffer.h"

#include <array>
#include <atomic>
#include <memory>

class EqualiserDsp
{
public:
    // Parameter ranges, which the tolerance deviation spans.
    static constexpr double kFreqMin = 10.0;
    static constexpr double kFreqMax = 40000.0;
    static constexpr double kGainMin = -18.0;
    static constexpr double kGainMax = 18.0;
    static constexpr double kQMin = 0.1;
    static constexpr double kQMax = 10.0;
    static constexpr double kSlopeQ = 0.7;
    // At most +-1 % of a parameter's range.
    static constexpr double kToleranceSpan = 0.01;

    // What a band set-up redraws under the tolerance mode: the edited value, all three, or none (a type change);
    // a value not redrawn returns to its exact setting.
    enum Changed
    {
        kChangedAll = -1,
        kChangedFreq = 0,
        kChangedGain = 1,
        kChangedQ = 2,
        kChangedNone = 3,
    };

    // The sections a set-up plan can hold, in the order a DSP reset sets them up: HP, LP, then the bands.
    enum Section
    {
        kSectionHp = 0,
        kSectionLp = 1,
        kSectionBand = 2, // + EqSettings::Band
        kSectionCount = EqSettings::kBandCount + 2,
    };

    // Set-ups of this equaliser worked out away from the audio thread. BeginPlan and PlanSection, under the owner's
    // exclusion, note the settings and where each section stands; PrepareSection designs one set-up on any thread,
    // drawing the tolerances as the set-up would; ApplyPlan, under the exclusion again, stores the designs, and
    // leaves alone a section that another set-up reached in between (that one worked from newer settings).
    struct Plan
    {
        EqSettings settings;
        double factor = 1.0;
        double hostRate = 44100.0;
        bool tolerances = false;
        std::array<bool, kSectionCount> noted{};
        std::array<std::uint64_t, kSectionCount> generation{};
        std::array<std::array<FilterPairPlan, 2>, 2> pairs; // HP, LP; by channel
        std::array<std::array<FilterBandPlan, 2>, EqSettings::kBandCount> bands;
        std::array<std::array<FilterBandPlan, 2>, EqSettings::kBandCount> listen;
    };

    EqualiserDsp();

    // DSP reset, in the reset's order: every section cleared, set up, and its fader off.
    void Reset(const EqSettings& settings, double factor, double hostRate, bool tolerances);
    // Set-ups, under the owner's exclusion from a running block. factor is the oversampling factor.
    void UpdateHp(const EqSettings& settings, double factor, double hostRate, bool tolerances);
    void UpdateLp(const EqSettings& settings, double factor, double hostRate, bool tolerances);
    void UpdateBand(int band, const EqSettings& settings, double factor, double hostRate, bool tolerances, int changed);

    // Planned set-ups: see Plan. A plan is large (about a hundred kilobytes): owners keep one and reuse it.
    void BeginPlan(Plan& plan, const EqSettings& settings, double factor, double hostRate, bool tolerances) const;
    void PlanSection(Plan& plan, int section) const;
    static void PrepareSection(Plan& plan, int section, int changed);
    // True when a section was stored.
    bool ApplyPlan(const Plan& plan);

    // Audio thread, at the start of a block: which sections are wanted. True when nothing would run: every section
    // is off and settled, so the block may skip Process.
    bool BeginBlock(const EqSettings& settings);
    // Audio thread, one frame of the module's pair; with both false only a is processed.
    void Process(const EqSettings& settings, double& a, double& b, bool both);
    // Audio thread, n frames of the pair in place: the same bits as n calls of Process. Sections whose fader rests on
    // and whose filters hold still run as channel pairs, several sections at a time (RunBiquadCascade), so that one
    // section's recursion overlaps the next one's; the others run section by section.
    void ProcessBlock(const EqSettings& settings, double* a, double* b, int n, bool both);

    // Under the owner's exclusion (the DSP reset, the end of a block, or the owner after an edit while no audio
    // runs): copies the designs and switches for the response curve. The set-ups only mark the copy as stale;
    // the block end publishes a stale copy, or a fresh one when the curve asked for it, so gliding bands show.
    void PublishResponse(const EqSettings& settings);
    void PublishResponseIfWanted(const EqSettings& settings);
    // Editor thread: the response in dB at frequency (Hz) for the rate the filters run at, from channel 0's records
    // or channel 1's. A negative frequency takes the newest published designs, which later calls evaluate.
    double ResponseDb(double frequency, double sampleRate, bool firstChannel);

    const FilterBand& Band(int band, int channel) const { return bands_[band][channel]; }
    const FilterPair& Hp(int channel) const { return hp_[channel]; }

private:
    struct Response
    {
        std::array<FilterPair, 2> hp;
        std::array<FilterPair, 2> lp;
        std::array<std::array<FilterBand, 2>, EqSettings::kBandCount> bands;
        std::array<std::array<FilterBand, 2>, EqSettings::kBandCount> listen;
        EqSettings settings;
    };

    std::array<FilterPair, 2> hp_;
    std::array<FilterPair, 2> lp_;
    std::array<std::array<FilterBand, 2>, EqSettings::kBandCount> bands_;
    std::array<std::array<FilterBand, 2>, EqSettings::kBandCount> listen_;
    // The sections of the block that are on or still fading, in signal order: HP, the bands, LP.
    struct SectionRun
    {
        ModuleFader* fader;
        bool target;
        FilterPair* pair; // HP or LP, else null
        FilterBand* band; // the band or its listen filter, channel 0; channel 1 follows it
    };
    static constexpr int kSections = EqSettings::kBandCount + 2;
    std::array<SectionRun, kSections> runs_{};
    // Appends a run's sections to pairs_ when it can take the pair step; else leaves pairs_ as it was.
    bool LoadSteady(const SectionRun& run, bool both, int& count);
    void RunSteady(int count, double* a, double* b, int n, bool both);
    static constexpr int kMaxPairs = 2 * FilterPair::kMaxSections + EqSettings::kBandCount * FilterPair::kMaxSections;
    std::array<BiquadPair, kMaxPairs> pairs_{};
    std::array<Biquad*, kMaxPairs> pairLeft_{};
    std::array<Biquad*, kMaxPairs> pairRight_{}; // null where only the first channel runs
    int runCount_ = 0;
    ModuleFader hpFader_;
    ModuleFader lpFader_;
    std::array<ModuleFader, EqSettings::kBandCount> bandFaders_;
    // Set-ups of each section so far, so that a plan can tell whether another reached the section meanwhile.
    std::array<std::uint64_t, kSectionCount> setups_{};
    std::unique_ptr<TripleBuffer<Response>> response_;
    bool responseDirty_ = true;
    std::atomic<bool> responseRequested_{false};
};
