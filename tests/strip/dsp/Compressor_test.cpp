// The compressor's four characters against their static curves and times.
#include "strip/dsp/Compressor.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace
{
constexpr double kRate = 48000.0;
// The compressor scales its side chain by this but not its threshold, so the expected values below
// apply it to the level alone.
constexpr double kTrim = Compressor::kSideChainTrim;

double Db(double x)
{
    return 20.0 * std::log10(x);
}

// Gain after a long steady side chain of `levelDb` (before the compressor's own -0.11 dB trim).
double SteadyGainDb(int type, double thresholdDb, double ratio, double levelDb)
{
    Compressor compressor;
    compressor.Setup(type, thresholdDb, ratio, 1.0, 50.0, false, 0.0, kRate);
    const double level = std::pow(10.0, levelDb / 20.0);
    // One second is twenty release times, enough for the gain to come to rest. The right side
    // chain is the left one inverted: a detector that added the channels before taking the
    // magnitude would see silence.
    for (int n = 0; n < 48000; ++n) compressor.ProcessSample(1.0, 1.0, level, -level, 100.0);
    return Db(compressor.GainValue());
}
} // namespace

TEST(Compressor, VcaDividesTheAmplitudeAboveTheThresholdByTheRatio)
{
    for (double ratio : {1.0, 2.0, 4.0, 50.0})
    {
        // The VCA counts 6 dB per doubling, so -20 dB is an amplitude of about 0.099, not 0.1. At
        // ratio 4 the trimmed level of about 0.494 becomes (0.494 - 0.099) / 4 + 0.099, about
        // 0.198: a gain near 0.40, or -7.9 dB. The division works on amplitudes, not on decibels.
        const double threshold = std::exp(-20.0 / VcaStage::kSlopeDb);
        const double level = 0.5 * kTrim;
        const double expected = level > threshold ? ((level - threshold) / ratio + threshold) / level : 1.0;
        EXPECT_NEAR(SteadyGainDb(Compressor::kVca, -20.0, ratio, Db(0.5)), Db(expected), 1e-9) << ratio;
    }
    EXPECT_NEAR(SteadyGainDb(Compressor::kVca, -20.0, 4.0, -30.0), 0.0, 1e-12) << "below the threshold";
}

TEST(Compressor, FetTypesReduceByTheirSlopeTimesTheOvershoot)
{
    const double levelDb = -6.0;
    // Here decibels are the usual 20 log10: -6 less the 0.11 dB trim, against a threshold of -30,
    // leaves about 23.9 dB of overshoot.
    const double overshoot = levelDb + 20.0 * std::log10(kTrim) - (-30.0);
    for (double ratio : {2.0, 4.0, 50.0})
    {
        // The two FET types read the same ratio differently. At ratio 4, kFet takes about 0.44 *
        // 23.9, or 10.5 dB, and kFet1 takes 0.75 * 23.9, or 17.9 dB.
        const double fetSlope = FetStage::kFetOvershootScale * (1.0 - 1.0 / std::pow(ratio, 0.17));
        EXPECT_NEAR(SteadyGainDb(Compressor::kFet, -30.0, ratio, levelDb), -fetSlope * overshoot, 1e-6) << ratio;
        EXPECT_NEAR(SteadyGainDb(Compressor::kFet1, -30.0, ratio, levelDb), -(1.0 - 1.0 / ratio) * overshoot, 1e-6);
    }
    // The constants give about 0.44 at ratio 4 and about 1.01 at ratio 50.
    EXPECT_NEAR(FetStage::kFetOvershootScale * (1.0 - std::pow(4.0, -0.17)), 0.44, 0.01);
    // A slope above 1 takes off more than the overshoot, so near this ratio a louder side chain
    // gives a slightly quieter output.
    EXPECT_NEAR(FetStage::kFetOvershootScale * (1.0 - std::pow(50.0, -0.17)), 1.01, 0.01);
    EXPECT_NEAR(SteadyGainDb(Compressor::kFet, -30.0, 1.0, 0.0), 0.0, 1e-12) << "ratio 1";
}

