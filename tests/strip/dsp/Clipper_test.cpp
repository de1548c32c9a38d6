// The output clipper against its closed form.
#include "strip/dsp/Clipper.h"

#include <cmath>
#include <gtest/gtest.h>

TEST(Clipper, CeilingAndKneeFollowTheSixDecibelDoubling)
{
    Clipper clipper;
    clipper.Setup(0.0, -6.0, 0.0);
    EXPECT_DOUBLE_EQ(clipper.CeilingLin(), 0.5) << "2^(-6/6), not 10^(-6/20)";
    clipper.Setup(0.0, 0.0, 0.0);
    EXPECT_NEAR(clipper.KneeLin(), std::pow(2.0, -0.01 / 6.0), 1e-15);
    // The tolerance also tells the two decibel readings apart: 10^(-0.01/20) is about 0.998849,
    // more than 3e-6 away.
    EXPECT_NEAR(clipper.KneeLin(), 0.998846, 1e-6);
}

TEST(Clipper, PassesBelowTheKneeAndStaysUnderTheCeilingAbove)
{
    Clipper clipper;
    clipper.Setup(0.0, 0.0, 0.0);
    EXPECT_EQ(clipper.Clip(0.5), 0.5);
    EXPECT_EQ(clipper.GainRatio(), 1.0);
    EXPECT_EQ(clipper.Clip(0.0), 0.0);
    EXPECT_EQ(clipper.GainRatio(), 1.0);

    const double knee = clipper.KneeLin();
    const double range = 1.0 - knee;
    for (double x : {1.0, 2.0, -2.0, 10.0, -1e6})
    {
        const double y = clipper.Clip(x);
        // Above the knee the overshoot is divided by the range, bent by tanh and scaled back,
        // which keeps the slope at 1 where the curve leaves the straight part. An input of 1.0
        // lies one range above the knee: 0.998845 + tanh(1) * 0.001155 gives about 0.999725.
        const double expected = std::copysign(std::tanh((std::fabs(x) - knee) / range) * range + knee, x);
        EXPECT_NEAR(y, expected, 1e-15) << x;
        EXPECT_LE(std::fabs(y), 1.0) << x;
        EXPECT_GT(std::fabs(y), knee) << x;
        EXPECT_NEAR(clipper.GainRatio(), y / x, 1e-15);
    }
    // tanh saturates to 1 in double precision well before an input of 2, so the ceiling itself is reached.
    EXPECT_EQ(clipper.Clip(2.0), 1.0);
    EXPECT_LT(clipper.Clip(knee + 0.1 * range), knee + 0.1 * range);
}

TEST(OutputClipper, OffPassesButReportsAndMonoCarriesLeftOnBoth)
{
    OutputClipper clipper;
    clipper.Setup(-6.0);
    double left = 0.9;
    double right = 0.1;
    // The ratio follows the channel that is over: 0.9 against a ceiling of 0.5 gives about 0.56,
    // while 0.1 alone would give 1.
    const double ratio = clipper.ProcessSample(left, right, true, false);
    EXPECT_EQ(left, 0.9);
    EXPECT_EQ(right, 0.1);
    EXPECT_LT(ratio, 0.6) << "off still tells how much it would take";

    left = 0.9;
    right = 0.0;
    clipper.ProcessSample(left, right, false, true);
    EXPECT_LE(left, 0.5);
    EXPECT_GT(left, 0.49);
    // A copy does the clipping, so the check leaves the tested object's state as it was.
    EXPECT_NEAR(right, Clipper(clipper.Right()).Clip(left), 1e-15) << "mono clips the left result again";
}
