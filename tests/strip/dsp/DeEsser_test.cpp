// The de-esser: its static curve, range, listen modes, shelf response, stability at low rates, and a block that
// computes what its frames one by one do.
#include "strip/dsp/DeEsser.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <random>
#include <vector>

namespace
{
constexpr double kRate = 48000.0;

DeEsser Make(double thresholdDb, double ratio, double rangeDb, int type, double frequency, double gainDb,
             double rate = kRate)
{
    DeEsser deesser;
    // The rate goes in before the settings here and in the block test below; keep that order when
    // adding a case.
    deesser.SetRate(rate);
    deesser.Setup(thresholdDb, ratio, 1.0, 50.0, rangeDb, type, frequency, 0.7, gainDb, 0.0);
    return deesser;
}

// Steady-state gain of a tone of `hz` through the de-esser with a silent side chain, by RMS over whole periods.
double ToneGainDb(DeEsser& deesser, double hz, double rate = kRate)
{
    // The first 0.2 s are left out of the sums, so the filter's starting transient does not count.
    // The measured 9600 frames hold 40 periods at 200 Hz and 3000 at 15 kHz; a tone with a broken
    // period would bias the RMS.
    constexpr int kSettle = 9600;
    constexpr int kMeasure = 9600; // whole periods of every tone used here at 48 kHz
    double in = 0.0;
    double out = 0.0;
    for (int n = 0; n < kSettle + kMeasure; ++n)
    {
        const double x = 0.1 * std::sin(2.0 * std::numbers::pi * hz * n / rate);
        deesser.ProcessSample(x, x, 0.0, 0.0, false, DeEsser::kListenOff, false);
        if (n >= kSettle)
        {
            in += x * x;
            out += deesser.OutL() * deesser.OutL();
        }
    }
    // The sums are powers, so the factor is 10, not 20.
    return 10.0 * std::log10(out / in);
}
} // namespace

TEST(DeEsser, StaticCurveCutsAboveTheThresholdWithinTheRange)
{
    // Ratio 4 gives 20 * (0.25 - 1) = -15 dB, inside the range. Ratio 2 asks for -10 and is held
    // at -6. Ratio 0.5 gives 20 * (2 - 1) = +20, a boost, and a range of zero turns the action
    // off.
    struct Case
    {
        double ratio;
        double rangeDb;
        double expectedDb;
    };
    // Side chain at -10 dBFS, threshold -30 dB: 20 dB over, times (1/ratio - 1).
    for (const Case c : {Case{4.0, -24.0, -15.0}, Case{2.0, -6.0, -6.0}, Case{1.0, -24.0, 0.0}, Case{0.5, -24.0, 20.0},
                         Case{4.0, 0.0, 0.0}})
    {
        DeEsser deesser = Make(-30.0, c.ratio, c.rangeDb, DeEsser::kHighShelf, 5000.0, 0.0);
        const double level = std::pow(10.0, -10.0 / 20.0);
        // The main input is silent, so the gain can come from the side chain alone.
        for (int n = 0; n < 48000; ++n) deesser.ProcessSample(0.0, 0.0, level, -level, false, 0, false);
        EXPECT_NEAR(20.0 * std::log10(deesser.GainValue()), c.expectedDb, 1e-6) << c.ratio << " " << c.rangeDb;
        if (c.expectedDb > 0.0)
        {
            // For a boost the meter takes the reciprocal of the displayed value: a display of 2
            // gives a reduction of 0.5.
            EXPECT_NEAR(deesser.MeterReduction(), 1.0 - 1.0 / deesser.GrDisplay(), 1e-12) << "a boost shows inverted";
        }
    }
}