TEST(Compressor, VcaGainMovesAtAConstantRateThatCrossesTheThresholdInTheAttackTime)
{
    Compressor compressor;
    const double attackMs = 10.0;
    // The huge ratio puts the target gain close to -12 dB, so at half the attack time the gain is
    // still on its way and the test measures its speed, not its resting place.
    compressor.Setup(Compressor::kVca, -12.0, 1e6, attackMs, 100.0, false, 0.0, kRate);
    const int attackSamples = static_cast<int>(attackMs * kRate / 1000.0);
    // 10 ms is 480 samples at this rate, so 240 run here; at 12 dB per 480 samples, or 0.025 dB
    // each, they move the gain by 6 dB.
    for (int n = 0; n < attackSamples / 2; ++n) compressor.ProcessSample(1.0, 1.0, 1.0, 1.0, 100.0);
    // Half the attack time moves half of 12 dB (in the stage's 6 dB-per-doubling decibels).
    EXPECT_NEAR(std::log(compressor.GainValue()) * VcaStage::kSlopeDb, -6.0, 0.01);
}

TEST(Compressor, MixZeroIsTheInputAndMakeUpAppliesWhenWet)
{
    Compressor compressor;
    compressor.Setup(Compressor::kFet, -40.0, 10.0, 0.1, 50.0, false, 6.0, kRate);
    // The side chain is far above the threshold, so the gain is well below unity; exact equality
    // then shows that neither the reduction nor the 6 dB of make-up leaks into the dry signal.
    for (int n = 0; n < 1000; ++n) compressor.ProcessSample(0.3, -0.2, 0.9, 0.9, 0.0);
    EXPECT_EQ(compressor.OutL(), 0.3);
    EXPECT_EQ(compressor.OutR(), -0.2);
    compressor.ProcessSample(0.3, -0.2, 0.9, 0.9, 100.0);
    // GainValue() leaves the make-up out, hence the separate factor. It is 10^(6/20), about 1.995,
    // and the tight tolerance would reject the 2.0 of a 6 dB doubling.
    EXPECT_NEAR(compressor.OutL(), 0.3 * compressor.GainValue() * std::pow(10.0, 6.0 / 20.0), 1e-12);
}

TEST(Compressor, OptoAveragesEightMillisecondsAndVcaAtTheTopThresholdIsUnity)
{
    Compressor compressor;
    // Eight milliseconds at 192 kHz are 1536 samples. The same object then turns into a plain VCA,
    // whose window must shrink back to a single sample.
    compressor.Setup(Compressor::kOpto, -20.0, 4.0, 1.0, 100.0, false, 0.0, 4 * kRate);
    EXPECT_EQ(compressor.Vca().WindowLength(), 1536);
    compressor.Setup(Compressor::kVca, -20.0, 4.0, 1.0, 100.0, false, 0.0, 4 * kRate);
    EXPECT_EQ(compressor.Vca().WindowLength(), 1);

    for (int n = 0; n < 100; ++n) compressor.ProcessSample(1.0, 1.0, 1.0, 1.0, 100.0);
    EXPECT_LT(compressor.GainValue(), 1.0);
    // The gain is below unity from the frames just run, and no frame follows this call, so Setup()
    // itself has to do the reset.
    compressor.Setup(Compressor::kVca, 0.0, 4.0, 1.0, 100.0, false, 0.0, 4 * kRate);
    EXPECT_EQ(compressor.GainValue(), 1.0) << "a threshold at the top sets the gain back to unity";
}

