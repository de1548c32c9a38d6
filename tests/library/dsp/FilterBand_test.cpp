// FilterBand: every composition measured against its reported response, the compositions against their closed forms,
// and the glide to new settings.
#include "library/dsp/FilterBand.h"
#include "tests/library/dsp/Measure.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace
{

constexpr double kFs = 48000.0;

struct Settings
{
    std::int32_t type;
    double frequency;
    double gainDb;
    double q;
    std::int32_t slope;
    bool noCorrection = false;
};

void SetUpAtOnce(FilterBand& band, const Settings& s, double fs = kFs)
{
    band.Setup(s.type, s.frequency, s.gainDb, s.q, s.slope, fs, s.noCorrection, false);
}

double Reported(FilterBand& band, double f, double fs = kFs)
{
    band.ResponseDb(-1.0, fs);
    return band.ResponseDb(f, fs);
}

double SectionDb(std::int32_t type, double f0, double gainDb, double q, double f, double fs = kFs)
{
    Biquad b;
    b.Reset();
    b.Design(type, f0, gainDb, q, fs);
    return b.MagnitudeDb(-f, fs);
}

TEST(FilterBand, MeasuredImpulseResponseAgreesWithReportedForEveryComposition)
{
    const Settings rows[] = {
        {FilterBand::kBell, 3000, 9, 1.5, 1},
        {FilterBand::kBell, 15000, -12, 0.7, 1, true},
        {FilterBand::kHighPass, 200, 0, 0.7, 0},
        {FilterBand::kHighPass, 500, 0, 0.7, 3},
        {FilterBand::kLowPass, 8000, 0, 0.7, 2},
        {FilterBand::kHighShelf, 6000, 6, 0.7, 1},
        {FilterBand::kLowShelf, 120, -8, 0.7, 1},
        {FilterBand::kBandPass, 1000, 0, 2.0, 1},
        {FilterBand::kBandStop, 4000, 0, 1.0, 1},
        {FilterBand::kAllPass, 900, 0, 0.7, 2},
        {FilterBand::kShelfPair, 2000, 5, 0.7, 0},
        {FilterBand::kButterworthBandShelf, 2000, 6, 1000, 1},
        {FilterBand::kButterworthHighPass, 300, 0, 0, 1},
        {FilterBand::kButterworthLowPass, 5000, 0, 0, 3},
        {FilterBand::kButterworthHighShelf, 4000, -6, 0, 0},
        {FilterBand::kButterworthLowShelf, 200, 9, 0, 2},
        {FilterBand::kButterworthBandPass, 1000, 0, 500, 0},
        {FilterBand::kButterworthBandStop, 6000, 0, 2000, 1},
        {FilterBand::kButterworthShelfPair, 1500, 4, 0, 1},
        {FilterBand::kTilt, 400, 3, 0, 0},
        {FilterBand::kFirstOrderHighPass, 100, 0, 0, 1},
        {FilterBand::kButterworthBandShelfOddOrder, 3000, -9, 2000, 2},
        {18, 2500, 6, 2.0, 1},
    };
    for (const Settings& s : rows)
    {
        FilterBand band;
        SetUpAtOnce(band, s);
        const auto h = measure::ImpulseResponse([&](double x) { return band.Process(x); }, 1 << 16);
        for (double f : {30.0, 100.0, 350.0, 1000.0, 2000.0, 4500.0, 9000.0, 15000.0, 21000.0})
        {
            const double reported = Reported(band, f);
            if (reported < -80.0) continue;
            EXPECT_NEAR(measure::DftDb(h, f, kFs), reported, 0.01) << "type " << s.type << " at " << f << " Hz";
        }
    }
}

TEST(FilterBand, DoubleRateFirstOrderLowPassMeasuresAsReportedBelowItsCutOff)
{
    // The section runs on the repeated input at 2 fs; the folded image stays small below the cut-off.
    for (int slope : {0, 2})
    {
        FilterBand band;
        SetUpAtOnce(band, {FilterBand::kFirstOrderLowPassDoubleRate, 4000, 0, 0, slope});
        const auto h = measure::ImpulseResponse([&](double x) { return band.Process(x); }, 1 << 14);
        for (double f : {50.0, 500.0, 2000.0, 4000.0})
            EXPECT_NEAR(measure::DftDb(h, f, kFs), Reported(band, f), 0.06 * (1 + slope)) << slope << " " << f;
        EXPECT_NEAR(Reported(band, 4000), (1 + slope) * measure::Db(std::sqrt(0.5)), 1e-9);
    }
}

TEST(FilterBand, CompositionsAreTheirSections)
{
    const double f = 1234.0;
    {
        // 1 + slope identical matched sections.
        FilterBand band;
        SetUpAtOnce(band, {FilterBand::kHighPass, 2000, 0, 0.7, 3});
        EXPECT_NEAR(Reported(band, f), 4.0 * SectionDb(kBiquadMatchedHighPass, 2000, 0, 0.7, f), 1e-9);
    }
    {
        // A bell or shelf ignores the slope; unknown types are a cookbook bell.
        FilterBand bell;
        SetUpAtOnce(bell, {FilterBand::kBell, 2000, 6, 1.0, 3, true});
        EXPECT_NEAR(Reported(bell, f), SectionDb(kBiquadMatchedPeaking, 2000, 6, 1.0, f), 1e-9);
        FilterBand cookbook;
        SetUpAtOnce(cookbook, {18, 2000, 6, 1.0, 2});
        EXPECT_NEAR(Reported(cookbook, f), SectionDb(kBiquadPeaking, 2000, 6, 1.0, f), 1e-9);
    }
    {
        // Shelf pair: a high shelf up and a low shelf down at one frequency.
        FilterBand band;
        SetUpAtOnce(band, {FilterBand::kShelfPair, 800, 5, 0.7, 0});
        EXPECT_NEAR(Reported(band, f),
                    SectionDb(kBiquadHighShelf, 800, 5, 0.7, f) + SectionDb(kBiquadLowShelf, 800, -5, 0.7, f), 1e-9);
    }
    {
        // Butterworth pass designs of order 2 slope + 2 are 3.01 dB down at the cut-off and fall 6 dB per octave and
        // order far from it; the shelf pair tilts by -g below and +g above.
        FilterBand low;
        SetUpAtOnce(low, {FilterBand::kButterworthLowPass, 200, 0, 0, 1}, 96000.0);
        EXPECT_NEAR(Reported(low, 200, 96000.0), measure::Db(std::sqrt(0.5)), 1e-9);
        EXPECT_NEAR(Reported(low, 800, 96000.0) - Reported(low, 1600, 96000.0), 4 * 6.0206, 0.05);
        FilterBand pair;
        SetUpAtOnce(pair, {FilterBand::kButterworthShelfPair, 1000, 6, 0, 0});
        EXPECT_NEAR(Reported(pair, 10), -6.0, 0.01);
        EXPECT_NEAR(Reported(pair, 23000), 6.0, 0.02);
        EXPECT_NEAR(Reported(pair, 1000), 0.0, 1e-9);
        // A magnitude under -144 dB is reported as -144 dB.
        FilterBand deep;
        SetUpAtOnce(deep, {FilterBand::kButterworthLowShelf, 1000, -160, 0, 0});
        EXPECT_EQ(Reported(deep, 0), -144.0);
    }
}

TEST(FilterBand, TiltMovesItsZeroPointByFourThirdsOfTheGainPerDecade)
{
    const struct
    {
        double frequency;
        double gainDb;
        double tiltDb;
    } rows[] = {{1000, 6, 0.0}, {100, 3, 4.0}, {10000, 3, -4.0}, {100, -6, -8.0}};
    for (const auto& row : rows)
    {
        FilterBand band;
        SetUpAtOnce(band, {FilterBand::kTilt, row.frequency, row.gainDb, 0, 0});
        EXPECT_NEAR(band.TiltDb(), row.tiltDb, 1e-12) << row.frequency;
        // The four shelves at their fixed frequencies plus the level offset.
        const double f = 2500.0;
        const double shelves = SectionDb(kBiquadHighShelf, 1000, row.gainDb, 0.36, f) +
                               SectionDb(kBiquadLowShelf, 1000, -row.gainDb, 0.36, f) +
                               SectionDb(kBiquadLowShelf, 33, -2 * row.gainDb, 0.38, f) +
                               SectionDb(kBiquadHighShelf, 10500, 0.8 * row.gainDb, 0.48, f);
        EXPECT_NEAR(Reported(band, f), shelves + row.tiltDb, 1e-9);
    }
}

TEST(FilterBand, FrequencyIsHeldInsideTheDesignRange)
{
    const struct
    {
        double requested;
        double stored;
    } rows[] = {{25000, 21829.5}, {5, 10}, {1000, 1000}};
    for (const auto& row : rows)
    {
        FilterBand band;
        band.Setup(FilterBand::kLowPass, row.requested, 0, 0.7, 0, 44100.0, false, false);
        EXPECT_DOUBLE_EQ(band.Frequency(), row.stored) << row.requested;
    }
}

TEST(FilterBand, BellAtTheHostRateFollowsTheOversampledBellNearNyquist)
{
    const double fs = 44100.0;
    const double top = 0.99 * fs / 2.0;
    const Settings s{FilterBand::kBell, 12000, 12, 1.0, 1};
    FilterBand corrected;
    SetUpAtOnce(corrected, s, fs);
    FilterBand plain;
    SetUpAtOnce(plain, {s.type, s.frequency, s.gainDb, s.q, s.slope, true}, fs);
    EXPECT_TRUE(corrected.CorrectionOn());
    EXPECT_FALSE(plain.CorrectionOn());
    // Oracle: the same bell designed at four times the rate, read at the same frequencies.
    const double reference = SectionDb(kBiquadMatchedPeaking, 12000, 12, 1.0, top, 4 * fs);
    const double plainError = std::abs(Reported(plain, top, fs) - reference);
    EXPECT_GT(plainError, 1.0);
    EXPECT_LT(std::abs(Reported(corrected, top, fs) - reference), plainError / 2.0);
    EXPECT_NEAR(Reported(corrected, 12000, fs), SectionDb(kBiquadMatchedPeaking, 12000, 12, 1.0, 12000, 4 * fs), 1.0);
    // Only bells are corrected.
    FilterBand shelf;
    SetUpAtOnce(shelf, {FilterBand::kHighShelf, 12000, 12, 1.0, 1}, fs);
    EXPECT_FALSE(shelf.CorrectionOn());
}

// A smoothed band is judged against the same band set up at once.
double Difference(FilterBand& smoothed, const Settings& s, double fs = kFs)
{
    FilterBand atOnce;
    SetUpAtOnce(atOnce, s, fs);
    double worst = 0.0;
    for (double f : {100.0, 1000.0, 5000.0, 10000.0, 15000.0, 20000.0})
        worst = std::max(worst, std::abs(Reported(smoothed, f, fs) - Reported(atOnce, f, fs)));
    return worst;
}

TEST(FilterBand, FirstSmoothedSetUpStartsAtItsTarget)
{
    // A high cut at 20 kHz must not start as a glide up from 0 Hz, which would dull the first second.
    const Settings s{FilterBand::kLowPass, 20000, 0, 0.7, 1};
    FilterBand band;
    band.Setup(s.type, s.frequency, s.gainDb, s.q, s.slope, kFs, false, true);
    EXPECT_FALSE(band.Gliding());
    EXPECT_LT(Difference(band, s), 1e-6);
    // 10 ms of a 10 kHz tone passes at the band's own gain there.
    const double gain = measure::SineGainDb([&](double x) { return band.Process(x); }, 10000, kFs, 48, 480);
    EXPECT_NEAR(gain, Reported(band, 10000), 0.05);
    // After a reset the next set-up lands at once again.
    band.Reset();
    const Settings moved{FilterBand::kLowPass, 5000, 0, 0.7, 1};
    band.Setup(moved.type, moved.frequency, moved.gainDb, moved.q, moved.slope, kFs, false, true);
    EXPECT_LT(Difference(band, moved), 1e-6);
}

TEST(FilterBand, LaterChangesGlideOnTheOnePolePathUntilSettled)
{
    FilterBand band;
    band.Setup(FilterBand::kBell, 1000, 6, 1.0, 1, kFs, true, true);
    band.Process(0.0);
    band.Setup(FilterBand::kBell, 2000, -6, 2.0, 1, kFs, true, true);
    EXPECT_TRUE(band.Gliding());
    // Pole a = exp(-2 pi / fs) for the one-second glide: after k steps the distance is a^k of the jump.
    const double a = std::exp(-2.0 * std::numbers::pi / kFs);
    for (int step = 1; step <= 4800; ++step)
    {
        ASSERT_NEAR(band.FrequencySmoother().state, 2000.0 - 1000.0 * std::pow(a, step), 1e-7) << step;
        band.Process(0.0);
    }
    // The frequency (1000 Hz jump, settle 0.1 Hz) needs the longest: ln(0.1 / 1000) / ln a steps; the gain (12 dB,
    // 0.01 dB) and Q (1, 0.01) settle before.
    const int settle = static_cast<int>(std::ceil(std::log(0.1 / 1000.0) / std::log(a)));
    int steps = 4801;
    while (band.Gliding() && steps < 10 * settle)
    {
        band.Process(0.0);
        ++steps;
    }
    EXPECT_NEAR(steps, settle, 2);
    // The last design is within the settle distances of the target.
    EXPECT_LT(Difference(band, {FilterBand::kBell, 2000, -6, 2.0, 1, true}), 0.01);
}

TEST(FilterBand, ChangingTypeOrSlopeClearsTheHistory)
{
    const Settings s{FilterBand::kLowPass, 3000, 0, 0.7, 1};
    FilterBand used;
    SetUpAtOnce(used, {FilterBand::kHighPass, 3000, 0, 0.7, 1});
    for (int n = 0; n < 100; ++n) used.Process(std::sin(0.3 * n));
    SetUpAtOnce(used, s);
    FilterBand fresh;
    SetUpAtOnce(fresh, s);
    for (int n = 0; n < 50; ++n) EXPECT_EQ(used.Process(n == 0 ? 1.0 : 0.0), fresh.Process(n == 0 ? 1.0 : 0.0)) << n;
    SetUpAtOnce(used, {FilterBand::kLowPass, 3000, 0, 0.7, 2});
    SetUpAtOnce(fresh, {FilterBand::kLowPass, 3000, 0, 0.7, 2});
    fresh.Reset();
    for (int n = 0; n < 50; ++n) EXPECT_EQ(used.Process(n == 0 ? 1.0 : 0.0), fresh.Process(n == 0 ? 1.0 : 0.0)) << n;
}

} // namespace
