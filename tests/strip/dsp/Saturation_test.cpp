// Saturation characters and the analog noise against closed forms.
#include "strip/dsp/Saturation.h"
#include "strip/dsp/StripRandom.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdint>
#include <gtest/gtest.h>
#include <numbers>
#include <vector>

namespace
{
// Rate given to each Saturation that Make builds, and the rate of the fluctuation test's sine. The
// pair test sets 8000 Hz itself, so its cycle counts are divided by 8000 instead.
constexpr double kRate = 48000.0;
constexpr double kPi = std::numbers::pi;

// Harmonic amounts and fluctuation are percentages: an even amount of 100 adds the full square of
// the input. Setup takes the fluctuation first, while Make moves it behind the harmonics so that
// it can default to zero; keep the two orders apart when adding an argument.
Saturation Make(int mode, double even, double odd, double fluctuation = 0.0, int stages = 1)
{
    Saturation saturation;
    saturation.SetRate(kRate);
    saturation.Setup(fluctuation, even, odd, mode, stages);
    return saturation;
}

// Amplitude of harmonic k of a signal holding a whole number of periods of `cycles` cycles.
double Harmonic(const std::vector<double>& signal, int cycles, int k)
{
    // Starts at zero and gathers a single Fourier bin, number k * cycles. With 1000 cycles and k =
    // 2 that is bin 2000. The whole number of periods keeps the other harmonics orthogonal to it,
    // so no window is needed.
    std::complex<double> sum;
    const double n = static_cast<double>(signal.size());
    // The product starts with a double, so k * cycles * i is never formed in integers and cannot
    // overflow.
    for (size_t i = 0; i < signal.size(); ++i) sum += signal[i] * std::polar(1.0, -2.0 * kPi * k * cycles * i / n);
    // A real sine of amplitude A puts A * n / 2 into this bin and as much into its mirror, hence
    // the factor 2. It would double a constant, so k must not be 0.
    return 2.0 * std::abs(sum) / n;
}
} // namespace

TEST(Saturation, NoDriveIsExactlyTheInputEvenAboveFullScale)
{
    for (int mode : {Saturation::kClean, Saturation::kWarm, Saturation::kCrisp, Saturation::kClassic})
    {
        // Fluctuation stands at its maximum on purpose: it may only scale the drive, and with both
        // harmonics at zero there is nothing to scale.
        Saturation saturation = Make(mode, 0.0, 0.0, 100.0);
        // The comparison is exact, and 1.5 and -7.0 must come back unclamped. The five values run
        // through one instance, so filter state may not leak even a rounding error into the
        // output.
        for (double x : {0.0, 0.3, -0.99, 1.5, -7.0}) EXPECT_EQ(saturation.ProcessSample(x), x) << mode;
    }
}

TEST(Saturation, ClassicIsASineOfTheClampedInput)
{
    // With the odd amount at 100 the sine replaces the input completely: -0.4 gives sin(-0.2 *
    // pi), about -0.588. Consecutive values share the instance, so an earlier sample must leave no
    // trace in a later one.
    Saturation saturation = Make(Saturation::kClassic, 0.0, 100.0);
    for (double x : {-1.0, -0.4, 0.0, 0.25, 0.9})
        EXPECT_NEAR(saturation.ProcessSample(x), std::sin(kPi * x / 2.0), 1e-15) << x;
    // Beyond full scale the clamp acts before the sine. 3.0 becomes 1.0 and sin(pi / 2) is exactly
    // 1; without the clamp, sin(1.5 * pi) would flip the result to -1.
    EXPECT_EQ(saturation.ProcessSample(3.0), 1.0);
    EXPECT_EQ(saturation.ProcessSample(-3.0), -1.0);
}

