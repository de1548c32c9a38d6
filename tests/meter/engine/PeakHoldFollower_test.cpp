/*
 * Feeds signals to PeakHoldFollower and checks its level, phase and maximum, first against figures
 * worked out by hand, then against a plain model. The hand-worked cases use times that are whole
 * sample counts at 48000 Hz, so one attack or release time leaves a tenth of the distance to the
 * input. The last test runs ReferenceFollower over a mixed signal, stores its results, and
 * compares followers fed the same samples singly, in blocks, with a stride and side by side.
 * Followers keep state between calls, so each case builds new ones.
 */
#include "meter/engine/PeakHoldFollower.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace
{

constexpr double kRate = 48000.0;

TEST(PeakHoldFollower, HoldsAPeakThenReleasesTwentyDbPerReleaseTime)
{
    PeakHoldFollower follower;
    follower.Setup(0.0, 0.3, 0.3, kRate);
    EXPECT_DOUBLE_EQ(follower.Process(1.0), 1.0);
    // 0.3 s is 14400 samples, for the hold and for one release time alike. The peak itself is not
    // counted: 14400 zeros after it still read 1.0, and the next zero takes the first release
    // step, so the second loop makes exactly 14400 steps down to 0.1.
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
    // The six release times before this took 0.1 to 1e-7. Two more would give 1e-9, under the
    // floor, so the result is compared with 0.0 exactly. The maximum does not decay with the
    // value.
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
    // Inverted, the follower tracks the reduction 1 - min(|x|, 1) and returns 1 minus that. Input
    // -0.25 is a reduction of 0.75 and reads 0.25; input 3.0 is clipped to 1, a reduction of 0,
    // and reads 1.0. Maximum records the reduction, not the output.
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

// The follower's rule written out plainly, one phase to a branch: the block and strided loops must match it bit for
// bit.
struct ReferenceFollower
{
    double attack, release;
    int holdLength;
    bool inverted;
    double value = 0.0, maximum = 0.0;
    int counter = 0;
    int phase = 0; // 0 idle, 1 holding, 2 releasing

    double Process(double x)
    {
        double a = std::abs(x);
        if (inverted) a = 1.0 - std::min(a, 1.0);
        maximum = std::max(maximum, a);
        // The comparison is strict: an input equal to the value does not restart the hold, so the
        // counter already runs under a steady peak once the value has reached it.
        if (a > value)
        {
            counter = 0;
            phase = 1;
            value = (value - a) * attack + a;
        }
        else if (phase == 1 && ++counter > holdLength)
        {
            // The counter advances only while holding, because the phase is tested first. With a
            // holdLength of 48, 48 samples that do not exceed the value are held, and the 49th
            // lands here and already takes a release step. With a holdLength of 0 the first such
            // sample does.
            phase = 2;
            value = (value - a) * release + a;
        }
        else if (phase == 2)
        {
            value = (value - a) * release + a;
        }
        // Snapping before the return makes an inverted follower that has fully released read
        // exactly 1.0. The phase stays 2 until a larger input starts a new hold.
        if (value < PeakHoldFollower::kFloor) value = 0.0;
        return inverted ? 1.0 - value : value;
    }
};

TEST(PeakHoldFollower, EveryFeedingMatchesThePlainRuleBitForBit)
{
    // Bursts that attack, hold and release to the floor, then noise that moves the phase every few samples.
    std::vector<double> x;
    for (double peak : {0.9, 0.2, 1.4})
    {
        x.insert(x.end(), 40, peak);
        x.insert(x.end(), 3000, 0.0);
    }
    std::mt19937 random(3);
    std::uniform_real_distribution<double> noise(-1.2, 1.2);
    for (int i = 0; i < 4000; ++i) x.push_back(noise(random));
    x.insert(x.end(), 500, 1.0); // an inverted follower's rest
    const int n = static_cast<int>(x.size());

    struct Case
    {
        double attack, hold, release;
        bool inverted;
    };
    // The long holds outlast whole blocks of noise below their level, and run out inside others.
    for (const Case c :
         {Case{0.0, 0.001, 0.005, false}, Case{0.0005, 0.0, 0.002, false}, Case{0.0, 0.0, 0.0, false},
          Case{0.0002, 0.001, 0.004, true}, Case{0.0, 0.03, 0.005, false}, Case{0.0002, 0.03, 0.004, true}})
    {
        PeakHoldFollower perSample, inChunks, strided, sideBySide, sideBySideStrided;
        for (PeakHoldFollower* f : {&perSample, &inChunks, &strided, &sideBySide, &sideBySideStrided})
        {
            f->Setup(c.attack, c.hold, c.release, kRate);
            f->SetInverted(c.inverted);
        }
        PeakHoldFollower copy;
        copy.Setup(0.0, 0.0, 0.0, kRate);
        ReferenceFollower reference{DecayCoefficient(c.attack, kRate), DecayCoefficient(c.release, kRate),
                                    static_cast<int>(c.hold * kRate), c.inverted};
        std::vector<double> expected(static_cast<std::size_t>(n)), values(expected.size()), maxima(expected.size());
        std::vector<double> interleaved(2 * expected.size());
        for (int i = 0; i < n; ++i)
        {
            const auto u = static_cast<std::size_t>(i);
            expected[u] = reference.Process(x[u]);
            values[u] = reference.value;
            maxima[u] = reference.maximum;
            interleaved[2 * u] = x[u];
            interleaved[2 * u + 1] = 99.0; // the other channel, never read
        }
        std::vector<double> outputs(expected.size()), sideOutputs(expected.size()), sideCopies(expected.size());
        for (int done = 0, k = 0; done < n; ++k)
        {
            // The lengths are cut to what is left: of 13620 samples, five rounds take 12985 and
            // the rest goes as 1, 511, 37 and 86. Cuts fall inside holds and releases, so the
            // counter and phase must survive from one call to the next.
            const int length = std::min(n - done, std::array{1, 511, 37, 2048}[static_cast<std::size_t>(k % 4)]);
            inChunks.ProcessBlock(x.data() + done, length);
            strided.ProcessBlock(interleaved.data() + 2 * done, 2, length, outputs.data() + done);
            // The second job reads the first one's outputs of the same samples, as the strip's holds do.
            const std::array<PeakHoldFollower::Job, 3> jobs{
                PeakHoldFollower::Job{&sideBySide, x.data() + done, 1, sideOutputs.data() + done},
                PeakHoldFollower::Job{&sideBySideStrided, interleaved.data() + 2 * done, 2, nullptr},
                PeakHoldFollower::Job{&copy, sideOutputs.data() + done, 1, sideCopies.data() + done}};
            // The job for copy reads sideOutputs, which the first job fills during this same call,
            // so each sample must be written before it is read. The strided job passes no output
            // and is checked by its state alone. Inverted cases run two jobs and the others three,
            // which covers both counts.
            PeakHoldFollower::ProcessSideBySide(jobs.data(), c.inverted ? 2 : 3, length);
            for (int i = done; i < done + length; ++i)
                ASSERT_EQ(perSample.Process(x[static_cast<std::size_t>(i)]), expected[static_cast<std::size_t>(i)])
                    << "sample " << i;
            done += length;
            for (const PeakHoldFollower* f : {&inChunks, &strided, &sideBySide, &sideBySideStrided})
            {
                const auto last = static_cast<std::size_t>(done - 1);
                ASSERT_EQ(f->Output(), expected[last]) << "after sample " << last;
                ASSERT_EQ(f->Value(), values[last]) << "after sample " << last;
                ASSERT_EQ(f->Maximum(), maxima[last]) << "after sample " << last;
            }
        }
        EXPECT_EQ(outputs, expected);
        EXPECT_EQ(sideOutputs, expected);
        // Fed the outputs at once, an instant follower without hold or release copies them.
        if (!c.inverted)
        {
            EXPECT_EQ(sideCopies, expected);
        }
    }
}

} // namespace
