// Smart silence: what counts as silent, waiting for the tail to leave the strip, the fade, and the readings.
#include "StripRig.h"

#include <gtest/gtest.h>

namespace
{

TEST(SmartSilence, ThresholdsOfTheModes)
{
    EXPECT_EQ(SmartSilence::Threshold(1, 0.0), -183.0);
    EXPECT_EQ(SmartSilence::Threshold(2, 0.0), -135.0);
    EXPECT_EQ(SmartSilence::Threshold(3, 0.0), -87.0);
    EXPECT_EQ(SmartSilence::Threshold(4, -60.0), -60.0);
    EXPECT_EQ(SmartSilence::Threshold(9, 0.0), -183.0);
}

// Every frame counts: a full-scale sample on an odd frame keeps the block alive; a custom threshold is inclusive.
TEST(SmartSilence, EveryFrameIsMeasured)
{
    struct Case
    {
        int mode;
        double custom;
        double level;
        std::size_t frame;
        bool silent;
    };
    const Case cases[] = {
        {1, 0.0, 1.0, 1, false},
        {1, 0.0, std::pow(10.0, -184.0 / 20.0), 3, true},
        {1, 0.0, std::pow(10.0, -182.0 / 20.0), 5, false},
        {4, -60.0, 0.001, 7, true},
        {4, -60.0, std::pow(10.0, -59.9 / 20.0), 9, false},
        {4, -180.0, 0.0, 0, true},
    };
    for (const Case& c : cases)
    {
        StripRig rig;
        rig.settings.smartSilence = c.mode;
        rig.settings.sspCustomThreshold = c.custom;
        rig.Reset();
        Stereo in(512);
        in.left[c.frame] = c.level;
        const Stereo out = rig.Run(in);
        EXPECT_EQ(rig.dsp->Silent(), c.silent) << c.mode << " " << c.level;
        EXPECT_EQ(out.left[c.frame], c.silent ? 0.0 : c.level) << c.mode << " " << c.level;
        EXPECT_NEAR(rig.dsp->InputLevelDb(), c.level > 0.0 ? 20.0 * std::log10(c.level) : -180.0, 1e-9);
    }
}

// The end of a tone still comes out of a limiter and the resamplers after the input fell silent: the output with
// smart silence is the output without it until the strip goes silent, and silence only follows once nothing is left.
TEST(SmartSilence, WaitsForTheTailToLeaveTheStrip)
{
    for (int os : {0, 2})
    {
        StripRig plain;
        plain.settings.osIndex = os;
        plain.settings.limit[0].header.onOff = 1;
        StripRig smart;
        smart.settings = plain.settings;
        smart.settings.smartSilence = 1;
        plain.Reset();
        const int latency = smart.Reset();
        Stereo in = Sine(24000 + 8 * 512, 1000.0, 48000.0, 0.5);
        std::fill(in.left.begin() + 24000, in.left.end(), 0.0);
        std::fill(in.right.begin() + 24000, in.right.end(), 0.0);
        const Stereo reference = plain.Run(in);
        const Stereo out = smart.Run(in);
        for (std::size_t i = 0; i < in.size(); ++i)
        {
            if (out.left[i] == 0.0 && reference.left[i] != 0.0)
                ASSERT_LT(std::fabs(reference.left[i]), 1e-9) << "frame " << i << ", latency " << latency;
            else
                ASSERT_DOUBLE_EQ(out.left[i], reference.left[i]) << i;
        }
        EXPECT_TRUE(smart.dsp->Silent());
        EXPECT_EQ(out.left.back(), 0.0);
    }
}

// Short blocks fade out over the first silent block, whose meters come to rest; the next block is silence.
TEST(SmartSilence, ShortBlocksFadeOut)
{
    StripRig rig;
    rig.rate = 44100.0;
    rig.settings.smartSilence = 1;
    rig.settings.meterMode = 0;
    rig.Reset();
    rig.Run(Sine(4410, 1000.0, 44100.0, 0.5), {64});
    EXPECT_GT(rig.dsp->Meter(0).Current(), 0.4);
    const Stereo silence(64);
    rig.Run(silence, {64});
    EXPECT_FALSE(rig.dsp->Silent());
    EXPECT_EQ(rig.dsp->Meter(0).Current(), 0.0);
    rig.Run(silence, {64});
    EXPECT_TRUE(rig.dsp->Silent());
}

} // namespace
