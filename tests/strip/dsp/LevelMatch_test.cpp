// Loudness matching: frozen gain, matched levels, the limit and the reference delay.
#include "strip/dsp/LevelMatch.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <vector>

namespace
{
// Drives the matcher with a 440 Hz tone as both reference and output at chosen gains, and checks
// the correction factor it returns for each frame. Prepare sets the room for the reference delay
// and comes before Setup, which picks mode, delay, rate and limit. The last test holds the block
// call to the per-frame results exactly.
constexpr double kRate = 96000.0;

double Drive(LevelMatch& match, double refGain, double outGain, bool stereo, int frames)
{
    double factor = 1.0;
    for (int n = 0; n < frames; ++n)
    {
        const double x = std::sin(2.0 * std::numbers::pi * 440.0 * n / kRate);
        // In mono the right output is a constant 5.0, far above the tone, so a matcher that
        // listened to it would give a wrong factor.
        factor = match.ProcessSample(refGain * x, refGain * x, outGain * x, stereo ? outGain * x : 5.0, stereo);
    }
    return factor;
}
} // namespace

TEST(LevelMatch, OffAppliesTheFrozenGainWhateverTheSignal)
{
    LevelMatch match;
    match.Prepare(64);
    match.SetFrozenDb(-6.0);
    match.Setup(LevelMatch::kOff, 10, kRate, LevelMatch::kLimitDb);
    // Reference and output lie 40 dB apart, yet the factor is just the frozen -6 dB, about 0.501.
    EXPECT_DOUBLE_EQ(Drive(match, 1.0, 0.01, true, 100), std::pow(10.0, -6.0 / 20.0));
    match.Setup(LevelMatch::kFast, 10, kRate, LevelMatch::kLimitDb);
    EXPECT_EQ(match.FrozenDb(), 0.0) << "switching on clears the frozen gain";
}

TEST(LevelMatch, MatchesTheReferenceLevelWithinTheLimit)
{
    struct Case
    {
        double outDb;
        double expectedDb;
        bool stereo;
    };
    // The gain is the negative of the output's level against the reference: -10 dB asks for +10.
    // The last case would need +30 and stops at the 24 dB limit.
    for (const Case c :
         {Case{0.0, 0.0, true}, Case{-10.0, 10.0, true}, Case{6.0, -6.0, false}, Case{-30.0, 24.0, true}})
    {
        LevelMatch match;
        match.Prepare(1);
        match.Setup(LevelMatch::kFast, 0, kRate, LevelMatch::kLimitDb);
        // Ten seconds of tone, for the level averages to settle within 0.01 dB.
        const double factor = Drive(match, 0.5, 0.5 * std::pow(10.0, c.outDb / 20.0), c.stereo, 10 * 96000);
        EXPECT_NEAR(20.0 * std::log10(factor), c.expectedDb, 0.01) << c.outDb;
    }
}

TEST(LevelMatch, TheReferenceComesThroughItsDelayAndSetupNeverOutgrowsThePreparedRoom)
{
    LevelMatch match;
    match.Prepare(100);
    match.Setup(LevelMatch::kFast, 100, kRate, LevelMatch::kLimitDb);
    EXPECT_EQ(match.DelayLength(), 100);
    // Before the delayed reference arrives, the reference is silent and the gain sits at the bottom limit.
    for (int n = 0; n < 100; ++n) EXPECT_DOUBLE_EQ(match.ProcessSample(1.0, 1.0, 1.0, 1.0, true), std::pow(10.0, -1.2));
    // Frame 101 is the first to meet the delayed reference, so the gain leaves the bottom limit of
    // 10^-1.2, which is -24 dB.
    EXPECT_GT(match.ProcessSample(1.0, 1.0, 1.0, 1.0, true), std::pow(10.0, -1.2));

    match.Setup(LevelMatch::kSlow, 5000, kRate, LevelMatch::kLimitDb);
    // A delay of 5000 is cut to the 100 prepared.
    EXPECT_EQ(match.DelayLength(), 100);
}

TEST(LevelMatch, ABlockIsItsFramesOneByOne)
{
    // Through silence, the delay and the limit, in blocks longer and shorter than the passes' chunks.
    constexpr int kFrames = 3000;
    std::vector<double> refL(kFrames), refR(kFrames), outL(kFrames), outR(kFrames), gain(kFrames);
    for (int n = 0; n < kFrames; ++n)
    {
        const double x = n < 500 ? 0.0 : std::sin(2.0 * std::numbers::pi * 440.0 * n / kRate);
        refL[n] = x;
        refR[n] = 0.5 * x;
        // Until frame 2000 the left output is 40 dB under its reference, more than the limit
        // allows when mono uses it alone; after that it is 6 dB over.
        outL[n] = (n < 2000 ? 0.01 : 2.0) * x;
        outR[n] = 0.3 * x;
    }
    for (const bool stereo : {true, false})
    {
        LevelMatch frames;
        LevelMatch blocks;
        for (LevelMatch* m : {&frames, &blocks})
        {
            m->Prepare(100);
            // A delay of 70 lies between the two block lengths used below, so blocks both shorter
            // and longer than the delay occur.
            m->Setup(LevelMatch::kFast, 70, kRate, LevelMatch::kLimitDb);
        }
        for (int done = 0, k = 0; done < kFrames; ++k)
        {
            // Lengths alternate 200 and 7; after 14 pairs, 2898 frames, the last block is cut to
            // 102.
            const int n = std::min(k % 2 == 0 ? 200 : 7, kFrames - done);
            blocks.ProcessBlock(&refL[done], &refR[done], &outL[done], &outR[done], stereo, &gain[done], n);
            for (int i = done; i < done + n; ++i)
                ASSERT_EQ(gain[i], frames.ProcessSample(refL[i], refR[i], outL[i], outR[i], stereo)) << i;
            // Both matchers have now taken the same frames, so their states can be compared at
            // each block end, not just their outputs.
            ASSERT_EQ(blocks.GainDb(), frames.GainDb());
            done += n;
        }
    }
}