TEST(DeEsser, BelowTheThresholdTheSectionIsTheStaticShelf)
{
    // With a silent side chain and 0 dB of static gain the section must be transparent. Opposite
    // signs on the two channels would reveal one leaking into the other.
    DeEsser flat = Make(-30.0, 4.0, -24.0, DeEsser::kHighShelf, 5000.0, 0.0);
    std::mt19937 random(3);
    std::uniform_real_distribution<double> noise(-0.01, 0.01);
    for (int n = 0; n < 2000; ++n)
    {
        const double x = noise(random);
        flat.ProcessSample(x, -x, 0.0, 0.0, false, DeEsser::kListenOff, true);
        ASSERT_NEAR(flat.OutL(), x, 1e-12);
        ASSERT_NEAR(flat.OutR(), -x, 1e-12);
    }

    // A static +6 dB high shelf: the cookbook shelf's magnitude, as the biquad designs it independently.
    for (double hz : {200.0, 5000.0, 15000.0})
    {
        // A fresh object for each tone keeps the previous tone's filter state out of the
        // measurement. Zero range leaves only the static gain.
        DeEsser shelf = Make(0.0, 4.0, 0.0, DeEsser::kHighShelf, 5000.0, 6.0);
        Biquad reference;
        reference.Design(kBiquadHighShelf, 5000.0, 6.0, 0.7, kRate);
        reference.MagnitudeDb(-1.0, kRate); // takes the snapshot the curve is read from
        // The three tones sample the shelf's foot, middle and top: close to 0, 3 and 6 dB. The
        // tolerance allows for measuring one side with a finite tone.
        EXPECT_NEAR(ToneGainDb(shelf, hz), reference.MagnitudeDb(hz, kRate), 0.02) << hz;
    }
}

TEST(DeEsser, ListenModesGiveTheRemovedSignalAndTheBand)
{
    // The side chain is silent, so the bell removes nothing although the tone itself passes
    // through it.
    DeEsser delta = Make(-30.0, 4.0, -24.0, DeEsser::kBell, 3000.0, 0.0);
    for (int n = 0; n < 1000; ++n)
    {
        const double x = 0.01 * std::sin(n * 0.3);
        delta.ProcessSample(x, x, 0.0, 0.0, false, DeEsser::kListenDelta, false);
        ASSERT_NEAR(delta.OutL(), 0.0, 1e-12) << "nothing removed, nothing heard";
    }

    DeEsser band = Make(-30.0, 4.0, -24.0, DeEsser::kHighShelf, 5000.0, 0.0);
    double lowPeak = 0.0;
    double highPeak = 0.0;
    for (int n = 0; n < 20000; ++n)
    {
        const double low = 0.5 * std::sin(2.0 * std::numbers::pi * 100.0 * n / kRate);
        const double high = 0.5 * std::sin(2.0 * std::numbers::pi * 15000.0 * n / kRate);
        // Each channel carries its own tone, so one run measures both ends of the band.
        band.ProcessSample(low, high, 0.0, 0.0, false, DeEsser::kListenBand, true);
        if (n > 10000)
        {
            lowPeak = std::max(lowPeak, std::fabs(band.OutL()));
            highPeak = std::max(highPeak, std::fabs(band.OutR()));
        }
    }
    // 100 Hz is 50 times below the corner. A 12 dB per octave slope leaves about (1/50)^2 = 0.0004
    // of it, inside the bound; 6 dB per octave would leave 0.02 and fail.
    EXPECT_LT(lowPeak, 0.5 * 1e-3) << "the high-pass band hides the low tone";
    EXPECT_GT(highPeak, 0.4);
}

TEST(DeEsser, StaysStableWhenTheFrequencyIsAboveHalfTheRate)
{
    const double rate = 8000.0;
    // Half the rate is 4 kHz, a fifth of the requested frequency. The usual bilinear warping,
    // tan(pi * f / rate), would be taken at 2.5 pi, where the tangent has no finite value.
    DeEsser deesser = Make(-40.0, 4.0, -12.0, DeEsser::kHighShelf, 20000.0, 6.0, rate);
    double peak = 0.0;
    for (int n = 0; n < 20000; ++n)
    {
        const double x = 0.5 * std::sin(2.0 * std::numbers::pi * 1000.0 * n / rate);
        // The tone also drives the side chain, about 34 dB over the threshold, so the filter is
        // tested while its gain moves.
        deesser.ProcessSample(x, x, x, x, false, DeEsser::kListenOff, true);
        ASSERT_TRUE(std::isfinite(deesser.OutL()));
        peak = std::max(peak, std::fabs(deesser.OutL()));
    }
    // A +6 dB shelf takes 0.5 to about 1.0 at most once settled; the rest is room for transients,
    // while a diverging filter would soon pass it.
    EXPECT_LT(peak, 2.0);
}

