// The block cascade against single sections stepped frame by frame: the same bits and the same history, for every
// count a pass takes, passes split, sections that run twice, short blocks and the one-channel form.
#include "library/dsp/BiquadCascade.h"
#include "tests/framework/dsp/InstructionSets.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace
{

constexpr double kFs = 48000.0;

// Section k of a chain, different on each channel; those whose index is in twice run on the repeated input.
Biquad Section(int k, int channel, const std::vector<int>& twice)
{
    Biquad s;
    const bool repeated = std::find(twice.begin(), twice.end(), k) != twice.end();
    const double f = 40.0 * std::pow(1.7, k) + 13.0 * channel;
    if (repeated)
        s.Design(kBiquadFirstOrderLowPassDoubleRate, 9000.0 + 100.0 * channel, 0.0, 0.7, kFs);
    else
        s.Design(k % 3 == 2 ? kBiquadHighShelf : kBiquadPeaking, f, k % 2 == 0 ? 4.0 : -3.0, 0.6 + 0.1 * k, kFs);
    return s;
}

bool Same(double x, double y)
{
    return std::bit_cast<std::uint64_t>(x) == std::bit_cast<std::uint64_t>(y);
}

struct Case
{
    int count;
    int n;
    std::vector<int> twice;
};

// Blocks of n frames, three in a row so that history carries over; both false hands the kernel b equal to a.
void Check(const Case& c, bool both)
{
    SCOPED_TRACE(testing::Message() << c.count << " sections, " << c.n << " frames, both " << both);
    std::vector<Biquad> left, right;
    for (int k = 0; k < c.count; ++k)
    {
        left.push_back(Section(k, 0, c.twice));
        right.push_back(Section(k, 1, c.twice));
    }
    std::vector<Biquad> refLeft = left, refRight = right;
    std::mt19937 random(7);
    std::uniform_real_distribution<double> noise(-1.0, 1.0);
    for (int block = 0; block < 3; ++block)
    {
        std::vector<double> a(static_cast<std::size_t>(c.n)), b(static_cast<std::size_t>(c.n));
        for (int i = 0; i < c.n; ++i) a[i] = noise(random), b[i] = noise(random);
        std::vector<double> wantA = a, wantB = b;
        for (int i = 0; i < c.n; ++i)
        {
            for (int k = 0; k < c.count; ++k)
            {
                wantA[i] = refLeft[k].ProcessStage(wantA[i]);
                if (both) wantB[i] = refRight[k].ProcessStage(wantB[i]);
            }
        }
        std::vector<BiquadPair> pairs(static_cast<std::size_t>(c.count));
        for (int k = 0; k < c.count; ++k) pairs[k].Load(left[k], both ? right[k] : left[k]);
        RunBiquadCascade(pairs.data(), c.count, a.data(), both ? b.data() : a.data(), c.n);
        for (int k = 0; k < c.count; ++k) pairs[k].Store(left[k], both ? &right[k] : nullptr);
        for (int i = 0; i < c.n; ++i)
        {
            ASSERT_TRUE(Same(a[i], wantA[i])) << "block " << block << ", frame " << i << " of the first channel";
            ASSERT_TRUE(!both || Same(b[i], wantB[i])) << "block " << block << ", frame " << i << " of the second";
        }
        for (int k = 0; k < c.count; ++k)
        {
            for (auto [got, want] : {std::pair{&left[k], &refLeft[k]}, std::pair{&right[k], &refRight[k]}})
            {
                if (!both && got == &right[k]) continue;
                ASSERT_TRUE(Same(got->x1, want->x1) && Same(got->x2, want->x2) && Same(got->y1, want->y1) &&
                            Same(got->y2, want->y2))
                    << "history of section " << k << " after block " << block;
            }
        }
    }
}

TEST(BiquadCascade, GivesWhatSingleSectionsGiveOnEveryInstructionSet)
{
    std::vector<Case> cases;
    for (int count = 1; count <= 23; ++count) cases.push_back({count, 300, {}});
    for (int count : {2, 7, 10, 11}) cases.push_back({count, 300, {count - 1}}); // twice last
    cases.push_back({3, 300, {0}});                                              // twice first
    cases.push_back({10, 300, {8}});                                             // twice then one more
    cases.push_back({14, 300, {3, 13}});                                         // in both passes
    for (int n : {0, 1, 4, 5, 6})
    {
        cases.push_back({5, n, {}});
        cases.push_back({6, n, {5}});
    }
    forEachInstructionSet(
        [&]
        {
            for (const Case& c : cases)
                for (bool both : {true, false}) Check(c, both);
        });
}

} // namespace
