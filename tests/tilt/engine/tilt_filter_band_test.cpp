// The zero-latency tilt band: stable at every rate, and its two-band step agrees with the one-band step.
#include "tests/framework/dsp/InstructionSets.h"
#include "tilt/engine/TiltFilterBand.h"

#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace
{

TEST(TiltFilterBand, StaysStableAtLowRates)
{
    // At 8 kHz the 10.5 kHz shelf and at 16 kHz even a centre of 22 kHz lie above the Nyquist frequency; the
    // band keeps every frequency below it, so the impulse response dies away.
    for (double rate : {8000.0, 11025.0, 16000.0, 22050.0, 44100.0})
        for (double gain : {-15.0, 15.0})
            for (double centre : {10.0, 1000.0, 22000.0})
            {
                TiltFilterBand band;
                band.setup(centre, gain, rate);
                const int n = 2 * static_cast<int>(rate); // two seconds
                double head = 0.0, tail = 0.0;
                for (int i = 0; i < n; ++i)
                {
                    const double y = band.process(i == 0 ? 1.0 : 0.0);
                    ASSERT_TRUE(std::isfinite(y)) << rate << " Hz, sample " << i;
                    (i < n / 2 ? head : tail) += y * y;
                }
                EXPECT_GT(head, 1e-6) << rate;
                EXPECT_LT(tail, 1e-9 * head) << rate << " Hz rate, gain " << gain << ", centre " << centre;
            }
}

TEST(TiltFilterBand, PairStepAgreesWithTheSingleStep)
{
    forEachInstructionSet(
        [&]
        {
            TiltFilterBand left, right, leftAlone, rightAlone;
            left.setup(700.0, 12.0, 48000.0);
            leftAlone.setup(700.0, 12.0, 48000.0);
            right.setup(3000.0, -9.0, 96000.0);
            rightAlone.setup(3000.0, -9.0, 96000.0);
            std::mt19937 random(1);
            std::uniform_real_distribution<double> uniform(-1.0, 1.0);
            for (int block : {1, 255, 256, 7})
            {
                std::vector<double> a(block), b(block);
                for (int i = 0; i < block; ++i) a[i] = uniform(random), b[i] = uniform(random);
                std::vector<double> pa = a, pb = b;
                TiltFilterBand::processPair(left, right, pa.data(), pb.data(), block);
                for (int i = 0; i < block; ++i)
                {
                    // Fused multiply-adds and the grouping of the sum change only the rounding.
                    ASSERT_NEAR(pa[i], leftAlone.process(a[i]), 1e-12) << i;
                    ASSERT_NEAR(pb[i], rightAlone.process(b[i]), 1e-12) << i;
                }
            }
        });
}

} // namespace
