#include "meter/engine/KWeightingStage.h"
#include "tests/meter/engine/Signals.h"

#include <complex>
#include <gtest/gtest.h>

namespace
{

using test::Db;

// The pre-filter as ITU-R BS.1770 publishes it for 48 kHz: b0, b1, b2, a1, a2 of each stage.
constexpr double kShelf48k[] = {1.53512485958697, -2.69169618940638, 1.19839281085285, -1.69065929318241,
                                0.73248077421585};
constexpr double kHighPass48k[] = {1.0, -2.0, 1.0, -1.99004745483398, 0.99007225036621};

double PublishedGainDb(double hertz)
{
    const std::complex<double> z = std::polar(1.0, -2.0 * std::numbers::pi * hertz / 48000.0);
    const auto stage = [&](const double* c)
    { return (c[0] + c[1] * z + c[2] * z * z) / (1.0 + c[3] * z + c[4] * z * z); };
    return Db(std::abs(stage(kShelf48k) * stage(kHighPass48k)));
}

// Gain of the two stages measured on a steady sine, by RMS over whole cycles after the filter has settled.
double MeasuredGainDb(double hertz, double sampleRate)
{
    KWeightingStage shelf, highPass;
    shelf.SetupShelf(sampleRate);
    highPass.SetupHighPass(sampleRate);
    const std::vector<double> sine = test::Sine(hertz, 2.0, sampleRate);
    const std::size_t from = sine.size() / 2;
    double in = 0.0, out = 0.0;
    for (std::size_t i = 0; i < sine.size(); ++i)
    {
        const double y = highPass.Process(shelf.Process(sine[i]));
        if (i < from) continue;
        in += sine[i] * sine[i];
        out += y * y;
    }
    return 10.0 * std::log10(out / in);
}

TEST(KWeightingStage, MatchesThePublishedCoefficientsAt48k)
{
    KWeightingStage shelf, highPass;
    shelf.SetupShelf(48000.0);
    highPass.SetupHighPass(48000.0);
    const double shelfOurs[] = {shelf.B0(), shelf.B1(), shelf.B2(), shelf.A1(), shelf.A2()};
    const double highPassOurs[] = {highPass.B0(), highPass.B1(), highPass.B2(), highPass.A1(), highPass.A2()};
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_NEAR(shelfOurs[i], kShelf48k[i], 1e-11) << "shelf coefficient " << i;
        EXPECT_NEAR(highPassOurs[i], kHighPass48k[i], 1e-8) << "high-pass coefficient " << i;
    }
}

TEST(KWeightingStage, FollowsThePublishedCurveAtEveryRate)
{
    // The higher rates map the same analog curve anew, so they meet the 48 kHz design closely below 10 kHz.
    for (const double rate : {44100.0, 48000.0, 96000.0})
        for (const double hertz : {25.0, 60.0, 200.0, 997.0, 2000.0, 5000.0, 10000.0})
            EXPECT_NEAR(MeasuredGainDb(hertz, rate), PublishedGainDb(hertz), 0.01) << hertz << " Hz at " << rate;
}

} // namespace
