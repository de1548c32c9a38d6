// The channel strip's build of the meter: stepped window readings and the trailing follower.
#include "meter/engine/MeterChannel.h"
#include "tests/meter/engine/Signals.h"

#include <array>
#include <gtest/gtest.h>
#include <vector>

namespace
{

using Selection = MeterChannel::Selection;
using Type = MeterChannel::Type;
constexpr double kRate = 48000.0;

MeterChannel StripChannel(Type type, double window, double offsetDb = 0.0)
{
    MeterChannel channel(MeterChannel::Variant::Strip);
    channel.Setup(window, 0.0, 0.0, 0.0, offsetDb, kRate, type, 0.0);
    channel.Follower().Setup(0.0, 2.0, 0.1, kRate);
    return channel;
}

TEST(MeterChannelStrip, LoudnessMovesInHundredMillisecondSteps)
{
    MeterChannel channel = StripChannel(Type::LoudnessShortTerm, 3.0);
    const std::vector<double> readings = test::Feed(channel, test::Sine(997.0, 3.5, kRate), {});
    std::vector<std::size_t> changes;
    for (std::size_t i = 1; i < readings.size(); ++i)
        if (readings[i] != readings[i - 1]) changes.push_back(i);
    ASSERT_GE(changes.size(), 30u);
    // A step is 100 ms plus the sample on which the counter passes it.
    for (std::size_t k = 1; k < changes.size(); ++k) ASSERT_EQ(changes[k] - changes[k - 1], 4801u) << "step " << k;
    EXPECT_NEAR(test::Db(readings.back()), -3.01, 0.01);

    // The meter build reads the same window every sample.
    MeterChannel meter;
    meter.Setup(3.0, 0.0, 0.0, 0.0, 0.0, kRate, Type::LoudnessShortTerm, 0.0);
    const std::vector<double> smooth = test::Feed(meter, test::Sine(997.0, 0.01, kRate), {});
    EXPECT_NE(smooth[100], smooth[101]);
}

TEST(MeterChannelStrip, TrailingFollowerHoldsTheOffsetReading)
{
    // With -3 dB the follower is fed 10^(3/20) × the reading, holds it 2 s, then releases at 20 dB per 0.1 s.
    MeterChannel rms = StripChannel(Type::Rms, 0.6, -3.0);
    const std::vector<double> sine = test::Sine(1000.0, 1.0, kRate, 0.5);
    test::Feed(rms, sine, sine);
    EXPECT_NEAR(rms.Follower().Output(), 0.5 / std::sqrt(2.0) * 1.4125375446227544, 1e-6);

    MeterChannel peak = StripChannel(Type::Peak, 0.0, -3.0);
    peak.Process(0.25, 0.0, Selection::First);
    const double held = test::Db(0.25) + 3.0;
    EXPECT_NEAR(peak.ValueDb(), held, 1e-9);
    test::Feed(peak, test::Silence(2.0, kRate), {});
    EXPECT_NEAR(peak.ValueDb(), held, 1e-9);
    test::Feed(peak, test::Silence(0.1, kRate), {});
    EXPECT_NEAR(peak.ValueDb(), held - 20.0, 0.01);
}

TEST(MeterChannelStrip, SoftResetKeepsTheMaximumAndRestsTheFollower)
{
    MeterChannel channel = StripChannel(Type::Peak, 0.0);
    channel.Process(0.8, 0.0, Selection::First);
    channel.SoftReset();
    EXPECT_EQ(channel.Current(), 0.0);
    EXPECT_DOUBLE_EQ(channel.Maximum(), 0.8);
    EXPECT_EQ(channel.Follower().Value(), 0.0);
    EXPECT_EQ(channel.ValueDb(), -std::numeric_limits<double>::infinity());

    channel.Process(0.5, 0.0, Selection::First);
    channel.Reset();
    EXPECT_EQ(channel.Maximum(), 0.0);
    EXPECT_DOUBLE_EQ(channel.Follower().Value(), 0.5); // a full reset leaves the follower to its owner
}

TEST(MeterChannelStrip, HasNoDelay)
{
    MeterChannel channel(MeterChannel::Variant::Strip);
    channel.Setup(0.0, 0.0, 0.0, 0.0, 0.0, kRate, Type::Peak, 500.0);
    EXPECT_EQ(channel.DelaySamples(), 0);
}

// A block of pairs reads, holds and follows exactly as the same pairs one by one, for every measure and selection.
TEST(MeterChannelStrip, BlockMatchesSampleSteps)
{
    const std::vector<double> x = test::Sine(997.0, 0.2, kRate);
    std::vector<double> y(x.size());
    for (std::size_t i = 0; i < y.size(); ++i) y[i] = 0.5 * x[(i * 7) % x.size()];
    for (const Type type : {Type::Vu, Type::Rms, Type::Peak, Type::LoudnessMomentary})
        for (const Selection selection : {Selection::Both, Selection::First, Selection::Second})
        {
            MeterChannel stepped = StripChannel(type, 0.3);
            MeterChannel blocked = StripChannel(type, 0.3);
            constexpr int kBlock = 333;
            for (std::size_t start = 0; start + kBlock <= x.size(); start += kBlock)
            {
                for (int i = 0; i < kBlock; ++i) stepped.Process(x[start + i], y[start + i], selection);
                blocked.ProcessBlock(x.data() + start, y.data() + start, kBlock, selection);
                ASSERT_EQ(blocked.Current(), stepped.Current()) << static_cast<int>(type) << " at " << start;
                ASSERT_EQ(blocked.Maximum(), stepped.Maximum());
                ASSERT_EQ(blocked.Follower().Output(), stepped.Follower().Output());
            }
            EXPECT_GT(stepped.Current(), 0.0);
        }
}

// Several meters measured as one set read exactly as each one stepped alone, whatever their count and selections.
TEST(MeterChannelStrip, SetOfBlocksMatchesSampleSteps)
{
    const std::vector<double> x = test::Sine(997.0, 0.1, kRate);
    std::vector<double> y(x.size());
    for (std::size_t i = 0; i < y.size(); ++i) y[i] = 0.7 * x[(i * 5) % x.size()];
    const std::array<Selection, 4> selections = {Selection::First, Selection::Second, Selection::Both,
                                                 Selection::First};
    for (int count = 1; count <= 4; ++count)
    {
        std::vector<MeterChannel> stepped;
        std::vector<MeterChannel> blocked;
        for (int k = 0; k < count; ++k)
        {
            // The last one of three or four measures peaks, which steps sample by sample inside the set.
            const Type type = k == 3 ? Type::Peak : Type::Vu;
            stepped.push_back(StripChannel(type, 0.3, -2.0 * k));
            blocked.push_back(StripChannel(type, 0.3, -2.0 * k));
        }
        std::vector<MeterChannel::BlockJob> jobs;
        jobs.reserve(static_cast<std::size_t>(count));
        for (int k = 0; k < count; ++k)
            jobs.push_back(
                {&blocked[static_cast<unsigned>(k)], x.data(), y.data(), selections[static_cast<unsigned>(k)]});
        MeterChannel::ProcessBlocks(jobs.data(), count, static_cast<int>(x.size()));
        for (int k = 0; k < count; ++k)
        {
            for (std::size_t i = 0; i < x.size(); ++i)
                stepped[static_cast<unsigned>(k)].Process(x[i], y[i], selections[static_cast<unsigned>(k)]);
            EXPECT_EQ(blocked[static_cast<unsigned>(k)].Current(), stepped[static_cast<unsigned>(k)].Current())
                << count << " meters, meter " << k;
            EXPECT_EQ(blocked[static_cast<unsigned>(k)].Maximum(), stepped[static_cast<unsigned>(k)].Maximum());
            EXPECT_EQ(blocked[static_cast<unsigned>(k)].Follower().Output(),
                      stepped[static_cast<unsigned>(k)].Follower().Output());
        }
    }
}

} // namespace
