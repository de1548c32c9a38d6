// High-pass or low-pass slope filter of 6 to 48 dB per octave: a first-order band, then a cascade of matched sections.
#pragma once

#include "library/dsp/FilterBand.h"

#include <array>
#include <cstdint>
#include <utility>

class FilterPairPlan;

// Setup and Process must not overlap; ResponseDb runs on the display thread as FilterBand's does.
class FilterPair
{
public:
    enum Kind : std::int32_t
    {
        kLowCut = 1,
        kHighCut = 2,
    };

    // Slope indexes 0..5 stand for 6, 12, 18, 24, 36 and 48 dB per octave; any other index switches the pair off.
    static constexpr int kSlopeCount = 6;

    // Sets both bands up, whichever of them the slope runs. A kind other than kLowCut or kHighCut only switches the
    // bands on or off. Allocates nothing.
    void Setup(std::int32_t kind, double frequency, double gainDb, double q, std::int32_t slopeIndex, double sampleRate,
               bool noCorrection, bool smoothOn);

    // Stores what a FilterPairPlan worked out, as FilterBand::Apply does for each band. Under Setup's exclusion.
    void Apply(const FilterPairPlan& plan);

    // One sample. Audio thread.
    double Process(double x)
    {
        if (firstOn_) x = first_.Process(x);
        if (secondOn_) x = second_.Process(x);
        return x;
    }

    // Audio thread: the sections of the running bands in signal order and their count, or -1 while a running band has
    // no steady sections (FilterBand::SteadySections).
    static constexpr int kMaxSections = 2 * (FilterBand::kSectionCount + 1);
    int SteadySections(std::array<Biquad*, kMaxSections>& out)
    {
        std::array<Biquad*, FilterBand::kSectionCount + 1> band{};
        int count = 0;
        for (auto [on, filter] : {std::pair{firstOn_, &first_}, std::pair{secondOn_, &second_}})
        {
            if (!on) continue;
            const int n = filter->SteadySections(band);
            if (n < 0) return -1;
            for (int i = 0; i < n; ++i) out[static_cast<unsigned>(count++)] = band[static_cast<unsigned>(i)];
        }
        return count;
    }

    // Sum of the running bands' responses in dB; 0 when none runs. Display thread.
    double ResponseDb(double frequency, double sampleRate);

    bool FirstOn() const { return firstOn_; }
    bool SecondOn() const { return secondOn_; }
    const FilterBand& First() const { return first_; }
    const FilterBand& Second() const { return second_; }

private:
    friend class FilterPairPlan;

    FilterBand first_;  // first order
    FilterBand second_; // matched second-order sections
    bool firstOn_ = false;
    bool secondOn_ = false;
};

// A pair's set-ups worked out away from the audio thread, as FilterBandPlan does for one band.
class FilterPairPlan
{
public:
    // Under the owner's exclusion from Process.
    void Begin(const FilterPair& pair);
    // Any thread: one more Setup, with Setup's arguments. False past FilterBandPlan::kMaxRuns.
    bool Add(std::int32_t kind, double frequency, double gainDb, double q, std::int32_t slopeIndex, double sampleRate,
             bool noCorrection, bool smoothOn);

private:
    friend class FilterPair;

    int runs_ = 0;
    bool firstOn_ = false;
    bool secondOn_ = false;
    FilterBandPlan first_;
    FilterBandPlan second_;
};