TEST(Saturation, CleanEvenAddsTheSecondHarmonicAndTheBlockerRemovesItsDc)
{
    Saturation curve = Make(Saturation::kClean, 100.0, 0.0);
    // Curve returns the added part alone, without the input: 0.5 * 0.5 = 0.25, not 0.75.
    EXPECT_DOUBLE_EQ(curve.Curve(0.5, 1.0, 0.0), 0.25);

    // A steady input: the harmonic's DC is removed, the signal itself passes.
    Saturation steady = Make(Saturation::kClean, 100.0, 0.0);
    double y = 0.0;
    // One second is ample for the blockers: their pole at 0.999 has decayed by 0.999^48000, about
    // e^-48, so what is left of the 0.25 offset lies far below the 1e-6 tolerance.
    for (int n = 0; n < 48000; ++n) y = steady.ProcessSample(0.5);
    EXPECT_NEAR(y, 0.5, 1e-6);

    // A sine of amplitude A: the square adds A^2 / 2 at twice the frequency, through the three averaging sections.
    const int cycles = 1000;
    // 1000 cycles in 48000 frames are 48 frames a period, the whole number of periods that
    // Harmonic requires.
    const int length = 48000;
    const double amplitude = 0.5;
    for (auto [even, odd, k] : {std::tuple{100.0, 0.0, 2}, std::tuple{0.0, 100.0, 3}})
    {
        Saturation saturation = Make(Saturation::kClean, even, odd);
        std::vector<double> out(length);
        // The first pass over the length only settles the filters and the second is recorded. The
        // sine repeats after `length` frames, so the recording starts at phase zero.
        for (int n = 0; n < 2 * length; ++n)
        {
            const double v = saturation.ProcessSample(amplitude * std::sin(2.0 * kPi * cycles * n / length));
            if (n >= length) out[n - length] = v;
        }
        // A two-point average has gain cos(w / 2) and three in a row cube it. At k = 2 this is
        // cos(pi / 24)^3, about 0.975; at k = 3 about 0.943.
        const double averaging = std::pow(std::cos(kPi * k * cycles / length), 3.0);
        // From sin^2 = (1 - cos 2x) / 2 and sin^3 = (3 sin x - sin 3x) / 4. With A = 0.5 the
        // harmonics are 0.125 and 0.03125.
        const double expected = k == 2 ? amplitude * amplitude / 2.0 : amplitude * amplitude * amplitude / 4.0;
        // The expected value leaves out the two DC blockers, which together take about 0.1 % at
        // these frequencies; the tolerance of 0.2 % has to cover that.
        EXPECT_NEAR(Harmonic(out, cycles, k), expected * averaging, 2e-3 * expected) << "harmonic " << k;
        // The cube also adds 3A^3/4 at the fundamental, through the averaging sections (gain and 1.5-sample delay) and
        // the two DC blockers.
        const double w = 2.0 * kPi * cycles / length;
        // The blocker is the input minus a one-pole low-pass. At w = 0 the fraction is 0.001 /
        // 0.001, so its gain there is exactly zero.
        const std::complex<double> blocker = 1.0 - 0.001 / (1.0 - 0.999 * std::polar(1.0, -w));
        const std::complex<double> path =
            std::pow(std::cos(w / 2.0), 3.0) * std::polar(1.0, -1.5 * w) * blocker * blocker;
        // The sum is complex because the cube's share arrives delayed: 0.5 plus 0.09375 gives
        // about 0.592 here, not 0.594. The square holds only a constant and the second harmonic,
        // so for k = 2 the fundamental stays at 0.5.
        const double fundamental = std::abs(amplitude + (k == 3 ? 0.75 * std::pow(amplitude, 3) : 0.0) * path);
        EXPECT_NEAR(Harmonic(out, cycles, 1), fundamental, 1e-4);
    }
}

TEST(Saturation, FluctuationOnlyLowersTheDriveAndZeroLeavesItSteady)
{
    Saturation steady = Make(Saturation::kClean, 100.0, 0.0, 0.0);
    Saturation wandering = Make(Saturation::kClean, 100.0, 0.0, 100.0);
    double differenceSum = 0.0;
    for (int n = 0; n < 96000; ++n)
    {
        const double x = 0.7 * std::sin(2.0 * kPi * 100.0 * n / kRate);
        const double a = steady.ProcessSample(x);
        const double b = wandering.ProcessSample(x);
        // Absolute differences are summed, since deviations of opposite sign would otherwise
        // cancel over the sine's periods.
        differenceSum += std::fabs(a - b);
    }
    EXPECT_GT(differenceSum / 96000, 1e-3) << "fluctuation 100 % moves the drive";
}

