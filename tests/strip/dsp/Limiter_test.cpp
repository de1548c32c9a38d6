// The look-ahead limiter: delay, ceiling, release and the program-dependent release table.
#include "strip/dsp/Limiter.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace
{
constexpr double kRate = 48000.0;

Limiter MakeLimiter(int factor, double gainDb, double ceilingDb, double releaseMs, bool autoRelease)
{
    Limiter limiter;
    limiter.SetRate(kRate * factor, Limiter::kLookAheadUnit, factor, factor);
    limiter.Setup(gainDb, ceilingDb, releaseMs, autoRelease, factor);
    return limiter;
}

double Db(double x)
{
    return 20.0 * std::log10(x);
}
} // namespace

TEST(Limiter, BelowTheCeilingIsAPureDelayOfTheReportedLengthFromTheFirstSample)
{
    for (int factor : {1, 2, 4})
    {
        Limiter limiter = MakeLimiter(factor, 0.0, 0.0, 100.0, false);
        const int delay = 128 * factor + 5;
        ASSERT_EQ(limiter.TotalDelay(), delay);
        std::mt19937 random(factor);
        std::uniform_real_distribution<double> noise(-0.5, 0.5);
        std::vector<double> input(4000);
        for (double& x : input) x = noise(random);
        for (size_t n = 0; n < input.size(); ++n)
        {
            limiter.ProcessSample(input[n], -input[n]);
            const double expected = n >= static_cast<size_t>(delay) ? input[n - delay] : 0.0;
            ASSERT_NEAR(limiter.OutL(), expected, 1e-12) << "factor " << factor << " sample " << n;
            ASSERT_NEAR(limiter.OutR(), -expected, 1e-12);
        }
    }
    // With 4x oversampling the strip reports (512 + 5) / 4 = 129 host samples.
    EXPECT_EQ(MakeLimiter(4, 0, 0, 100, false).TotalDelay() / 4, 129);
}

TEST(Limiter, AnImpulseMeetsAFullyLoweredGainAndTheFirstPeakIsHeldToo)
{
    Limiter limiter = MakeLimiter(1, 0.0, -6.0, 100.0, false);
    const double ceiling = std::pow(10.0, -6.0 / 20.0);
    double peak = 0.0;
    double gainAtPeak = 0.0;
    for (int n = 0; n < 2000; ++n)
    {
        limiter.ProcessSample(n == 10 ? 1.0 : 0.0, 0.0);
        if (std::fabs(limiter.OutL()) > peak)
        {
            peak = std::fabs(limiter.OutL());
            gainAtPeak = limiter.DisplayGainL();
        }
    }
    EXPECT_NEAR(Db(peak), -6.0, 0.05) << "a peak right after set-up is held as well";
    EXPECT_LT(peak, ceiling * 1.006);
    EXPECT_NEAR(gainAtPeak, 0.5, 0.02);
}

TEST(Limiter, FixedReleaseHalvesTheReductionEveryReleaseTime)
{
    const double releaseMs = 100.0;
    Limiter limiter = MakeLimiter(1, 0.0, -6.0, releaseMs, false);
    std::vector<double> reduction;
    for (int n = 0; n < 48000; ++n)
    {
        limiter.ProcessSample(n < 200 ? 1.0 : 0.0, 0.0);
        reduction.push_back(1.0 - limiter.DisplayGainL());
    }
    const int start = 2000; // long after the window and both averages have let the peak go
    const int halfLife = static_cast<int>(releaseMs * kRate / 1000.0);
    EXPECT_NEAR(reduction[start + halfLife] / reduction[start], 0.5, 0.005);
    EXPECT_NEAR(reduction[start + 2 * halfLife] / reduction[start], 0.25, 0.005);
}

TEST(Limiter, ProgramDependentReleaseFollowsItsTable)
{
    EXPECT_DOUBLE_EQ(LimiterDetector::ReleaseTimeForOvershoot(12.0), 5.7);
    EXPECT_NEAR(LimiterDetector::ReleaseTimeForOvershoot(12.5), (5.7 + 9.0) / 2, 1e-12);
    EXPECT_EQ(LimiterDetector::ReleaseTimeForOvershoot(-1.0), 0.01);
    EXPECT_EQ(LimiterDetector::ReleaseTimeForOvershoot(std::nan("")), 0.01) << "never an index";
    EXPECT_NEAR(LimiterDetector::ReleaseTimeForOvershoot(18.0), 30.0, 0.05) << "the formula continues the table";
    EXPECT_NEAR(LimiterDetector::ReleaseTimeForOvershoot(21.0), std::pow(1.57, 8.54), 1e-9);
}

