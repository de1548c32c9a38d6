// FilterPair: every kind and slope measured against its reported response, the slopes against their closed forms.
#include "library/dsp/FilterPair.h"
#include "tests/library/dsp/Measure.h"

#include <cmath>
#include <gtest/gtest.h>

namespace
{

constexpr double kFs = 48000.0;
constexpr double kQ = 0.7; // what every caller passes
constexpr int kSlopeDb[] = {6, 12, 18, 24, 36, 48};

void SetUpAtOnce(FilterPair& pair, std::int32_t kind, double frequency, std::int32_t slope, double fs = kFs)
{
    pair.Setup(kind, frequency, 0.0, kQ, slope, fs, false, false);
}

double Reported(FilterPair& pair, double f, double fs = kFs)
{
    pair.ResponseDb(-1.0, fs);
    return pair.ResponseDb(f, fs);
}

TEST(FilterPair, MeasuredImpulseResponseAgreesWithReportedForEveryKindAndSlope)
{
    for (std::int32_t kind : {FilterPair::kLowCut, FilterPair::kHighCut})
    {
        const double fc = kind == FilterPair::kLowCut ? 300.0 : 6000.0;
        for (int slope = 0; slope < FilterPair::kSlopeCount; ++slope)
        {
            FilterPair pair;
            SetUpAtOnce(pair, kind, fc, slope);
            const auto h = measure::ImpulseResponse([&](double x) { return pair.Process(x); }, 1 << 16);
            // The high cut's first-order section runs on the repeated input at 2 fs, whose folded image the reported
            // curve leaves out with the repeat's droop; up to the cut-off they stay within 0.1 dB.
            const bool doubleRate = kind == FilterPair::kHighCut && pair.FirstOn();
            for (double f : {40.0, 150.0, 300.0, 1000.0, 3000.0, 6000.0, 12000.0, 20000.0})
            {
                const double reported = Reported(pair, f);
                if (reported < -80.0 || (doubleRate && f > fc)) continue;
                EXPECT_NEAR(measure::DftDb(h, f, kFs), reported, doubleRate ? 0.1 : 0.01)
                    << "kind " << kind << " slope " << slope << " at " << f << " Hz";
            }
        }
    }
}

TEST(FilterPair, SlopesMeetTheirClosedForms)
{
    const double halfPowerDb = measure::Db(std::sqrt(0.5));
    const double matchedAtF0Db = measure::Db(kQ); // a matched second-order section stands at Q at its frequency
    for (int slope = 0; slope < FilterPair::kSlopeCount; ++slope)
    {
        FilterPair lowCut;
        SetUpAtOnce(lowCut, FilterPair::kLowCut, 4000, slope);
        FilterPair highCut;
        SetUpAtOnce(highCut, FilterPair::kHighCut, 200, slope);
        const int sections = lowCut.SecondOn() ? 1 + lowCut.Second().ExtraStages() : 0;
        const double atCutOff = (lowCut.FirstOn() ? halfPowerDb : 0.0) + sections * matchedAtF0Db;
        EXPECT_NEAR(Reported(lowCut, 4000), atCutOff, 0.01 * (1 + sections)) << slope;
        EXPECT_NEAR(Reported(highCut, 200), atCutOff, 0.01 * (1 + sections)) << slope;
        // Five octaves away the pair falls by its slope per octave.
        const double lowFall = Reported(lowCut, 250) - Reported(lowCut, 125);
        const double highFall = Reported(highCut, 3200) - Reported(highCut, 6400);
        EXPECT_NEAR(lowFall, kSlopeDb[slope], 0.02 * kSlopeDb[slope]) << slope;
        EXPECT_NEAR(highFall, kSlopeDb[slope], 0.02 * kSlopeDb[slope]) << slope;
    }
}

TEST(FilterPair, SlopeOutsideTheTablePassesTheSignal)
{
    for (std::int32_t slope : {6, -1})
    {
        FilterPair pair;
        SetUpAtOnce(pair, FilterPair::kLowCut, 1000, slope);
        EXPECT_FALSE(pair.FirstOn());
        EXPECT_FALSE(pair.SecondOn());
        for (double x : {1.0, -0.5, 0.25}) EXPECT_EQ(pair.Process(x), x);
        EXPECT_EQ(Reported(pair, 1000), 0.0);
    }
}

TEST(FilterPair, UnknownKindOnlySwitchesTheBands)
{
    FilterPair pair;
    SetUpAtOnce(pair, FilterPair::kHighCut, 5000, 5);
    SetUpAtOnce(pair, 0, 100, 0);
    EXPECT_TRUE(pair.FirstOn());
    EXPECT_FALSE(pair.SecondOn());
    EXPECT_EQ(pair.First().BandType(), FilterBand::kFirstOrderLowPassDoubleRate);
    EXPECT_EQ(pair.Second().ExtraStages(), 3);
    EXPECT_EQ(pair.First().Frequency(), 5000.0);
}

} // namespace