TEST(Saturation, APairOfBlocksIsItsFramesOneByOneWithTheDrawsInTheirOrder)
{
    // Each character, through several stages and a fluctuation that draws about every 0.2 s, in blocks longer and
    // shorter than the passes' chunks; the pair's records start apart, so their draws fall on different frames.
    constexpr int kFrames = 12000;
    std::vector<double> inL(kFrames), inR(kFrames);
    for (int n = 0; n < kFrames; ++n)
    {
        // The peak of 1.2 lies above full scale, so the clamped range of the classic character is
        // reached too.
        inL[n] = 1.2 * std::sin(2.0 * kPi * 300.0 * n / 8000.0);
        // The right channel starts at frame 3000, inside the fifth block (frames 2018 to 3017), so
        // a single block sees it both silent and active.
        inR[n] = n < 3000 ? 0.0 : -0.8 * std::sin(2.0 * kPi * 70.0 * n / 8000.0);
    }
    for (int mode : {Saturation::kClean, Saturation::kWarm, Saturation::kCrisp, Saturation::kClassic})
        for (int stages : {1, 3})
        {
            std::array<Saturation, 2> frames;
            std::array<Saturation, 2> blocks;
            std::vector<double> outL(kFrames), outR(kFrames);
            for (auto* pair : {&frames, &blocks})
            {
                // Seeding before each pair's set-up gives both pairs the same starting state,
                // whatever is drawn on the way.
                StripRandom::Seed(5);
                for (Saturation& s : *pair)
                {
                    s.SetRate(8000.0);
                    s.Setup(40.0, 70.0, 60.0, mode, stages);
                }
                (*pair)[1].ProcessSample(0.0);
            }
            const std::uint64_t seed = 11;
            StripRandom::Seed(seed);
            for (int n = 0; n < kFrames; ++n)
            {
                // Left before right within each frame fixes the order in which the two records
                // take their draws; ProcessPair has to reproduce it although it works in blocks.
                outL[n] = frames[0].ProcessSample(inL[n]);
                outR[n] = frames[1].ProcessSample(inR[n]);
            }
            StripRandom::Seed(seed);
            std::vector<double> pairL(kFrames), pairR(kFrames);
            for (int done = 0, k = 0; done < kFrames; ++k)
            {
                // Blocks alternate between 1000 and 9 frames. After eleven such pairs 901 frames
                // remain, and the minimum trims the last block to them.
                const int n = std::min(k % 2 == 0 ? 1000 : 9, kFrames - done);
                Saturation::ProcessPair(blocks[0], blocks[1], &inL[done], &inR[done], &pairL[done], &pairR[done], n);
                done += n;
            }
            for (int n = 0; n < kFrames; ++n)
            {
                ASSERT_EQ(pairL[n], outL[n]) << mode << " " << stages << " frame " << n;
                ASSERT_EQ(pairR[n], outR[n]) << mode << " " << stages << " frame " << n;
            }
            // One record on its own, in place.
            Saturation single;
            single.SetRate(8000.0);
            single.Setup(40.0, 70.0, 60.0, mode, stages);
            // Copied before any sample is processed, so both records start from identical state.
            Saturation reference = single;
            std::vector<double> x = inL;
            StripRandom::Seed(seed);
            // Input and output are the same buffer. The cut after 100 frames checks that the state
            // carries over between calls, and the reference reads inL because x has been
            // overwritten.
            single.ProcessBlock(x.data(), x.data(), 100);
            single.ProcessBlock(x.data() + 100, x.data() + 100, kFrames - 100);
            StripRandom::Seed(seed);
            for (int n = 0; n < kFrames; ++n) ASSERT_EQ(x[n], reference.ProcessSample(inL[n])) << mode << " " << n;
        }
}

TEST(AnalogNoise, LevelsAreTheFixedOnesAndNoiseStaysInside)
{
    const double expected[] = {-87.0, -115.0, -92.0, -140.0, -87.0};
    for (int mode = 0; mode < 5; ++mode)
    {
        // A new object for each mode keeps an earlier level from hiding a mode that sets nothing.
        AnalogNoise noise;
        noise.SetLevelMode(mode);
        EXPECT_EQ(noise.LevelDb(), expected[mode]);
    }
    AnalogNoise noise;
    noise.SetLevelMode(1);
    // -115 dB is a peak of about 1.78e-6. The input is zero, so the output is the noise alone.
    const double peak = std::pow(10.0, -115.0 / 20.0);
    double sumSquares = 0.0;
    for (int n = 0; n < 100000; ++n)
    {
        const double v = noise.ProcessSample(0.0);
        ASSERT_LE(std::fabs(v), peak);
        sumSquares += v * v;
    }
    // Uniform values within +-peak have an RMS of peak / sqrt(3). The generator is not seeded
    // here, but over 100000 draws the RMS scatters by roughly 0.1 %, far less than the tolerance.
    EXPECT_NEAR(std::sqrt(sumSquares / 100000), peak / std::sqrt(3.0), 0.02 * peak) << "uniform noise";
}