TEST(Compressor, ABlockIsItsFramesOneByOne)
{
    // Every type, with and without the automatic release, through silence and bursts, in blocks longer and shorter
    // than the block loops' chunks.
    constexpr int kFrames = 4000;
    std::vector<double> inL(kFrames), inR(kFrames), scL(kFrames), scR(kFrames);
    for (int n = 0; n < kFrames; ++n)
    {
        // Bursts and quiet stretches alternate every 700 frames, making the gain both fall and
        // recover; the first 300 frames are silent, which covers a level of zero.
        const double burst = (n / 700) % 2 == 0 ? 0.9 : 0.02;
        inL[n] = n < 300 ? 0.0 : burst * std::sin(0.05 * n);
        inR[n] = 0.5 * inL[n];
        // Each side chain comes from the opposite input with its own scale, so swapping channels,
        // or reading the input in place of the side chain, changes the result.
        scL[n] = inR[n];
        scR[n] = -0.7 * inL[n];
    }
    for (int type : {Compressor::kVca, Compressor::kFet, Compressor::kOpto, Compressor::kFet1})
        for (const bool autoRelease : {false, true})
        {
            Compressor frames;
            Compressor blocks;
            for (Compressor* c : {&frames, &blocks}) c->Setup(type, -20.0, 4.0, 2.0, 80.0, autoRelease, 3.0, kRate);
            std::vector<double> outL(kFrames), outR(kFrames), gain(kFrames);
            for (int done = 0, k = 0; done < kFrames; ++k)
            {
                // Sizes alternate between 300 and 5, and the last block takes what is left: after
                // 13 pairs, or 3965 frames, it has 35.
                const int n = std::min(k % 2 == 0 ? 300 : 5, kFrames - done);
                blocks.ProcessBlock(&inL[done], &inR[done], &scL[done], &scR[done], 70.0, &outL[done], &outR[done],
                                    &gain[done], n);
                for (int i = done; i < done + n; ++i)
                {
                    // Equality is exact, so both paths must do the same arithmetic in the same
                    // order, and state must carry over from block to block without loss.
                    frames.ProcessSample(inL[i], inR[i], scL[i], scR[i], 70.0);
                    ASSERT_EQ(outL[i], frames.OutL()) << type << " " << autoRelease << " frame " << i;
                    ASSERT_EQ(outR[i], frames.OutR()) << type << " " << autoRelease << " frame " << i;
                    ASSERT_EQ(gain[i], frames.GainValue()) << type << " " << autoRelease << " frame " << i;
                }
                done += n;
            }
        }
}

// The VCA's block loop, in place, gives the bits of one frame at a time through noise that keeps the gain turning
// and quiet stretches that leave it rising: each way of choosing the gain's step runs on both.
TEST(Compressor, VcaBlocksInPlaceMatchFrameByFrame)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<double> noise(-0.4, 0.4);
    constexpr int kBlock = 512;
    std::vector<double> left, right;
    // Against a threshold near 0.099, peaks of 0.4 compress hard, 0.0004 and pure silence let the
    // gain rise, and 0.12 only just crosses. Each stretch is three whole blocks, so the 7680
    // frames divide evenly and the loop below needs no short last block.
    for (double scale : {1.0, 0.001, 1.0, 0.0, 0.3})
        for (int i = 0; i < 3 * kBlock; ++i)
        {
            left.push_back(scale * noise(random));
            right.push_back(scale * noise(random));
        }
    for (const bool autoRelease : {false, true})
    {
        Compressor blocks, frames;
        for (Compressor* c : {&blocks, &frames})
            c->Setup(Compressor::kVca, -20.0, 4.0, 1.0, 50.0, autoRelease, 3.0, kRate);
        // These copies are input and output at once, while the side chain keeps reading the
        // untouched originals.
        std::vector<double> l = left, r = right, gain(kBlock);
        for (std::size_t done = 0; done < l.size(); done += kBlock)
            blocks.ProcessBlock(&l[done], &r[done], &left[done], &right[done], 80.0, &l[done], &r[done], gain.data(),
                                kBlock);
        for (std::size_t i = 0; i < left.size(); ++i)
        {
            frames.ProcessSample(left[i], right[i], left[i], right[i], 80.0);
            ASSERT_EQ(l[i], frames.OutL()) << autoRelease << " frame " << i;
            ASSERT_EQ(r[i], frames.OutR()) << autoRelease << " frame " << i;
        }
        // The gain buffer is overwritten by each block, so only the final gain is compared.
        EXPECT_EQ(blocks.GainValue(), frames.GainValue());
    }
}
