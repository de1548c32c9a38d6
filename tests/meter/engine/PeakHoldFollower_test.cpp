#include "meter/engine/PeakHoldFollower.h"

#include <gtest/gtest.h>

namespace
{

constexpr double kRate = 48000.0;

TEST(PeakHoldFollower, HoldsAPeakThenReleasesTwentyDbPerReleaseTime)
{
    PeakHoldFollower follower;
    follower.Setup(0.0, 0.3, 0.3, kRate);
    EXPECT_DOUBLE_EQ(follower.Process(1.0), 1.0);
    const int hold = static_cast<int>(0.3 * kRate);
    for (int i = 0; i < hold; ++i) ASSERT_DOUBLE_EQ(follower.Process(0.0), 1.0) << "sample " << i;
    EXPECT_EQ(follower.GetState(), PeakHoldFollower::State::Holding);

    double out = 0.0;
    for (int i = 0; i < hold; ++i) out = follower.Process(0.0);
    EXPECT_EQ(follower.GetState(), PeakHoldFollower::State::Releasing);
    EXPECT_NEAR(out, 0.1, 1e-12);

    // Below 1e-8 (eight release times) the value snaps to exactly 0.
    for (int i = 0; i < 6 * hold; ++i) out = follower.Process(0.0);
    EXPECT_NEAR(out, 1e-7, 1e-15);
    for (int i = 0; i < 2 * hold; ++i) out = follower.Process(0.0);
    EXPECT_EQ(out, 0.0);
    EXPECT_DOUBLE_EQ(follower.Maximum(), 1.0);
}

TEST(PeakHoldFollower, AttackGlidesTowardAHigherInput)
{
    PeakHoldFollower follower;
    follower.Setup(0.01, 0.0, 0.3, kRate);
    double out = 0.0;
    for (int i = 0; i < static_cast<int>(0.01 * kRate); ++i) out = follower.Process(1.0);
    EXPECT_NEAR(out, 0.9, 1e-9); // a tenth of the distance left after one attack time
}

TEST(PeakHoldFollower, InvertedHoldsTheReductionBelowUnity)
{
    struct Case
    {
        double input, output;
    };
    for (const Case c : {Case{1.0, 1.0}, Case{0.5, 0.5}, Case{3.0, 1.0}, Case{-0.25, 0.25}})
    {
        PeakHoldFollower follower;
        follower.Setup(0.0, 0.1, 0.1, kRate);
        follower.SetInverted(true);
        EXPECT_DOUBLE_EQ(follower.Process(c.input), c.output) << "input " << c.input;
        EXPECT_DOUBLE_EQ(follower.Maximum(), 1.0 - c.output);
    }

    PeakHoldFollower follower;
    follower.Setup(0.0, 0.1, 0.1, kRate);
    follower.SetInverted(true);
    follower.Process(0.5);
    double out = 0.0;
    for (int i = 0; i < static_cast<int>(0.1 * kRate); ++i) out = follower.Process(1.0);
    EXPECT_DOUBLE_EQ(out, 0.5); // held
    for (int i = 0; i < static_cast<int>(0.1 * kRate); ++i) out = follower.Process(1.0);
    EXPECT_NEAR(out, 0.95, 1e-9); // released a decade of the way back toward 1
}

TEST(PeakHoldFollower, ZerosKeepAFreshFollowerIdle)
{
    PeakHoldFollower follower;
    follower.Setup(0.0, 0.1, 0.1, kRate);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(follower.Process(0.0), 0.0);
    EXPECT_EQ(follower.GetState(), PeakHoldFollower::State::Idle);
}

} // namespace
