// Slope filter pair: which bands run for a slope, and their set-up.
#include "library/dsp/FilterPair.h"

namespace
{

// A value-initialised row, SlopeRow{}, has both bands off; this is what an index outside the table
// turns into.
struct SlopeRow
{
    bool firstOn;
    bool secondOn;
    // Passed on as the band's slope, which runs one section more: 3 gives four sections of 12 dB,
    // hence 48 dB per octave.
    std::int32_t extraSections; // sections of the cascade after its first
};

// 6 dB: first order; 12: one matched section; 18: both; 24, 36, 48: two, three, four matched sections.
constexpr SlopeRow kSlopes[FilterPair::kSlopeCount] = {{true, false, 0}, {false, true, 0}, {true, true, 0},
                                                       {false, true, 1}, {false, true, 2}, {false, true, 3}};

} // namespace

void FilterPair::Setup(std::int32_t kind, double frequency, double gainDb, double q, std::int32_t slopeIndex,
                       double sampleRate, bool noCorrection, bool smoothOn)
{
    const SlopeRow slope = (slopeIndex >= 0 && slopeIndex < kSlopeCount) ? kSlopes[slopeIndex] : SlopeRow{};
    firstOn_ = slope.firstOn;
    secondOn_ = slope.secondOn;
    // The switches above have already been stored, while both bands keep their earlier settings.
    if (kind != kLowCut && kind != kHighCut) return;
    const bool low = kind == kLowCut;
    // Set up even when switched off, so a later slope change finds the band with current settings.
    // Its slope is fixed at 0, a single section.
    first_.Setup(low ? FilterBand::kFirstOrderHighPass : FilterBand::kFirstOrderLowPassDoubleRate, frequency, gainDb, q,
                 0, sampleRate, noCorrection, smoothOn);
    second_.Setup(low ? FilterBand::kHighPass : FilterBand::kLowPass, frequency, gainDb, q, slope.extraSections,
                  sampleRate, noCorrection, smoothOn);
}

void FilterPair::Apply(const FilterPairPlan& plan)
{
    // Without this the default switches of an empty plan would turn both bands off.
    if (plan.runs_ == 0) return;
    firstOn_ = plan.firstOn_;
    secondOn_ = plan.secondOn_;
    first_.Apply(plan.first_);
    second_.Apply(plan.second_);
}

void FilterPairPlan::Begin(const FilterPair& pair)
{
    runs_ = 0;
    first_.Begin(pair.first_);
    second_.Begin(pair.second_);
}

// Must choose switches, types and slopes exactly as FilterPair::Setup does, or a planned change
// would sound different from a direct one.
bool FilterPairPlan::Add(std::int32_t kind, double frequency, double gainDb, double q, std::int32_t slopeIndex,
                         double sampleRate, bool noCorrection, bool smoothOn)
{
    if (runs_ == FilterBandPlan::kMaxRuns) return false;
    // Counts runs of an unknown kind too, so neither band's plan can hold more runs than this one,
    // and their own Add calls below cannot be refused.
    ++runs_;
    // As Setup.
    const SlopeRow slope = (slopeIndex >= 0 && slopeIndex < FilterPair::kSlopeCount) ? kSlopes[slopeIndex] : SlopeRow{};
    firstOn_ = slope.firstOn;
    secondOn_ = slope.secondOn;
    if (kind != FilterPair::kLowCut && kind != FilterPair::kHighCut) return true;
    const bool low = kind == FilterPair::kLowCut;
    first_.Add(low ? FilterBand::kFirstOrderHighPass : FilterBand::kFirstOrderLowPassDoubleRate, frequency, gainDb, q,
               0, sampleRate, noCorrection, smoothOn);
    second_.Add(low ? FilterBand::kHighPass : FilterBand::kLowPass, frequency, gainDb, q, slope.extraSections,
                sampleRate, noCorrection, smoothOn);
    return true;
}

// The bands run in series, so their decibels add. A snapshot request reaches only the bands that
// are on.
double FilterPair::ResponseDb(double frequency, double sampleRate)
{
    double db = 0.0;
    if (firstOn_) db += first_.ResponseDb(frequency, sampleRate);
    if (secondOn_) db += second_.ResponseDb(frequency, sampleRate);
    return db;
}
