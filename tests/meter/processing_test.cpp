// The meter's audio road: what reaches the outputs, and what the meters see.
#include "MeterFixture.h"

#include <gtest/gtest.h>

using namespace meter;

namespace
{

constexpr size_t kSecond = 48000;

TEST(MeterProcessing, UnityPreGainPassesLeftRightBitForBitInEveryModeAndLayout)
{
    MeterFixture f;
    const Stereo input = Noise(4 * MeterFixture::kBlock, 0.25);
    for (int layout : {0, 1})
        for (int mode = 0; mode < kNumMeterModes; ++mode)
        {
            f.Set(kGuiLayout, layout);
            f.Set(kMeterMode, mode);
            Stereo io = input;
            f.Play(io);
            EXPECT_EQ(io.left, input.left) << "layout " << layout << " mode " << mode;
            EXPECT_EQ(io.right, input.right) << "layout " << layout << " mode " << mode;
        }
}

TEST(MeterProcessing, PreGainScalesEachSideAsTheLayoutAndModeSay)
{
    struct Case
    {
        int layout, processingMode, processingMode1;
        double left, right;             // pre-gains in dB
        double expectLeft, expectRight; // gain factors seen on the outputs for a left-only / right-only input
    };
    const double g6 = std::pow(10.0, 6.0 / 20.0), g3 = std::pow(10.0, -3.0 / 20.0);
    const Case cases[] = {
        {1, 0, 0, 6, -3, g6, g3},  // dual: each side its own gain
        {0, 0, 0, 6, -3, g6, g6},  // single "Stereo": the left gain on both
        {0, 1, 0, 6, -3, g6, 1.0}, // single "Left"
        {0, 2, 0, 6, -3, 1.0, g6}, // single "Right"
    };
    for (const Case& c : cases)
    {
        MeterFixture f;
        f.Set(kGainLink, 0);
        f.Set(kGuiLayout, c.layout);
        f.Set(kProcessingMode, c.processingMode);
        f.Set(kPreGainLeft, c.left);
        f.Set(kPreGainRight, c.right);
        Stereo io(MeterFixture::kBlock);
        std::fill(io.left.begin(), io.left.end(), 0.5);
        std::fill(io.right.begin(), io.right.end(), 0.25);
        f.Play(io);
        EXPECT_NEAR(io.left[10], 0.5 * c.expectLeft, 1e-12) << c.layout << "/" << c.processingMode;
        EXPECT_NEAR(io.right[10], 0.25 * c.expectRight, 1e-12) << c.layout << "/" << c.processingMode;
    }
}

TEST(MeterProcessing, MidSideAtUnityGainRebuildsLeftAndRight)
{
    MeterFixture f;
    f.Set(kProcessingMode1, 1);
    const Stereo input = Noise(2 * MeterFixture::kBlock, 0.5);
    Stereo io = input;
    f.Play(io);
    for (size_t i = 0; i < io.Size(); ++i)
    {
        EXPECT_NEAR(io.left[i], input.left[i], 1e-15);
        EXPECT_NEAR(io.right[i], input.right[i], 1e-15);
    }
}

TEST(MeterProcessing, ChannelCountsDecideWhatIsReadAndWritten)
{
    const double untouched = 7.0;
    {
        // One input, two outputs: the input on the first output, the second left alone.
        MeterFixture f(1, 2);
        Stereo io(MeterFixture::kBlock);
        std::fill(io.left.begin(), io.left.end(), 0.3);
        f.Play(io, untouched);
        EXPECT_DOUBLE_EQ(io.left[0], 0.3);
        EXPECT_DOUBLE_EQ(io.right[0], untouched);
    }
    {
        // Two inputs, one output: the mono sum.
        MeterFixture f(2, 1);
        Stereo io(MeterFixture::kBlock);
        std::fill(io.left.begin(), io.left.end(), 0.3);
        std::fill(io.right.begin(), io.right.end(), 0.1);
        f.Play(io, untouched);
        EXPECT_DOUBLE_EQ(io.left[0], 0.2);
        EXPECT_DOUBLE_EQ(io.right[0], untouched);
    }
    {
        // Nothing connected: nothing written, no display tick.
        MeterFixture f(0, 2);
        Stereo io = Noise(kSecond, 0.5);
        f.Play(io, untouched);
        EXPECT_DOUBLE_EQ(io.left[0], untouched);
        EXPECT_FALSE(f.plug->TakeDisplayTick());
    }
}

TEST(MeterProcessing, DisplayTicksEveryFrameWithSignalAndEveryTenthSecondInSilence)
{
    MeterFixture f;
    EXPECT_EQ(f.plug->SignalPath().TickPeriod(), 400);
    EXPECT_EQ(f.plug->SignalPath().SilentTickPeriod(), 4800);

    Stereo quiet(4800 - 512);
    f.Play(quiet);
    EXPECT_FALSE(f.plug->TakeDisplayTick());
    EXPECT_TRUE(f.plug->SignalPath().Silent());
    Stereo more(512);
    f.Play(more);
    EXPECT_TRUE(f.plug->TakeDisplayTick());

    Stereo loud = Noise(512, 0.1);
    f.Play(loud); // 512 samples of signal pass one 400-sample frame
    EXPECT_TRUE(f.plug->TakeDisplayTick());
}

TEST(MeterProcessing, SingleLayoutRightModeMeasuresTheRightSideWhenTheLeftIsSilent)
{
    MeterFixture f;
    f.Set(kGuiLayout, 0);
    f.Set(kMeterMode, static_cast<int>(MeterMode::Peak));
    f.Set(kProcessingMode, 2);
    Stereo io(kSecond / 10);
    std::fill(io.right.begin(), io.right.end(), 0.5);
    f.Play(io);
    EXPECT_DOUBLE_EQ(f.plug->SignalPath().Channel(0).Reading(), 0.5);
}

TEST(MeterProcessing, RmsPlus3ReadsThreeDecibelsAboveRms)
{
    auto readDb = [](MeterMode mode)
    {
        MeterFixture f;
        f.Set(kMeterMode, static_cast<int>(mode));
        Stereo io(kSecond);
        io.left = Sine(kSecond, 1.0, 1000.0);
        io.right = io.left;
        f.Play(io);
        return 20.0 * std::log10(f.plug->SignalPath().Channel(0).Reading());
    };
    // A full-scale sine has an RMS of 1/√2: -3.01 dB; "RMS+3dB" adds exactly 3 dB.
    const double rms = readDb(MeterMode::Rms);
    EXPECT_NEAR(rms, -3.0103, 0.001);
    EXPECT_NEAR(readDb(MeterMode::RmsPlus3) - rms, 3.0, 1e-9);
}

TEST(MeterProcessing, OverloadLampsFollowTheReferenceOrTheSampleLevel)
{
    // VU at -18: a full-scale tone is 18 dB over the reference; in "Digital peak" at +0 dB it is not over.
    MeterFixture f;
    Stereo io(kSecond / 2);
    io.left = Sine(io.Size(), 1.0, 1000.0);
    io.right = Sine(io.Size(), 0.01, 1000.0);
    f.Play(io);
    EXPECT_DOUBLE_EQ(f.plug->SignalPath().Led(0).Output(), 1.0);
    EXPECT_DOUBLE_EQ(f.plug->SignalPath().Led(1).Output(), 0.0);

    f.Set(kOlLedMode, 1);
    f.Set(kOlLedLevel, -6.0);
    Stereo later(3 * kSecond); // the lamp falls 20 dB every 0.3 s after its hold, to 0 below 1e-8
    later.left = Sine(later.Size(), 0.25, 1000.0);
    later.right = Sine(later.Size(), 0.75, 1000.0);
    f.Play(later);
    EXPECT_DOUBLE_EQ(f.plug->SignalPath().Led(0).Output(), 0.0);
    EXPECT_DOUBLE_EQ(f.plug->SignalPath().Led(1).Output(), 1.0);
}

TEST(MeterProcessing, ResetWithTheSameRateKeepsTheMetersAndANewRateRestartsThem)
{
    MeterFixture f;
    Stereo io = Noise(kSecond / 4, 0.5);
    f.Play(io);
    const double before = f.plug->SignalPath().Channel(0).Maximum();
    ASSERT_GT(before, 0.0);
    f.plug->OnReset();
    EXPECT_EQ(f.plug->SignalPath().Channel(0).Maximum(), before);
    f.plug->SetSampleRate(96000.0);
    f.plug->OnReset();
    EXPECT_EQ(f.plug->SignalPath().Channel(0).Maximum(), 0.0);
    EXPECT_EQ(f.plug->SignalPath().TickPeriod(), 800);
}

} // namespace
