// Biquad: measured responses against the reported ones, and the designs against their closed forms.
#include "library/dsp/Biquad.h"
#include "tests/library/dsp/Measure.h"

#include <cmath>
#include <complex>
#include <gtest/gtest.h>
#include <numbers>

namespace
{

constexpr double kFs = 48000.0;
constexpr double kPi = std::numbers::pi;

struct Design
{
    std::int32_t type;
    double frequency;
    double gainDb;
    double q;
};

Biquad Designed(const Design& d, double fs = kFs)
{
    Biquad b;
    b.Reset();
    b.Design(d.type, d.frequency, d.gainDb, d.q, fs);
    return b;
}

// Reported response, from a snapshot of the current design.
double Reported(Biquad& b, double f, double fs = kFs)
{
    b.MagnitudeDb(-1.0, fs);
    return b.MagnitudeDb(f, fs);
}

// Transfer function of the normalised set at angle w, evaluated as a complex ratio.
std::complex<double> Transfer(const Biquad& b, double w)
{
    const std::complex<double> z1 = std::polar(1.0, -w);
    const auto& k = b.norm;
    return (k[kB0] + k[kB1] * z1 + k[kB2] * z1 * z1) / (1.0 + k[kA1] * z1 + k[kA2] * z1 * z1);
}

TEST(Biquad, MeasuredImpulseResponseAgreesWithReportedMagnitude)
{
    // Every single-rate type; the double-rate ones have a test of their own.
    const Design designs[] = {
        {kBiquadPeaking, 1000, 6, 1.0},
        {kBiquadPeaking, 3000, -12, 4.0},
        {kBiquadHighPass, 200, 0, 0.707},
        {kBiquadLowPass, 5000, 0, 2.0},
        {kBiquadHighShelf, 4000, 9, 0.7},
        {kBiquadLowShelf, 150, -6, 0.5},
        {kBiquadBandPassSkirt, 1000, 0, 3.0},
        {kBiquadBandPassPeak, 2000, 0, 1.5},
        {kBiquadNotch, 1000, 0, 2.0},
        {kBiquadAllPass, 700, 0, 0.8},
        {kBiquadNyquistPeaking, 8000, 8, 1.2},
        {kBiquadNyquistBandPass, 1500, 0, 2.0},
        {kBiquadNyquistBandStop, 6000, 0, 1.0},
        {kBiquadFirstOrderHighPass, 80, 0, 0},
        {kBiquadFirstOrderLowPass, 3000, 0, 0},
        {kBiquadUnity, 1000, 0, 0},
        {kBiquadMatchedPeaking, 12000, 10, 0.7},
        {kBiquadMatchedHighPass, 60, 0, 0.3},
        {kBiquadMatchedLowPass, 15000, 0, 0.9},
        {kBiquadMatchedBandPass, 900, 0, 5.0},
        {kBiquadGain, 0, -7.5, 0},
    };
    const double probes[] = {31.0, 100.0, 440.0, 1000.0, 2500.0, 7000.0, 12000.0, 19000.0, 23000.0};
    for (const Design& d : designs)
    {
        Biquad b = Designed(d);
        const auto h = measure::ImpulseResponse([&](double x) { return b.ProcessStage(x); }, 1 << 16);
        for (double f : probes)
        {
            const double reported = Reported(b, f);
            if (reported < -80.0) continue; // the offsets dominate a deep notch
            EXPECT_NEAR(measure::DftDb(h, f, kFs), reported, 0.01) << "type " << d.type << " at " << f << " Hz";
        }
    }
}

TEST(Biquad, DoubleRateTypesRunTheSectionTwicePerSample)
{
    // Type 12 filters the zero-stuffed input at 2 fs and keeps the even outputs (gain 2); type 15 filters the repeated
    // input and keeps the odd ones. Their closed forms sum the two images the decimation folds together.
    for (const Design d :
         {Design{kBiquadLowPassDoubleRate, 6000, 0, 0.707}, Design{kBiquadLowPassDoubleRate, 16000, 0, 2},
          Design{kBiquadFirstOrderLowPassDoubleRate, 9000, 0, 0}})
    {
        Biquad b = Designed(d);
        const auto h = measure::ImpulseResponse([&](double x) { return b.ProcessStage(x); }, 1 << 15);
        for (double f : {100.0, 1000.0, 5000.0, 11000.0, 20000.0})
        {
            const double w = 2.0 * kPi * f / kFs;
            std::complex<double> expected = 0.0;
            for (double half : {w / 2.0, w / 2.0 - kPi})
                expected += d.type == kBiquadLowPassDoubleRate
                                ? Transfer(b, half)
                                : 0.5 * Transfer(b, half) * (std::polar(1.0, half) + 1.0);
            EXPECT_NEAR(measure::DftDb(h, f, kFs), measure::Db(std::abs(expected)), 1e-6) << d.type << " " << f;
            // The reported curve is the section at twice the rate, which the folded image barely moves down here.
            if (f <= d.frequency / 4.0)
            {
                EXPECT_NEAR(Reported(b, f), measure::Db(std::abs(expected)), 0.05);
            }
        }
    }
}

TEST(Biquad, DesignsMeetTheirClosedForms)
{
    struct Row
    {
        Design design;
        double probeHz;
        double expectedDb;
        double toleranceDb;
    };
    const double nyquist = kFs / 2.0;
    const double q2Db = measure::Db(2.0);
    const double halfPowerDb = measure::Db(std::sqrt(0.5));
    const Row rows[] = {
        // Cookbook: peak gain at f0, shelves at half their gain at f0, low- and high-pass at Q at f0.
        {{kBiquadPeaking, 1000, 6, 1.0}, 1000, 6.0, 1e-9},
        {{kBiquadPeaking, 1000, 6, 1.0}, 0, 0.0, 1e-9},
        {{kBiquadHighPass, 2000, 0, 2.0}, 2000, q2Db, 1e-9},
        {{kBiquadHighPass, 2000, 0, 2.0}, nyquist, 0.0, 1e-9},
        {{kBiquadLowPass, 2000, 0, 2.0}, 2000, q2Db, 1e-9},
        {{kBiquadLowPass, 2000, 0, 2.0}, 0, 0.0, 1e-9},
        {{kBiquadHighShelf, 3000, 8, 0.707}, nyquist, 8.0, 1e-9},
        {{kBiquadHighShelf, 3000, 8, 0.707}, 3000, 4.0, 1e-9},
        {{kBiquadHighShelf, 3000, 8, 0.707}, 0, 0.0, 1e-9},
        {{kBiquadLowShelf, 300, -10, 0.707}, 0, -10.0, 1e-9},
        {{kBiquadLowShelf, 300, -10, 0.707}, 300, -5.0, 1e-9},
        {{kBiquadBandPassSkirt, 1000, 0, 2.0}, 1000, q2Db, 1e-9},
        {{kBiquadBandPassPeak, 1000, 0, 2.0}, 1000, 0.0, 1e-9},
        {{kBiquadNotch, 1000, 0, 2.0}, 0, 0.0, 1e-9},
        {{kBiquadAllPass, 1000, 0, 2.0}, 5321, 0.0, 1e-9},
        // Orfanidis: exact gain at the centre, reference gain at DC.
        {{kBiquadNyquistPeaking, 10000, 9, 1.0}, 10000, 9.0, 1e-6},
        {{kBiquadNyquistPeaking, 10000, 9, 1.0}, 0, 0.0, 1e-6},
        {{kBiquadNyquistBandPass, 2000, 0, 1.0}, 2000, 0.0, 1e-6},
        {{kBiquadNyquistBandStop, 2000, 0, 1.0}, 0, 0.0, 1e-6},
        // First order: half power at the cut-off, unity at the far end.
        {{kBiquadFirstOrderHighPass, 500, 0, 0}, 500, halfPowerDb, 1e-9},
        {{kBiquadFirstOrderHighPass, 500, 0, 0}, nyquist, 0.0, 1e-9},
        {{kBiquadFirstOrderLowPass, 500, 0, 0}, 500, halfPowerDb, 1e-9},
        {{kBiquadFirstOrderLowPass, 500, 0, 0}, 0, 0.0, 1e-9},
        {{kBiquadFirstOrderLowPassDoubleRate, 500, 0, 0}, 500, halfPowerDb, 1e-9},
        {{kBiquadLowPassDoubleRate, 2000, 0, 2.0}, 2000, q2Db, 1e-9},
        // Matched: the analogue value at f0 and at DC.
        {{kBiquadMatchedPeaking, 1000, 6, 1.0}, 1000, 6.0, 0.01},
        {{kBiquadMatchedPeaking, 1000, 6, 1.0}, 0, 0.0, 1e-9},
        {{kBiquadMatchedHighPass, 1000, 0, 2.0}, 1000, q2Db, 0.01},
        {{kBiquadMatchedLowPass, 1000, 0, 2.0}, 1000, q2Db, 0.01},
        {{kBiquadMatchedLowPass, 1000, 0, 2.0}, 0, 0.0, 1e-9},
        {{kBiquadMatchedBandPass, 1000, 0, 2.0}, 1000, 0.0, 0.01},
        {{kBiquadUnity, 1000, 0, 0}, 12345, 0.0, 1e-9},
        {{kBiquadGain, 0, -6, 0}, 777, -6.0, 1e-9},
    };
    for (const Row& row : rows)
    {
        Biquad b = Designed(row.design);
        EXPECT_NEAR(Reported(b, row.probeHz), row.expectedDb, row.toleranceDb)
            << "type " << row.design.type << " at " << row.probeHz << " Hz";
    }
    // Zeros on the unit circle: the notch and the prescribed-gain band-stop at f0, the band-pass at DC.
    for (const Design d : {Design{kBiquadNotch, 1000, 0, 2.0}, Design{kBiquadNyquistBandStop, 2000, 0, 1.0}})
    {
        Biquad b = Designed(d);
        EXPECT_LT(Reported(b, d.frequency), -100.0) << d.type;
    }
    Biquad bandPass = Designed({kBiquadNyquistBandPass, 2000, 0, 1.0});
    EXPECT_LT(Reported(bandPass, 0.0), -100.0);
}

TEST(Biquad, MatchedSectionsFollowTheAnalogueMagnitude)
{
    // Analogue prototypes at normalised frequency W = f / f0, damping 1/Q.
    const auto analogue = [](std::int32_t type, double w, double q, double g)
    {
        const std::complex<double> s(0.0, w);
        const std::complex<double> den = s * s + s / q + 1.0;
        switch (type)
        {
        case kBiquadMatchedHighPass:
            return std::abs(s * s / den);
        case kBiquadMatchedLowPass:
            return std::abs(1.0 / den);
        case kBiquadMatchedBandPass:
            return std::abs(s / q / den);
        default:
        {
            const double root = std::sqrt(g);
            return std::abs((s * s + s * root / q + 1.0) / (s * s + s / (root * q) + 1.0));
        }
        }
    };
    const Design designs[] = {{kBiquadMatchedPeaking, 8000, 12, 2.0}, {kBiquadMatchedPeaking, 15000, -9, 0.5},
                              {kBiquadMatchedHighPass, 9000, 0, 0.7}, {kBiquadMatchedLowPass, 14000, 0, 1.5},
                              {kBiquadMatchedLowPass, 3000, 0, 0.3},  {kBiquadMatchedBandPass, 10000, 0, 1.0}};
    for (const Design& d : designs)
    {
        Biquad b = Designed(d);
        // Matched exactly at DC and f0; the zeros are free only near Nyquist, where the analogue curve is left.
        for (double f = 100.0; f < 0.35 * kFs; f += 900.0)
        {
            const double expected =
                measure::Db(analogue(d.type, f / d.frequency, d.q, std::pow(10.0, d.gainDb / 20.0)));
            EXPECT_NEAR(Reported(b, f), expected, 0.4) << "type " << d.type << " at " << f << " Hz";
        }
    }
}

TEST(Biquad, ResetSectionAndUnknownTypesOutputOnlyTheOffsets)
{
    Biquad b;
    b.Reset();
    for (double x : {1.0, -3.0, 0.5}) EXPECT_EQ(b.ProcessStage(x), Biquad::kAntiDenormal);
    Biquad unknown = Designed({99, 1000, 0, 1});
    for (double x : {1.0, -3.0}) EXPECT_EQ(unknown.ProcessStage(x), Biquad::kAntiDenormal);
    Biquad silent = Designed({kBiquadGain, 0, -144, 0});
    for (double x : {1.0, -3.0}) EXPECT_EQ(silent.ProcessStage(x), Biquad::kAntiDenormal);
}

TEST(Biquad, UnityAndZeroGainPassTheInput)
{
    for (const Design d : {Design{kBiquadUnity, 1234, 0, 0}, Design{kBiquadGain, 0, 0, 0}})
    {
        Biquad b = Designed(d);
        for (double x : {1.0, -0.25, 0.75}) EXPECT_NEAR(b.ProcessStage(x), x, 1e-15) << d.type;
    }
}

TEST(Biquad, MagnitudeReadsOnlyTheSnapshot)
{
    Biquad b;
    b.Reset();
    b.Design(kBiquadPeaking, 1000, 6, 1, kFs);
    EXPECT_EQ(b.MagnitudeDb(1000, kFs), 0.0); // no snapshot taken yet
    EXPECT_NEAR(b.MagnitudeDb(-1000, kFs), 6.0, 1e-9);
    b.Design(kBiquadPeaking, 1000, -12, 1, kFs);
    EXPECT_NEAR(b.MagnitudeDb(1000, kFs), 6.0, 1e-9);
    EXPECT_NEAR(b.MagnitudeDb(-1000, kFs), -12.0, 1e-9);
}

TEST(Biquad, CopyCoefficientsKeepsHistoryAndSnapshot)
{
    Biquad source = Designed({kBiquadLowPass, 500, 0, 0.7});
    Biquad target = Designed({kBiquadHighPass, 500, 0, 0.7});
    target.ProcessStage(1.0);
    target.MagnitudeDb(-500, kFs);
    const double x1 = target.x1;
    const double y1 = target.y1;
    const auto snapshot = target.snapshot;
    target.CopyCoefficients(source);
    EXPECT_EQ(target.raw, source.raw);
    EXPECT_EQ(target.norm, source.norm);
    EXPECT_EQ(target.type, source.type);
    EXPECT_EQ(target.x1, x1);
    EXPECT_EQ(target.y1, y1);
    EXPECT_EQ(target.snapshot, snapshot);
}

TEST(Biquad, NyquistPeakingAtZeroGainDesignsForTheSmallestGain)
{
    Biquad zero = Designed({kBiquadNyquistPeaking, 2000, 0, 1});
    Biquad floor = Designed({kBiquadNyquistPeaking, 2000, 0.001, 1});
    EXPECT_EQ(zero.raw, floor.raw);
    EXPECT_NEAR(Reported(zero, 2000), 0.001, 1e-9);
}

TEST(Biquad, BandwidthFactorFollowsItsTableAndSaturates)
{
    const struct
    {
        double hz;
        double k;
    } rows[] = {{10, 0.951},    {503, 0.951},   {504, 0.953},   {2010, 0.959}, {6259, 1.000}, {12010, 1.099},
                {20010, 1.540}, {22010, 1.877}, {22050, 1.886}, {0, 0.951},    {5, 0.951},    {30000, 1.886}};
    for (const auto& row : rows) EXPECT_DOUBLE_EQ(Biquad::BandwidthFactor(row.hz / 44100.0), row.k) << row.hz;
    double previous = 0.0;
    for (int hz = 10; hz <= 22050; hz += 7)
    {
        const double k = Biquad::BandwidthFactor(hz / 44100.0);
        EXPECT_GE(k, previous) << hz;
        EXPECT_DOUBLE_EQ(k, std::round(k * 1000.0) / 1000.0);
        previous = k;
    }
}

TEST(Biquad, MatchedPolesAreContinuousAcrossCriticalDamping)
{
    // Below Q = 0.5 the poles are real (cosh form), above complex (cos form); both meet at Q = 0.5.
    for (std::int32_t type : {kBiquadMatchedHighPass, kBiquadMatchedLowPass, kBiquadMatchedBandPass})
    {
        Biquad below = Designed({type, 2000, 0, 0.5 - 1e-9});
        Biquad above = Designed({type, 2000, 0, 0.5 + 1e-9});
        for (int i = 0; i < kBiquadCoefficientCount; ++i) EXPECT_NEAR(below.raw[i], above.raw[i], 1e-6) << type;
    }
}

} // namespace