TEST(Limiter, LoudNoiseStaysWithinAFractionOfADecibelOfTheCeiling)
{
    for (double releaseMs : {10.0, 50.0, 500.0})
    {
        Limiter limiter = MakeLimiter(1, 18.0, -1.0, releaseMs, false);
        std::mt19937 random(7);
        std::normal_distribution<double> noise(0.0, 0.3);
        double peak = 0.0;
        for (int n = 0; n < 96000; ++n)
        {
            limiter.ProcessSample(noise(random), noise(random));
            peak = std::max({peak, std::fabs(limiter.OutL()), std::fabs(limiter.OutR())});
        }
        EXPECT_LT(Db(peak), -1.0 + 0.05) << "release " << releaseMs << " ms";
        EXPECT_GT(Db(peak), -1.0 - 0.5);
    }
}

// With an all but instant release (a tail of a few hundredths of a sample) the reduction follows the window's
// maximum, and the two moving averages keep its area: a lone peak of twice the ceiling adds half a sample of reduction
// for each sample of the window (this one and the look-ahead before it), wherever it falls among the blocks. A NaN
// leaves nothing before it in the window. Blocks and frames give the same bits.
TEST(Limiter, ALonePeakIsHeldOverTheWholeWindowInBlocksOfAnySize)
{
    struct Case
    {
        int factor;
        int nanAfter; // samples from the peak to a NaN, 0 for none
        double area;
    };
    for (const Case& c : {Case{1, 0, 0.5 * 129}, Case{4, 0, 0.5 * 513}, Case{1, 10, 0.5 * 10}})
    {
        Limiter blocks = MakeLimiter(c.factor, 0.0, 0.0, 0.0, false);
        Limiter frames = MakeLimiter(c.factor, 0.0, 0.0, 0.0, false);
        const int spacing = 2000 * c.factor;
        const int peaks = 7;
        std::vector<double> input(static_cast<size_t>(spacing * peaks), 0.0);
        for (int k = 0; k < peaks; ++k)
        {
            // At a different place in the window each time.
            const int at = k * spacing + 37 * k * k;
            const int nan = at + c.nanAfter;
            input[static_cast<size_t>(at)] = 2.0;
            if (c.nanAfter > 0) input[static_cast<size_t>(nan)] = std::nan("");
        }
        const int n = static_cast<int>(input.size());
        std::vector<double> outL(input.size()), outR(input.size()), display(input.size()), peak(input.size()),
            gain(input.size());
        const int cuts[] = {1, 7, 64, 129, 300, 513, 2};
        for (int i = 0, k = 0; i < n; ++k)
        {
            const int length = std::min(cuts[k % 7], n - i);
            const auto at = static_cast<size_t>(i);
            blocks.ProcessBlock(&input[at], &input[at], false, &outL[at], &outR[at], &display[at], length,
                                {&peak[at], &gain[at]});
            i += length;
        }
        for (int k = 0; k < peaks; ++k)
        {
            double area = 0.0;
            for (int i = k * spacing; i < (k + 1) * spacing; ++i) area += 1.0 - display[static_cast<size_t>(i)];
            EXPECT_NEAR(area, c.area, 0.05) << "factor " << c.factor << " peak " << k;
        }
        for (int i = 0; i < n; ++i)
        {
            frames.ProcessSample(input[static_cast<size_t>(i)], input[static_cast<size_t>(i)]);
            const auto at = static_cast<size_t>(i);
            ASSERT_EQ(std::bit_cast<std::uint64_t>(frames.OutL()), std::bit_cast<std::uint64_t>(outL[at])) << i;
            ASSERT_EQ(std::bit_cast<std::uint64_t>(frames.OutR()), std::bit_cast<std::uint64_t>(outR[at])) << i;
            ASSERT_EQ(frames.DisplayGainL(), display[at]) << i;
        }
    }
}
