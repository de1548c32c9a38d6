// Butterworth designs against the closed-form Butterworth magnitudes of the bilinear transform, and measured against
// their reported response.
#include "framework/dsp/ButterworthFilter.h"

#include <cmath>
#include <complex>
#include <gtest/gtest.h>
#include <numbers>
#include <vector>

namespace
{

// Each design is built through Make and read back through ReportedDb, then held against an
// independent source: the formula in ClosedFormDb, a transform of the filter's own impulse
// response, or a level known in advance at the cut-off and band edges. The table kDesigns feeds
// the first two tests, so a new row is checked both ways. The formula vouches for the reported
// response, and the impulse response ties Process to that report. The last two tests compare pairs
// of filters for exact equality, covering Reset and the order limits.
constexpr double kPi = std::numbers::pi;

// Takes an amplitude, hence the factor 20; a squared magnitude needs 10, as in the last line of
// ClosedFormDb. Zero gives minus infinity.
double Db(double magnitude)
{
    return 20.0 * std::log10(magnitude);
}

// Rows are filled by position, and the order here differs from the arguments of Setup, where fs
// comes second.
struct Settings
{
    ButterworthKind kind;
    int order;
    // In Hz: the cut-off of the pass and plain shelf kinds, the arithmetic centre of the band
    // kinds.
    double frequency;
    // Full width in Hz, half on each side of frequency; zero in rows without a band, whose
    // expected level does not depend on it.
    double width;
    double gainDb;
    double fs;
};

// |H|^2 of a bilinear Butterworth design: the analogue magnitude at the pre-warped frequency tan(pi f / fs).
double ClosedFormDb(const Settings& s, double f)
{
    const double w = std::tan(kPi * f / s.fs);
    const double wc = std::tan(kPi * s.frequency / s.fs);
    const double lower = std::tan(kPi * (s.frequency - s.width / 2.0) / s.fs);
    const double upper = std::tan(kPi * (s.frequency + s.width / 2.0) / s.fs);
    // Zero at w = sqrt(lower * upper) and 1 at both edges: at w = upper it is (upper^2 - lower *
    // upper) / (upper * (upper - lower)) = 1. That lets the low-pass and shelf formulas serve the
    // band kinds unchanged. A width of zero divides by zero here, but the kinds without a band
    // never read the result.
    const double band = std::abs((w * w - lower * upper) / (w * (upper - lower))); // band-pass variable
    const double g = std::pow(10.0, s.gainDb / 20.0);
    const auto pass = [&](double x) { return 1.0 / (1.0 + std::pow(x, 2.0 * s.order)); };
    const auto shelf = [&](double x)
    {
        const double x2n = std::pow(x, 2.0 * s.order);
        // Power is g^2 at x = 0, g at x = 1 and tends to 1 for large x. For 10 dB, g is 3.162,
        // which gives 10 dB, 5 dB and 0 dB.
        return (x2n + g) / (x2n + 1.0 / g);
    };
    double power = 1.0;
    switch (s.kind)
    {
    case ButterworthKind::kLowPass:
        power = pass(w / wc);
        break;
    case ButterworthKind::kHighPass:
        power = pass(wc / w);
        break;
    case ButterworthKind::kBandPass:
        power = pass(band);
        break;
    case ButterworthKind::kBandStop:
        // At the centre band is 0, so x is infinite, the power 0 and the level minus infinity; the
        // -200 dB limit in the test skips such a point.
        power = pass(1.0 / band);
        break;
    case ButterworthKind::kLowShelf:
        power = shelf(w / wc);
        break;
    case ButterworthKind::kHighShelf:
        power = shelf(wc / w);
        break;
    case ButterworthKind::kBandShelf:
        power = shelf(band);
        break;
    }
    return 10.0 * std::log10(power);
}

ButterworthFilter Make(const Settings& s)
{
    ButterworthFilter f;
    f.Setup(s.kind, s.fs, s.order, s.frequency, s.width, s.gainDb);
    return f;
}

double ReportedDb(const ButterworthFilter& f, double hz, double fs)
{
    // Response takes cycles per sample, not Hz: 12000 Hz at 48000 Hz is 0.25.
    return Db(std::abs(f.Response(hz / fs)));
}

// Columns follow Settings. The rows cover every kind, with orders from 1 to 16. Cut-offs and band
// edges must lie strictly between 0 and fs / 2, since the pre-warping tangent is unbounded at fs /
// 2 and negative beyond it.
const Settings kDesigns[] = {
    {ButterworthKind::kLowPass, 1, 1000, 0, 0, 48000},      {ButterworthKind::kLowPass, 4, 12000, 0, 0, 44100},
    {ButterworthKind::kLowPass, 16, 3000, 0, 0, 48000},     {ButterworthKind::kHighPass, 3, 200, 0, 0, 48000},
    {ButterworthKind::kHighPass, 16, 5000, 0, 0, 96000},    {ButterworthKind::kBandPass, 1, 1000, 400, 0, 48000},
    {ButterworthKind::kBandPass, 6, 5000, 2000, 0, 44100},  {ButterworthKind::kBandPass, 16, 800, 300, 0, 48000},
    {ButterworthKind::kBandStop, 2, 2000, 1000, 0, 48000},  {ButterworthKind::kBandStop, 9, 9000, 3000, 0, 48000},
    {ButterworthKind::kLowShelf, 1, 300, 0, 9, 48000},      {ButterworthKind::kLowShelf, 8, 150, 0, -12, 44100},
    {ButterworthKind::kHighShelf, 2, 6000, 0, 6, 48000},    {ButterworthKind::kHighShelf, 16, 3000, 0, -18, 48000},
    {ButterworthKind::kBandShelf, 1, 1000, 500, 6, 48000},  {ButterworthKind::kBandShelf, 5, 3000, 2000, -9, 48000},
    {ButterworthKind::kBandShelf, 16, 700, 200, 12, 96000},
};

TEST(ButterworthFilter, ReportedResponseIsTheClosedFormButterworthMagnitude)
{
    for (const Settings& s : kDesigns)
    {
        const ButterworthFilter f = Make(s);
        // About eight points per octave, stopping below fs / 2, where the tangent in the formula
        // grows without bound.
        for (double hz = 20.0; hz < s.fs / 2.0; hz *= 1.09)
        {
            const double expected = ClosedFormDb(s, hz);
            if (expected < -200.0) continue; // below double precision of the product of sections
            EXPECT_NEAR(ReportedDb(f, hz, s.fs), expected, 1e-6)
                << "kind " << static_cast<int>(s.kind) << " order " << s.order << " at " << hz << " Hz";
        }
    }
}

TEST(ButterworthFilter, MeasuredImpulseResponseAgreesWithReported)
{
    for (const Settings& s : kDesigns)
    {
        ButterworthFilter f = Make(s);
        // 131072 samples, about 2.7 s at 48 kHz. The sum below equals the full response only if
        // the ringing has died away by the end, so a much narrower or lower design may need more.
        std::vector<double> h(1 << 17);
        for (std::size_t n = 0; n < h.size(); ++n) h[n] = f.Process(n == 0 ? 1.0 : 0.0);
        for (double hz : {40.0, 150.0, 700.0, 1000.0, 2900.0, 5000.0, 11000.0, 20000.0})
        {
            const double reported = ReportedDb(f, hz, s.fs);
            // Below an amplitude of 1e-5 the sum is what remains after large terms cancel, too
            // small to hold to 0.01 dB.
            if (reported < -100.0) continue;
            const double w = 2.0 * kPi * hz / s.fs;
            std::complex<double> sum = 0.0;
            // The Fourier sum of h evaluated at exactly w, so the test frequencies need not fall
            // on bins of the window.
            for (std::size_t n = 0; n < h.size(); ++n) sum += h[n] * std::polar(1.0, -w * static_cast<double>(n));
            EXPECT_NEAR(Db(std::abs(sum)), reported, 0.01)
                << "kind " << static_cast<int>(s.kind) << " order " << s.order << " at " << hz << " Hz";
        }
    }
}

TEST(ButterworthFilter, HalfPowerAtTheCutOffAndSixDbPerOctaveAndOrderFarFromIt)
{
    const double fs = 48000.0;
    // About -3.0103 dB; computed rather than typed in, because a rounded -3 would miss the 1e-9
    // tolerance.
    const double halfPower = Db(std::sqrt(0.5));
    for (int order : {1, 2, 3, 8, 16})
    {
        const ButterworthFilter low = Make({ButterworthKind::kLowPass, order, 100, 0, 0, fs});
        const ButterworthFilter high = Make({ButterworthKind::kHighPass, order, 8000, 0, 0, fs});
        EXPECT_NEAR(ReportedDb(low, 100, fs), halfPower, 1e-9) << order;
        EXPECT_NEAR(ReportedDb(high, 8000, fs), halfPower, 1e-9) << order;
        // Five octaves from the cut-off, where the pre-warping has not yet bent the frequency axis.
        const double wide = 96000.0;
        const ButterworthFilter farLow = Make({ButterworthKind::kLowPass, order, 20, 0, 0, wide});
        const ButterworthFilter farHigh = Make({ButterworthKind::kHighPass, order, 20000, 0, 0, wide});
        // 640 Hz is 20 * 2^5, so the pair spans the sixth octave above the cut-off. The low-pass
        // falls with frequency, so the lower one is the minuend and the slope comes out positive:
        // about 96.3 dB for order 16.
        const double lowSlope = ReportedDb(farLow, 640, wide) - ReportedDb(farLow, 1280, wide);
        const double highSlope = ReportedDb(farHigh, 1250, wide) - ReportedDb(farHigh, 625, wide);
        EXPECT_NEAR(lowSlope, 6.0206 * order, 0.005 * order + 0.005) << order;
        EXPECT_NEAR(highSlope, 6.0206 * order, 0.005 * order + 0.005) << order;
        const ButterworthFilter pass = Make({ButterworthKind::kBandPass, order, 4000, 1000, 0, fs});
        const ButterworthFilter stop = Make({ButterworthKind::kBandStop, order, 4000, 1000, 0, fs});
        // The edges are 4000 -/+ 1000 / 2 Hz. Each edge is pre-warped by itself, so half power
        // falls exactly there although the warped band is not symmetric about 4000 Hz.
        EXPECT_NEAR(ReportedDb(pass, 3500, fs), halfPower, 1e-9) << order;
        EXPECT_NEAR(ReportedDb(pass, 4500, fs), halfPower, 1e-9) << order;
        EXPECT_NEAR(ReportedDb(stop, 3500, fs), halfPower, 1e-9) << order;
        EXPECT_NEAR(ReportedDb(stop, 4500, fs), halfPower, 1e-9) << order;
        EXPECT_NEAR(ReportedDb(stop, 0, fs), 0.0, 1e-9) << order;
        // Shelves: full gain on their side, half of it at the cut-off or band edges, unity far away.
        const ButterworthFilter lowShelf = Make({ButterworthKind::kLowShelf, order, 500, 0, 10, fs});
        const ButterworthFilter highShelf = Make({ButterworthKind::kHighShelf, order, 500, 0, -10, fs});
        const ButterworthFilter bandShelf = Make({ButterworthKind::kBandShelf, order, 4000, 1000, 8, fs});
        EXPECT_NEAR(ReportedDb(lowShelf, 0, fs), 10.0, 1e-9) << order;
        EXPECT_NEAR(ReportedDb(lowShelf, 500, fs), 5.0, 1e-9) << order;
        EXPECT_NEAR(ReportedDb(lowShelf, fs / 2, fs), 0.0, 1e-9) << order;
        EXPECT_NEAR(ReportedDb(highShelf, fs / 2, fs), -10.0, 1e-9) << order;
        EXPECT_NEAR(ReportedDb(highShelf, 500, fs), -5.0, 1e-9) << order;
        EXPECT_NEAR(ReportedDb(highShelf, 0, fs), 0.0, 1e-9) << order;
        EXPECT_NEAR(ReportedDb(bandShelf, 3500, fs), 4.0, 1e-9) << order;
        EXPECT_NEAR(ReportedDb(bandShelf, 4500, fs), 4.0, 1e-9) << order;
        EXPECT_NEAR(ReportedDb(bandShelf, 0, fs), 0.0, 1e-9) << order;
    }
}

TEST(ButterworthFilter, ResetClearsTheStateAndKeepsTheDesign)
{
    const Settings s{ButterworthKind::kBandPass, 4, 1000, 300, 0, 48000};
    ButterworthFilter used = Make(s);
    // A tone of about 764 Hz, close to the 850 to 1150 Hz band, leaves the sections with non-zero
    // state for Reset to clear.
    for (int n = 0; n < 1000; ++n) used.Process(std::sin(0.1 * n));
    used.Reset();
    ButterworthFilter fresh = Make(s);
    for (int n = 0; n < 200; ++n)
    {
        const double x = n == 0 ? 1.0 : 0.0;
        // Exact equality is meant: equal coefficients and equal state run the same arithmetic, so
        // any residue or changed coefficient shows up.
        EXPECT_EQ(used.Process(x), fresh.Process(x)) << n;
    }
}

TEST(ButterworthFilter, OrderIsLimitedToWhatTheDesignHolds)
{
    const double fs = 48000.0;
    const ButterworthFilter tooHigh = Make({ButterworthKind::kBandStop, 40, 3000, 500, 0, fs});
    const ButterworthFilter highest = Make({ButterworthKind::kBandStop, 16, 3000, 500, 0, fs});
    const ButterworthFilter none = Make({ButterworthKind::kLowPass, 0, 3000, 0, 0, fs});
    const ButterworthFilter first = Make({ButterworthKind::kLowPass, 1, 3000, 0, 0, fs});
    // Order 40 has to stop at the capacity of the design. The comparison below shows that it then
    // acts as order 16, and that order 0 acts as order 1.
    EXPECT_EQ(tooHigh.Design().sectionCount, ButterworthDesign::kMaxSections);
    for (double hz : {1000.0, 2800.0, 9000.0})
    {
        EXPECT_EQ(ReportedDb(tooHigh, hz, fs), ReportedDb(highest, hz, fs));
        EXPECT_EQ(ReportedDb(none, hz, fs), ReportedDb(first, hz, fs));
    }
}

} // namespace
