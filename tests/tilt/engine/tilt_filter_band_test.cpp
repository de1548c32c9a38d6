// The zero-latency shelves: both channels of the pair follow the product of the cookbook sections' responses.
#include "tilt/engine/TiltFilterBand.h"

#include <cmath>
#include <complex>
#include <gtest/gtest.h>
#include <numbers>
#include <vector>

namespace
{
constexpr double kRate = 48000.0;
constexpr int kLength = 1 << 15; // the impulse response has died away long before

double dftMagnitudeDb(const std::vector<double>& h, double hz)
{
    std::complex<double> sum = 0.0;
    const double w = 2.0 * std::numbers::pi * hz / kRate;
    for (std::size_t m = 0; m < h.size(); ++m) sum += h[m] * std::polar(1.0, -w * static_cast<double>(m));
    return 20.0 * std::log10(std::abs(sum));
}
} // namespace

TEST(TiltFilterBand, PairFollowsTheDesignedSectionsOnBothChannels)
{
    for (const auto& [centreHz, gainDb] : {std::pair{1000.0, 15.0}, {250.0, -7.5}, {5000.0, 4.0}})
    {
        TiltFilterBand band;
        band.setup(centreHz, gainDb, kRate);
        std::vector<double> left(kLength), right(kLength);
        for (int i = 0; i < kLength; ++i)
        {
            double a = i == 0 ? 1.0 : 0.0;
            double b = i == 0 ? -0.5 : 0.0;
            band.process(a, b);
            left[i] = a;
            right[i] = -2.0 * b;
        }
        for (double hz : {20.0, 100.0, 1000.0, 3000.0, 12000.0})
        {
            // The oracle: each section's own magnitude formula, plus the output factor.
            double expected = 20.0 * std::log10(band.outputFactor());
            for (int k = 0; k < TiltFilterBand::kSections; ++k)
            {
                Biquad section = band.section(k);
                expected += section.MagnitudeDb(-hz, kRate);
            }
            EXPECT_NEAR(dftMagnitudeDb(left, hz), expected, 1e-6) << centreHz << " Hz centre, at " << hz;
            EXPECT_NEAR(dftMagnitudeDb(right, hz), expected, 1e-6) << centreHz << " Hz centre, at " << hz;
        }
    }
}
