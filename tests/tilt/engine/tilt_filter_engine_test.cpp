// The FIR tilt engine: bin gains by the closed form, linear and minimum phase, channel selection, restarts.
#include "tilt/engine/TiltFilterEngine.h"

#include <cmath>
#include <complex>
#include <gtest/gtest.h>
#include <numbers>
#include <random>
#include <vector>

namespace
{

constexpr double kRate = 48000.0;

// Direct DFT magnitude of a kernel at bin k of its own length.
double binMagnitude(const std::vector<double>& h, int n, int k)
{
    std::complex<double> sum = 0.0;
    for (int m = 0; m < n; ++m) sum += h[m] * std::polar(1.0, -2.0 * std::numbers::pi * k * m / n);
    return std::abs(sum);
}

// The designed gain of bin i: 2 ^ ((log2 i - log2 G) x slope / 6), G the centre bin, bin 0 as bin 1.
double expectedGain(int i, int n, double slope, double centreHz, bool limit)
{
    const double binWidth = kRate / n;
    const int centre = std::max(1, static_cast<int>(centreHz / binWidth));
    const double gain = std::pow(2.0, (std::log2(std::max(i, 1)) - std::log2(centre)) * slope / 6.0);
    return limit ? std::min(gain, 1.0) : gain;
}

// Runs noise through the engine until a kernel has been designed for the current settings.
void designNow(TiltFilterEngine& engine)
{
    std::vector<double> left(engine.blockLength() + 1, 0.1), right(engine.blockLength() + 1, -0.1);
    double* io[2] = {left.data(), right.data()};
    engine.process(io, io, engine.blockLength() + 1);
}

TiltFilterEngine makeEngine(int quality, int mode, double slope, double centreHz = 1000.0, bool limit = false,
                            int selection = 0)
{
    TiltFilterEngine engine;
    engine.prepare(kRate);
    engine.setQuality(quality, mode);
    engine.setSlope(slope);
    engine.setCentreFrequency(centreHz);
    engine.setLimitSpectrum(limit);
    engine.setChannelSelection(selection);
    designNow(engine);
    return engine;
}

TEST(TiltFilterEngine, QualityGivesBlockLengthAndLatency)
{
    struct Row
    {
        int quality, n;
    };
    for (const Row row : {Row{0, 256}, Row{1, 512}, Row{2, 1024}, Row{3, 2048}, Row{4, 4096}, Row{7, 512}})
    {
        TiltFilterEngine engine;
        engine.prepare(kRate);
        engine.setQuality(row.quality, 0);
        EXPECT_EQ(engine.blockLength(), row.n);
        EXPECT_EQ(engine.latency(), row.n + row.n / 2) << "LP quality " << row.quality;
        engine.setQuality(row.quality, 1);
        EXPECT_EQ(engine.latency(), row.n) << "NP quality " << row.quality;
    }
}

TEST(TiltFilterEngine, BinGainsFollowTheClosedFormInBothPhases)
{
    // At 48 kHz and N = 1024 the centre bin of 1000 Hz is 21 (1000 / 46.875 truncated); one octave up, bin 42,
    // has gain 2 at slope 6, and bin 10 has 10/21.
    for (int mode : {0, 1})
    {
        const auto engine = makeEngine(2, mode, 6.0);
        const auto& h = engine.kernel(0);
        EXPECT_NEAR(binMagnitude(h, 1024, 42), 2.0, 1e-9) << "mode " << mode;
        EXPECT_NEAR(binMagnitude(h, 1024, 10), 10.0 / 21.0, 1e-9) << "mode " << mode;
        for (int k : {0, 1, 5, 21, 100, 333, 512})
            EXPECT_NEAR(binMagnitude(h, 1024, k), expectedGain(k, 1024, 6.0, 1000.0, false), 1e-9)
                << "mode " << mode << " bin " << k;
    }
    // Negative slope, another quality and centre.
    const auto engine = makeEngine(0, 0, -3.5, 3000.0);
    for (int k = 0; k <= 128; k += 7)
        EXPECT_NEAR(binMagnitude(engine.kernel(1), 256, k), expectedGain(k, 256, -3.5, 3000.0, false), 1e-9) << k;
}

TEST(TiltFilterEngine, LinearPhaseIsSymmetricAboutTheCentreTapAndMinimumPhaseFrontLoaded)
{
    const int n = 2048;
    const auto lp = makeEngine(3, 0, 4.0, 500.0);
    const auto np = makeEngine(3, 1, 4.0, 500.0);
    const auto& hl = lp.kernel(0);
    const auto& hn = np.kernel(0);
    for (int k = 1; k < n / 2; ++k) ASSERT_NEAR(hl[n / 2 + k], hl[n / 2 - k], 1e-12) << k;
    // Of all kernels with one magnitude, the minimum-phase one has the most energy in every first stretch of taps.
    double lpEnergy = 0.0, npEnergy = 0.0, total = 0.0;
    for (double v : hn) total += v * v;
    for (int k = 0; k < n; ++k)
    {
        lpEnergy += hl[k] * hl[k];
        npEnergy += hn[k] * hn[k];
        ASSERT_GE(npEnergy, lpEnergy - 1e-9) << "first " << k + 1 << " taps";
    }
    double head = 0.0;
    for (int k = 0; k < n / 16; ++k) head += hn[k] * hn[k];
    EXPECT_GT(head / total, 0.99);
}

TEST(TiltFilterEngine, LimitSelectionAndMeanGain)
{
    const int n = 512;
    const int bins = n / 2 + 1; // 0 to Nyquist
    struct Row
    {
        double slope;
        bool limit;
        int selection;
    };
    for (const Row row : {Row{6.0, true, 0}, Row{-6.0, true, 0}, Row{2.0, false, 1}, Row{-4.0, true, 2}})
    {
        for (int mode : {0, 1})
        {
            const auto engine = makeEngine(1, mode, row.slope, 2000.0, row.limit, row.selection);
            double mean = 0.0;
            for (int k = 0; k <= n / 2; ++k)
            {
                const double g = expectedGain(k, n, row.slope, 2000.0, row.limit);
                const double g0 = row.selection == 2 ? 1.0 : g;
                const double g1 = row.selection == 1 ? 1.0 : g;
                mean += 0.5 * (g0 + g1);
                ASSERT_NEAR(binMagnitude(engine.kernel(0), n, k), g0, 1e-9) << "slope " << row.slope << " bin " << k;
                ASSERT_NEAR(binMagnitude(engine.kernel(1), n, k), g1, 1e-9) << "slope " << row.slope << " bin " << k;
            }
            EXPECT_NEAR(engine.meanGain(), mean / bins, 1e-12);
            // An unselected channel passes through a unit impulse at the same delay as the filtered one.
            if (row.selection != 0)
            {
                const auto& unit = engine.kernel(row.selection == 1 ? 1 : 0);
                for (int k = 0; k < n; ++k) ASSERT_NEAR(unit[k], k == (mode == 0 ? n / 2 : 0) ? 1.0 : 0.0, 1e-12) << k;
            }
        }
    }
}

TEST(TiltFilterEngine, NewQualityStartsWithOneBlockOfSilenceAndFlatSlope)
{
    TiltFilterEngine engine;
    engine.prepare(kRate);
    engine.setQuality(4, 0);
    engine.setSlope(5.0);
    std::mt19937 random(3);
    std::uniform_real_distribution<double> uniform(-0.5, 0.5);
    std::vector<double> left(10000), right(10000);
    for (auto* channel : {&left, &right})
        for (double& v : *channel) v = uniform(random);
    const auto inLeft = left;
    double* io[2] = {left.data(), right.data()};
    engine.process(io, io, 10000);
    engine.setQuality(1, 1); // N = 512, minimum phase; the slope falls back to 0
    left = inLeft;
    engine.process(io, io, 2000);
    for (int i = 0; i < 2000; ++i) ASSERT_NEAR(left[i], i < 512 ? 0.0 : inLeft[i - 512], 1e-12) << i;
    EXPECT_DOUBLE_EQ(engine.meanGain(), 1.0);
}

} // namespace