TEST(DeEsser, ABlockComputesWhatItsFramesDo)
{
    // Noise whose level swells across the threshold, cut into blocks that straddle the passes' chunks.
    constexpr int kFrames = 1500;
    std::mt19937 random(11);
    std::uniform_real_distribution<double> noise(-1.0, 1.0);
    std::vector<double> inL(kFrames), inR(kFrames), scL(kFrames), scR(kFrames);
    for (int i = 0; i < kFrames; ++i)
    {
        // The level swings between zero and full about every 628 frames, so the gain attacks and
        // releases more than twice.
        const double swell = 0.5 + 0.5 * std::sin(i * 0.01);
        const auto f = static_cast<std::size_t>(i);
        inL[f] = swell * noise(random);
        inR[f] = swell * noise(random);
        scL[f] = swell * noise(random);
        // The right side chain keeps a steady level, so the two side chains differ in shape as
        // well as in content.
        scR[f] = 0.3 * noise(random);
    }
    // Sizes just below, at and above 64 move the block edges about: the first blocks end at frames
    // 1, 64, 128, 193 and 323. The sequence repeats every 530 frames, and the last block is cut to
    // 110.
    const int cuts[] = {1, 63, 64, 65, 130, 7, 200};
    for (int type : {DeEsser::kLowShelf, DeEsser::kBell, DeEsser::kHighShelf})
        for (int listen : {DeEsser::kListenOff, DeEsser::kListenDelta, DeEsser::kListenBand})
            for (double ratio : {4.0, 0.5})
                for (bool single : {false, true})
                    for (bool narrow : {false, true})
                    {
                        // The loops give 72 combinations, each with new objects; ratio 0.5 covers
                        // the boosting side of the curve.
                        DeEsser frames;
                        frames.SetRate(kRate);
                        frames.Setup(-20.0, ratio, 1.0, 30.0, -12.0, type, 6000.0, 0.9, 3.0, -1.0);
                        // Copied after the setup and before any audio, so both start from the same
                        // state.
                        DeEsser block = frames;
                        std::vector<double> outL(kFrames), outR(kFrames), display(kFrames), reduction(kFrames);
                        for (int start = 0, k = 0; start < kFrames; ++k)
                        {
                            const int n = std::min(cuts[k % 7], kFrames - start);
                            const auto f = static_cast<std::size_t>(start);
                            block.ProcessBlock(&inL[f], &inR[f], &scL[f], &scR[f], single, listen, narrow, &outL[f],
                                               &outR[f], &display[f], &reduction[f], n);
                            start += n;
                        }
                        for (int i = 0; i < kFrames; ++i)
                        {
                            const auto f = static_cast<std::size_t>(i);
                            // The blocks have already run to the end, so their results are kept
                            // per frame while this object catches up.
                            frames.ProcessSample(inL[f], inR[f], scL[f], scR[f], single, listen, narrow);
                            ASSERT_EQ(outL[f], frames.OutL())
                                << type << listen << ratio << single << narrow << " " << i;
                            ASSERT_EQ(outR[f], frames.OutR())
                                << type << listen << ratio << single << narrow << " " << i;
                            ASSERT_EQ(display[f], frames.GrDisplay()) << i;
                            ASSERT_EQ(reduction[f], frames.MeterReduction()) << i;
                        }
                        // A block must also leave its last frame's values behind, as a caller may
                        // read them after it or go on frame by frame.
                        EXPECT_EQ(block.GainValue(), frames.GainValue());
                        EXPECT_EQ(block.OutL(), frames.OutL());
                    }
}
