// The strip's process-wide random source: range, spread, seeding and independence from std::rand.
#include "strip/dsp/StripRandom.h"

#include <array>
#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

namespace
{

// 64 equal bins over 0..32767: the chi-square statistic of a uniform source has mean 63 and standard deviation
// about 11.2; 120 lies five deviations out. Every value of the range must also be reachable at its ends.
TEST(StripRandom, DrawsSpreadEvenlyOverTheWholeRange)
{
    constexpr int kBins = 64;
    constexpr int kDraws = kBins * 4096;
    constexpr double kChiSquareLimit = 120.0;
    StripRandom::Seed(12345);
    std::array<int, kBins> bins{};
    int lowest = StripRandom::kMax;
    int highest = 0;
    for (int d = 0; d < kDraws; ++d)
    {
        const int value = StripRandom::Next();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, StripRandom::kMax);
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
        ++bins[static_cast<std::size_t>(value * kBins / (StripRandom::kMax + 1))];
    }
    const double expected = static_cast<double>(kDraws) / kBins;
    double chiSquare = 0.0;
    for (const int count : bins) chiSquare += (count - expected) * (count - expected) / expected;
    EXPECT_LT(chiSquare, kChiSquareLimit);
    EXPECT_LT(lowest, 16);
    EXPECT_GT(highest, StripRandom::kMax - 16);
}

TEST(StripRandom, SeedRestartsTheSequence)
{
    const auto draw = [](std::uint64_t seed)
    {
        StripRandom::Seed(seed);
        std::vector<int> values(32);
        for (int& value : values) value = StripRandom::Next();
        return values;
    };
    EXPECT_EQ(draw(42), draw(42));
    EXPECT_NE(draw(42), draw(43));
}

// Drawing and seeding leave the host's std::rand sequence exactly where it was.
TEST(StripRandom, LeavesTheHostsRandAlone)
{
    std::srand(5);
    const int first = std::rand();
    const int second = std::rand();
    std::srand(5);
    EXPECT_EQ(std::rand(), first);
    StripRandom::Seed(99);
    for (int d = 0; d < 1000; ++d) StripRandom::Next();
    EXPECT_EQ(std::rand(), second);
}

} // namespace
