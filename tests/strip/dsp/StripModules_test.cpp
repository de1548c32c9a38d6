// Modules inside the chain against their closed forms: equaliser responses and the response curve, the compressor's
// static curve, the gate's range, the limiter's ceiling and the strip meters' modes.
#include "StripRig.h"
#include "strip/dsp/StereoPlacement.h"
#include "strip/dsp/StripMeterMode.h"

#include <atomic>
#include <gtest/gtest.h>
#include <limits>
#include <thread>

namespace
{

constexpr double kRate = 48000.0;
constexpr std::size_t kSettle = 48000; // 1 s: faders and filter glides have settled
constexpr std::size_t kMeasure = 9600;

// Gain in dB of the strip's left channel for a sine at f, measured after the settling time.
double MeasuredGainDb(StripRig& rig, double f)
{
    rig.Reset();
    const Stereo in = Sine(kSettle + kMeasure, f, kRate, 0.25);
    const Stereo out = rig.Run(in);
    return RmsDb(out.left, kSettle) - RmsDb(in.left, kSettle);
}

// Second-order high-pass of quality q, analogue prototype.
double HighPassDb(double f, double fc, double q)
{
    const double x = f / fc;
    return 10.0 * std::log10(x * x * x * x / ((1.0 - x * x) * (1.0 - x * x) + x * x / (q * q)));
}

TEST(StripEqualiser, HighPassOf12DbFollowsItsClosedForm)
{
    StripRig rig;
    auto& eq = rig.settings.filter[0];
    eq.hpOnOff = 1;
    eq.hpFreq = 200.0;
    eq.hpSlope = 1;
    for (double f : {50.0, 100.0, 200.0, 400.0, 2000.0})
        EXPECT_NEAR(MeasuredGainDb(rig, f), HighPassDb(f, 200.0, EqualiserDsp::kSlopeQ), 0.15) << f;
}

TEST(StripEqualiser, BellAndItsResponseCurveAgreeWithTheMeasuredGain)
{
    StripRig rig;
    rig.settings.filter[0].band[EqSettings::kHmf] = {1, 1, 1000.0, 6.0, 1.0, 0};
    EXPECT_NEAR(MeasuredGainDb(rig, 1000.0), 6.0, 0.05);
    EXPECT_NEAR(MeasuredGainDb(rig, 50.0), 0.0, 0.1);
    rig.Reset();
    EXPECT_NEAR(rig.dsp->EqResponseDb(0, -1.0, kRate, true), 0.0, 0.1);
    for (double f : {200.0, 700.0, 1000.0, 1500.0, 5000.0})
    {
        const double curve = rig.dsp->EqResponseDb(0, f, kRate, true);
        EXPECT_NEAR(curve, MeasuredGainDb(rig, f), 0.05) << f;
    }
}

// A soloed bell is heard through its listen filter: a band-pass of 0 dB at its frequency, without the bell's gain.
TEST(StripEqualiser, SoloedBandIsHeardThroughItsListenFilter)
{
    StripRig rig;
    auto& eq = rig.settings.filter[0];
    eq.hpOnOff = 1;
    eq.band[EqSettings::kHmf] = {1, 1, 1000.0, 6.0, 1.0, 1};
    eq.band[EqSettings::kMf] = {1, 1, 300.0, 12.0, 1.0, 0};
    EXPECT_NEAR(MeasuredGainDb(rig, 1000.0), 0.0, 0.1);
    EXPECT_LT(MeasuredGainDb(rig, 100.0), -15.0);
    EXPECT_LT(MeasuredGainDb(rig, 10000.0), -15.0);
    rig.Reset();
    rig.dsp->EqResponseDb(0, -1.0, kRate, true);
    EXPECT_NEAR(rig.dsp->EqResponseDb(0, 1000.0, kRate, true), 0.0, 0.1);
}

TEST(StripEqualiser, ToleranceModeGivesTheChannelsTheirOwnDesigns)
{
    StripRig rig;
    rig.settings.eqTolerances = 1;
    rig.settings.filter[0].band[EqSettings::kHf] = {1, 0, 8000.0, 6.0, 0.7, 0};
    rig.Reset();
    const FilterBand& left = rig.dsp->Equaliser(0).Band(EqSettings::kHf, 0);
    const FilterBand& right = rig.dsp->Equaliser(0).Band(EqSettings::kHf, 1);
    EXPECT_NE(left.Frequency(), right.Frequency());
    for (const FilterBand* b : {&left, &right})
    {
        EXPECT_NEAR(b->Frequency() / 8000.0, 1.0, 0.087);
        EXPECT_NEAR(b->Gain(), 6.0, 0.37);
    }
    // Editing the gain redraws the gains only: the frequencies return to the parameter's value.
    rig.dsp->UpdateFilterBand(0, EqSettings::kHf, rig.settings, EqualiserDsp::kChangedGain);
    rig.dsp->ProcessBlock(rig.settings, nullptr, 0, nullptr, 0, nullptr, 0, 0, rig.transport);
    rig.dsp->EqResponseDb(0, -1.0, kRate, true);
    const double a = rig.dsp->EqResponseDb(0, 8000.0, kRate, true);
    const double b = rig.dsp->EqResponseDb(0, 8000.0, kRate, false);
    EXPECT_NE(a, b);
}

// The curve is read on another thread while the audio thread redesigns gliding bands: every point stays within
// the range the settings allow.
TEST(StripEqualiser, ResponseCurveReadsSafelyBesideProcessing)
{
    StripRig rig;
    rig.settings.filter[0].band[EqSettings::kMf] = {1, 1, 1000.0, 6.0, 1.0, 0};
    rig.Reset();
    std::atomic<bool> stop{false};
    std::atomic<int> bad{0};
    std::thread reader(
        [&]
        {
            while (!stop.load())
            {
                const double first = rig.dsp->EqResponseDb(0, -1.0, kRate, true);
                if (!(std::fabs(first) < 0.5)) ++bad;
                for (double f = 100.0; f < 20000.0; f *= 1.3)
                {
                    const double db = rig.dsp->EqResponseDb(0, f, kRate, true);
                    if (!(db > -0.5 && db < 18.5)) ++bad;
                }
            }
        });
    const Stereo block = Noise(512, 0.25);
    for (int b = 0; b < 400; ++b)
    {
        rig.settings.filter[0].band[EqSettings::kMf].gain = (b % 2) ? 18.0 : 0.0;
        rig.dsp->UpdateFilterBand(0, EqSettings::kMf, rig.settings, EqualiserDsp::kChangedGain);
        rig.Run(block);
    }
    stop = true;
    reader.join();
    EXPECT_EQ(bad.load(), 0);
}

// VCA: above the threshold the level moves 1/ratio as far as the input (linear amplitudes, 6 dB per doubling).
TEST(StripCompressor, SquareWaveSettlesOnTheStaticCurve)
{
    for (int placement : {kPlacementStereo, kPlacementLeft})
    {
        StripRig rig;
        auto& c = rig.settings.comp[0];
        c.header.onOff = 1;
        c.header.placement = placement;
        c.threshold = -20.0;
        c.ratio = 4.0;
        c.attack = 1.0;
        rig.Reset();
        const double a = 0.4;
        Stereo in(kSettle);
        for (std::size_t i = 0; i < in.size(); ++i) in.left[i] = in.right[i] = (i / 50) % 2 ? a : -a;
        const Stereo out = rig.Run(in);
        const double level = a * Compressor::kSideChainTrim;
        const double t = std::exp(-20.0 / VcaStage::kSlopeDb);
        const double g = ((level - t) / 4.0 + t) / level;
        EXPECT_NEAR(std::fabs(out.left.back()), a * g, 1e-9);
        const double right = placement == kPlacementLeft ? a : a * g;
        EXPECT_NEAR(std::fabs(out.right.back()), right, 1e-9);
        // The module's follower and the totals settle at the reduction; a left-only module leaves the right total.
        EXPECT_NEAR(rig.dsp->GrFollower(StripProcessor::kCompFollower).Output(), 1.0 - g, 1e-6);
        EXPECT_NEAR(rig.dsp->GrFollower(StripProcessor::kTotalLeft).Output(), 1.0 - g, 1e-6);
        EXPECT_NEAR(rig.dsp->GrFollower(StripProcessor::kTotalRight).Output(),
                    placement == kPlacementLeft ? 0.0 : 1.0 - g, 1e-6);
    }
}

TEST(StripGate, ClosedGateLeavesItsRange)
{
    StripRig rig;
    auto& g = rig.settings.gate[0];
    g.header.onOff = 1;
    g.threshold = -20.0;
    g.range = -30.0;
    rig.Reset();
    const Stereo in = Sine(2 * kSettle, 440.0, kRate, 0.05); // -26 dBFS peak: below the threshold
    const Stereo out = rig.Run(in);
    EXPECT_NEAR(RmsDb(out.left, kSettle) - RmsDb(in.left, kSettle), -30.0, 0.05);
}

struct LimiterCase
{
    int osIndex;
    double releaseMs;
    int autoRelease;
};

class StripLimiter : public ::testing::TestWithParam<LimiterCase>
{
};

TEST_P(StripLimiter, StaysUnderItsCeiling)
{
    const LimiterCase c = GetParam();
    StripRig rig;
    rig.settings.osIndex = c.osIndex;
    auto& l = rig.settings.limit[0];
    l.header.onOff = 1;
    l.gain = 18.0;
    l.ceiling = -1.0;
    l.release = c.releaseMs;
    l.autoRelease = c.autoRelease;
    rig.Reset();
    const Stereo out = rig.Run(Noise(3 * 48000, 0.25, 5));
    double peak = 0.0;
    for (std::size_t i = 24000; i < out.size(); ++i)
        peak = std::max({peak, std::fabs(out.left[i]), std::fabs(out.right[i])});
    EXPECT_LT(20.0 * std::log10(peak), -1.0 + 0.05);
    EXPECT_GT(20.0 * std::log10(peak), -1.0 - 1.0); // it does limit, not just attenuate
}

INSTANTIATE_TEST_SUITE_P(Releases, StripLimiter,
                         ::testing::Values(LimiterCase{0, 10.0, 0}, LimiterCase{0, 100.0, 0}, LimiterCase{0, 10.0, 1},
                                           LimiterCase{1, 10.0, 0}, LimiterCase{2, 10.0, 0}, LimiterCase{2, 500.0, 1}));

// Release 100 ms without auto release: once the burst has left the window the reduction halves every 100 ms.
TEST(StripLimiter, ReductionHalvesEveryReleaseTime)
{
    StripRig rig;
    auto& l = rig.settings.limit[0];
    l.header.onOff = 1;
    l.ceiling = -6.0;
    l.release = 100.0;
    l.autoRelease = 0;
    const int latency = rig.Reset();
    const std::size_t burstEnd = 24000 + 480;
    Stereo in(burstEnd + 24000);
    for (std::size_t i = 0; i < in.size(); ++i) in.left[i] = in.right[i] = i >= 24000 && i < burstEnd ? 1.0 : 0.1;
    const Stereo out = rig.Run(in);
    auto reduction = [&](double seconds)
    {
        const std::size_t i = burstEnd + static_cast<std::size_t>(seconds * kRate);
        return 1.0 - out.left[i + static_cast<std::size_t>(latency)] / in.left[i];
    };
    EXPECT_GT(reduction(0.05), 0.2);
    EXPECT_NEAR(reduction(0.15) / reduction(0.05), 0.5, 0.01);
    EXPECT_NEAR(reduction(0.25) / reduction(0.15), 0.5, 0.01);
}

// Odd harmonics only from an odd curve, even ones once the even drive is up: the DFT of the strip's output.
TEST(StripSaturation, HarmonicsFollowTheDrives)
{
    const double f = 750.0; // 64 samples a period at 48 kHz: every harmonic falls on a bin
    auto harmonicsDb = [&](double even, double odd)
    {
        StripRig rig;
        rig.settings.saturation.header.onOff = 1;
        rig.settings.saturation.evenHarmonics = even;
        rig.settings.saturation.oddHarmonics = odd;
        rig.Reset();
        const Stereo out = rig.Run(Sine(kSettle + 4800, f, kRate, 0.5));
        std::array<double, 4> db{};
        for (int h = 1; h <= 3; ++h)
        {
            double re = 0.0;
            double im = 0.0;
            for (std::size_t i = kSettle; i < out.size(); ++i)
            {
                const double w = 2.0 * std::numbers::pi * h * f * static_cast<double>(i) / kRate;
                re += out.left[i] * std::cos(w);
                im += out.left[i] * std::sin(w);
            }
            db[static_cast<unsigned>(h)] = 20.0 * std::log10(2.0 * std::hypot(re, im) / 4800.0);
        }
        return db;
    };
    const auto odd = harmonicsDb(0.0, 60.0);
    EXPECT_LT(odd[2] - odd[1], -100.0);
    EXPECT_GT(odd[3] - odd[1], -60.0);
    const auto even = harmonicsDb(60.0, 0.0);
    EXPECT_GT(even[2] - even[1], -60.0);
}

TEST(ModuleFader, ReachesNinetyPercentIn20Ms)
{
    ModuleFader fader;
    fader.Setup(kRate);
    std::vector<double> at;
    for (int i = 1; i <= 1920; ++i)
    {
        fader.Next(1.0);
        if (i == 960 || i == 1920) at.push_back(fader.Output());
    }
    EXPECT_NEAR(at[0], 0.9, 1e-9);
    EXPECT_NEAR(at[1], 0.99, 1e-9);
    EXPECT_EQ(fader.GetState(), ModuleFader::kFading);
    for (int i = 0; i < 2000; ++i) fader.Next(1.0);
    EXPECT_EQ(fader.GetState(), ModuleFader::kOn);
    EXPECT_EQ(fader.Output(), 1.0);
}

TEST(StripMeters, RmsReadsThreeDecibelsHigher)
{
    StripRig rig;
    rig.settings.meterMode = kMeterRms;
    rig.Reset();
    rig.Run(Sine(48000, 1000.0, kRate, 0.5));
    // A sine of peak 0.5 has an RMS of 0.5 / sqrt 2; the reading adds 3 dB.
    const double expected = 20.0 * std::log10(0.5 / std::sqrt(2.0)) + 3.0;
    EXPECT_NEAR(rig.dsp->MeterValueDb(0), expected, 0.05);
    EXPECT_NEAR(rig.dsp->MeterValueDb(2), expected, 0.05);
    EXPECT_NEAR(rig.dsp->MeterValueDb(3), expected, 0.05);
}

TEST(StripMeters, PeakHoldsFullScaleForTwoSeconds)
{
    StripRig rig;
    rig.settings.meterMode = kMeterPeak;
    rig.Reset();
    Stereo head(static_cast<std::size_t>(1.9 * kRate));
    head.left[0] = 1.0;
    rig.Run(head);
    EXPECT_NEAR(rig.dsp->MeterValueDb(0), 0.0, 1e-9);
    rig.Run(Stereo(static_cast<std::size_t>(0.6 * kRate)));
    EXPECT_LT(rig.dsp->MeterValueDb(0), -20.0);
    EXPECT_EQ(rig.dsp->MeterValueDb(1), -std::numeric_limits<double>::infinity());
}

} // namespace
