// The tilt equaliser's signal path: latency, slope, mix, bypass, channel and monitor modes, clip handling.
#include "tests/framework/dsp/InstructionSets.h"
#include "tilt/engine/TiltSignalPath.h"

#include <cmath>
#include <complex>
#include <gtest/gtest.h>
#include <numbers>
#include <random>
#include <vector>

namespace
{

constexpr double kRate = 48000.0;
constexpr int kSettled = 60000; // 1.25 s: the mix smoother has arrived far below the tolerances used here

// Both channels must have the same length: the helpers below take the size of left and index right
// with it.
struct Stereo
{
    std::vector<double> left, right;
};

// One generator feeds both channels in turn, so left and right differ and the side signal is not
// zero. The same seed gives the same samples again, which lets two renders be compared.
Stereo noise(std::size_t n, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> uniform(-0.25, 0.25);
    Stereo x{std::vector<double>(n), std::vector<double>(n)};
    for (std::size_t i = 0; i < n; ++i)
    {
        x.left[i] = uniform(random);
        x.right[i] = uniform(random);
    }
    return x;
}

Stereo impulse(std::size_t n, std::size_t at)
{
    Stereo x{std::vector<double>(n, 0.0), std::vector<double>(n, 0.0)};
    x.left[at] = 1.0;
    x.right[at] = 1.0;
    return x;
}

// The sizes must be positive and the list not empty: render picks a size modulo the list length
// and advances by it, so a 0 would keep it in its loop forever.
struct Run
{
    std::vector<int> blocks = {512}; // host block sizes, cycled
    int channels = 2;                // 1: a mono track, only left is used
    bool inPlace = true;             // the host hands the same buffers as input and output
};

// A fresh path at 48 kHz with the settings, fed the whole input block by block.
Stereo render(const TiltSettings& settings, const Stereo& in, const Run& run = {})
{
    TiltSignalPath path;
    path.prepare(kRate);
    path.setSettings(settings);
    // The output starts as a copy of the input. It can therefore serve as the input buffer too,
    // and a mono run leaves right holding its input, which the mono test checks.
    Stereo out = in;
    Stereo source = in;
    const std::size_t n = in.left.size();
    for (std::size_t at = 0, b = 0; at < n; ++b)
    {
        // The last block is cut to what remains: 20000 samples in blocks of 512 give 39 full
        // blocks and one of 32.
        const int count = std::min<int>(run.blocks[b % run.blocks.size()], static_cast<int>(n - at));
        // In place, the samples from `at` on still hold the input, because earlier calls wrote
        // just the part before `at`.
        const double* inputs[2] = {(run.inPlace ? out : source).left.data() + at,
                                   (run.inPlace ? out : source).right.data() + at};
        double* outputs[2] = {out.left.data() + at, out.right.data() + at};
        path.process(inputs, outputs, run.channels, run.channels, count);
        at += count;
    }
    return out;
}

// The reference for an unfiltered path: `samples` zeros, then the input. The end of the input
// falls off, since the length stays the same. `samples` must not be negative.
Stereo delayed(const Stereo& x, int samples)
{
    Stereo y{std::vector<double>(x.left.size(), 0.0), std::vector<double>(x.left.size(), 0.0)};
    for (std::size_t i = samples; i < x.left.size(); ++i)
    {
        y.left[i] = x.left[i - samples];
        y.right[i] = x.right[i - samples];
    }
    return y;
}

// Largest difference from sample `from` on.
double maxDifference(const Stereo& a, const Stereo& b, std::size_t from = 0)
{
    // A `from` at or past the end compares nothing and returns 0, which would pass any upper
    // limit, so callers keep it well inside the signal.
    double worst = 0.0;
    for (std::size_t i = from; i < a.left.size(); ++i)
        worst = std::max({worst, std::abs(a.left[i] - b.left[i]), std::abs(a.right[i] - b.right[i])});
    return worst;
}

// With n = 256 << quality, quality 2 gives n = 1024: 1536 in linear phase, 1024 in minimum phase
// and 0 in the zero latency mode. The extra n / 2 is the half of the symmetric response that comes
// before its centre.
int expectedLatency(int mode, int quality)
{
    const int n = 256 << quality;
    return mode == kFilterLinearPhase ? n + n / 2 : mode == kFilterMinimumPhase ? n : 0;
}

// The default slope of 80 tilts, while 50 is flat. Clip protection is off because it would change
// loud samples, and then neither the measured gains nor the sums of separately rendered signals
// would hold.
TiltSettings settingsFor(int mode, int quality = 2, double slope = 80.0)
{
    TiltSettings s;
    s.filterMode = mode;
    s.quality = quality;
    s.slope = slope;
    s.clipProtection = false;
    return s;
}

// Sizes both below and above the shortest filter length of 256. They add up to 1932, no multiple
// of 256, so successive rounds of the cycle start at different offsets within the filter's blocks.
const std::vector<int> kChangingBlocks = {1, 37, 512, 100, 3, 1024, 255};

TEST(TiltSignalPath, ImpulseArrivesAtTheReportedLatencyInEveryModeAndQuality)
{
    for (int mode : {0, 1, 2})
        for (int quality = 0; quality < 5; ++quality)
        {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " quality " << quality);
            const int latency = expectedLatency(mode, quality);
            // This path processes nothing: the latency has to be right as soon as the settings are
            // in, before the first block.
            TiltSignalPath path;
            path.prepare(kRate);
            path.setSettings(settingsFor(mode, quality));
            ASSERT_EQ(path.latency(), latency);

            // Flat slope: the impulse comes out unchanged at exactly the latency.
            const std::size_t at = 1000;
            const Stereo flat = render(settingsFor(mode, quality, 50.0), impulse(at + 9000, at), {kChangingBlocks});
            EXPECT_LT(maxDifference(flat, delayed(impulse(at + 9000, at), latency)), 1e-9);

            // Tilted: linear phase is symmetric about the latency, the other modes start there.
            const Stereo tilted =
                render(settingsFor(mode, quality), impulse(kSettled + 9000, kSettled), {kChangingBlocks});
            // Here dry and wet differ, so the impulse comes at kSettled, when the mix has reached
            // 100 %. Earlier, the delayed dry impulse would add to the centre sample.
            const std::size_t centre = kSettled + latency;
            EXPECT_GT(std::abs(tilted.left[centre]), 0.1);
            if (mode == kFilterLinearPhase)
            {
                // The comparison covers half the filter length on either side, for example k up to
                // 511 at quality 2, where the length is 1024.
                for (int k = 1; k < (256 << quality) / 2; ++k)
                    ASSERT_NEAR(tilted.left[centre + k], tilted.left[centre - k], 1e-12) << k;
            }
            else
            {
                // Any output ahead of the centre would be ringing before the impulse, which these
                // two modes must not have.
                for (std::size_t i = 0; i < centre; ++i) ASSERT_LT(std::abs(tilted.left[i]), 1e-12) << i;
            }
        }
}

// The two renders may round differently, so they are compared within 1e-12 and not for equality.
TEST(TiltSignalPath, PlainAndWideKernelsGiveTheSameOutput)
{
    const Stereo in = noise(20000, 9);
    for (int mode : {0, 1, 2})
    {
        TiltSettings s = settingsFor(mode, 1);
        // Side mode and a partial mix bring the mid/side coding and the dry blend into the
        // comparison along with the filter.
        s.channelMode = kChannelSide;
        s.mix = 70.0;
        std::vector<Stereo> outs;
        // render builds its path inside the callback, so the path is constructed, prepared and run
        // under the instruction set being tried.
        forEachInstructionSet([&] { outs.push_back(render(s, in, {kChangingBlocks})); });
        EXPECT_LT(maxDifference(outs[0], outs[1]), 1e-12) << "mode " << mode;
    }
}

// The comparison is exact, so smoothing and filter blocks must advance by samples and not by host
// calls. A smoother stepped once per call would already fail here, since the mix is still moving
// during these 20000 samples.
TEST(TiltSignalPath, OutputDoesNotDependOnHostBlockSizes)
{
    const Stereo in = noise(20000, 1);
    for (int mode : {0, 1, 2})
    {
        TiltSettings s = settingsFor(mode, 1);
        s.channelMode = kChannelMid;
        s.unitGain = true;
        const Stereo whole = render(s, in, {{512}});
        EXPECT_EQ(render(s, in, {kChangingBlocks}).left, whole.left) << "mode " << mode;
        // One sample per call is the extreme case: a filter block of 512 samples is then gathered
        // over 512 calls.
        EXPECT_EQ(render(s, in, {{1}}).right, whole.right) << "mode " << mode;
    }
}

// Gain in dB of a steady sine through the path, from the correlation over the last `length` samples.
double sineGainDb(const TiltSettings& settings, double hz, int length = 12 * 4096)
{
    // Measuring starts after kSettled samples, and `length` must hold whole cycles of the sine, or
    // the correlation leaks. The default of 12 x 4096 samples gives a sine on bin 16 exactly 192
    // cycles.
    const int n = kSettled + length;
    Stereo in{std::vector<double>(n), std::vector<double>(n)};
    for (int i = 0; i < n; ++i) in.left[i] = in.right[i] = 0.25 * std::sin(2.0 * std::numbers::pi * hz * i / kRate);
    const Stereo out = render(settings, in);
    std::complex<double> sum = 0.0;
    // Over whole cycles a sine of amplitude A sums to a magnitude of A x length / 2. The next line
    // undoes that factor and divides by the input amplitude 0.25, so an output amplitude of 0.5
    // reads as 6.02 dB.
    for (int i = kSettled; i < n; ++i) sum += out.left[i] * std::polar(1.0, -2.0 * std::numbers::pi * hz * i / kRate);
    return 20.0 * std::log10(2.0 * std::abs(sum) / length / 0.25);
}

TEST(TiltSignalPath, MeasuredSlopeMatchesTheFormulaInBothFirModes)
{
    // "Max" at 48 kHz: bins of 11.71875 Hz, the centre bin of 1000 Hz is 85. At Slope 100 (+6) bin i has gain
    // 2 ^ (log2(i / 85) x 6 / 6) = i / 85, so 6.02 dB per octave; sines on bins meet those gains exactly.
    constexpr double kBin = kRate / 4096;
    for (int mode : {0, 1})
        for (int bin : {16, 64, 85, 128, 512})
        {
            // Bin 16 expects -14.5 dB, bin 85 expects 0 dB and bin 512 expects 15.6 dB. The last
            // brings the sine to a peak of about 1.5, which passes because settingsFor turned clip
            // protection off.
            const double want = 20.0 * std::log10(bin / 85.0);
            EXPECT_NEAR(sineGainDb(settingsFor(mode, 4, 100.0), bin * kBin), want, 1e-6)
                << "mode " << mode << " bin " << bin;
        }
}

TEST(TiltSignalPath, ZeroLatencyShelvesTiltAboutTheCentre)
{
    // Slope 100 gives the shelves g = 15 dB: 4/3 x 15 = 20 dB per decade, about 6 dB per octave, with 0 dB at
    // the centre frequency. The four shelves follow that line within half a dB from 50 Hz to 16 kHz.
    TiltSettings s = settingsFor(kFilterZeroLatency, 0, 100.0);
    s.centreFrequency = 500.0;
    // 9600 samples are 0.2 s, a whole number of cycles for all these frequencies: 10 at 50 Hz, 25
    // at 125 Hz. The line runs from -20 dB at 50 Hz to 30.1 dB at 16 kHz.
    for (double hz : {50.0, 125.0, 250.0, 500.0, 1000.0, 2000.0, 4000.0, 8000.0, 16000.0})
        EXPECT_NEAR(sineGainDb(s, hz, 9600), 20.0 * std::log10(hz / 500.0), 0.5) << hz << " Hz";
}

// The dry signal must be delayed by the filter's latency, or a partial mix would add two copies
// shifted in time.
TEST(TiltSignalPath, MixAndBypassNullAgainstDryAndWet)
{
    const Stereo in = noise(kSettled + 20000, 2);
    for (int mode : {0, 1, 2})
    {
        SCOPED_TRACE(testing::Message() << "mode " << mode);
        TiltSettings s = settingsFor(mode, 1);
        const int latency = expectedLatency(mode, 1);
        const Stereo wet = render(s, in);
        s.mix = 0.0;
        // At mix 0 the null holds from the first sample. The checks at 50 % and in bypass skip
        // kSettled samples, because there the mix first has to travel to its target.
        EXPECT_LT(maxDifference(render(s, in), delayed(in, latency)), 1e-12);
        s.mix = 50.0;
        const Stereo half = render(s, in);
        Stereo blend = wet;
        const Stereo dry = delayed(in, latency);
        for (std::size_t i = 0; i < in.left.size(); ++i)
        {
            blend.left[i] = 0.5 * dry.left[i] + 0.5 * wet.left[i];
            blend.right[i] = 0.5 * dry.right[i] + 0.5 * wet.right[i];
        }
        EXPECT_LT(maxDifference(half, blend, kSettled), 1e-12);
        s.mix = 100.0;
        // Bypass has to win over a mix of 100 %: the output is the delayed input and not the wet
        // signal.
        s.bypass = true;
        EXPECT_LT(maxDifference(render(s, in), dry, kSettled), 1e-12);
    }
}

// Unlike render, this keeps one path running through both switches, so its filter history and the
// position of the mix carry over from one part to the next.
TEST(TiltSignalPath, BypassFadesToTheDelayedInputAndBack)
{
    const Stereo in = noise(3 * kSettled, 3);
    TiltSettings s = settingsFor(kFilterLinearPhase, 0);
    TiltSignalPath path;
    path.prepare(kRate);
    path.setSettings(s);
    Stereo out = in;
    // Processes a stretch of `out` in place. The calls must follow each other without a gap, since
    // the path's history is that of the samples it was last given.
    const auto block = [&](std::size_t at, std::size_t count)
    {
        double* io[2] = {out.left.data() + at, out.right.data() + at};
        path.process(io, io, 2, 2, static_cast<int>(count));
    };
    block(0, kSettled);
    s.bypass = true;
    path.setSettings(s);
    block(kSettled, kSettled);
    s.bypass = false;
    path.setSettings(s);
    block(2 * kSettled, kSettled);
    const Stereo dry = delayed(in, expectedLatency(0, 0));
    // The reference path was never bypassed, so matching it shows that the filter picks up the
    // signal as if there had been no bypass.
    const Stereo wet = render(settingsFor(kFilterLinearPhase, 0), in);
    // The mix moves by a factor of 10 every 50 ms: 0.2 s after a switch 1e-4 of the difference is left.
    const auto distance = [&](const Stereo& target, std::size_t from)
    {
        double d = 0.0;
        // The window of 2400 samples is 50 ms, one decade of the fade. Checking left is enough, as
        // the mix is common to both channels.
        for (std::size_t i = from; i < from + 2400; ++i) d = std::max(d, std::abs(out.left[i] - target.left[i]));
        return d;
    };
    // Right after the switch the output must still be far from dry. A hard switch would give
    // almost no difference here and fail.
    EXPECT_GT(distance(dry, kSettled), 0.01);
    EXPECT_LT(distance(dry, kSettled + 9600), 1e-3);
    // The window starts 57600 samples after the switch, which is 24 decades of the fade, so the
    // rest of the wet signal is far below the limit.
    EXPECT_LT(distance(dry, 2 * kSettled - 2400), 1e-12);
    EXPECT_LT(distance(wet, 2 * kSettled + 9600), 1e-3);
}

// Mid and side of a pair, as the path encodes them.
Stereo midSide(const Stereo& x)
{
    Stereo y = x;
    for (std::size_t i = 0; i < x.left.size(); ++i)
    {
        y.left[i] = (x.left[i] + x.right[i]) * 0.5;
        y.right[i] = (x.left[i] - x.right[i]) * 0.5;
    }
    return y;
}

Stereo leftRight(const Stereo& x)
{
    Stereo y = x;
    for (std::size_t i = 0; i < x.left.size(); ++i)
    {
        y.left[i] = x.left[i] + x.right[i];
        y.right[i] = x.left[i] - x.right[i];
    }
    return y;
}

TEST(TiltSignalPath, ChannelModesFilterOnlyTheChosenSignal)
{
    const Stereo in = noise(30000, 4);
    for (int mode : {0, 1, 2})
    {
        SCOPED_TRACE(testing::Message() << "mode " << mode);
        const int latency = expectedLatency(mode, 1);
        TiltSettings s = settingsFor(mode, 1);
        // All renders in this test start from the same mix and move it the same way, so they can
        // be compared from the first sample without waiting for it to settle.
        const Stereo stereo = render(s, in);
        const Stereo dry = delayed(in, latency);
        s.channelMode = kChannelLeft;
        const Stereo left = render(s, in);
        // The unfiltered channel is delayed by the latency as well. Passing it straight through
        // would shift left against right.
        EXPECT_LT(maxDifference(left, Stereo{stereo.left, dry.right}), 1e-12);
        s.channelMode = kChannelRight;
        const Stereo right = render(s, in);
        EXPECT_LT(maxDifference(right, {dry.left, stereo.right}), 1e-12);
        // Mid filters the mid signal alone: the same as filtering the left of a mid/side pair and decoding it.
        s.channelMode = kChannelMid;
        TiltSettings reference = settingsFor(mode, 1);
        reference.channelMode = kChannelLeft;
        // This equality needs a linear path: filtering mid and then decoding equals decoding a
        // filtered mid. A limiter acting on the decoded signal would break it.
        EXPECT_LT(maxDifference(render(s, in), leftRight(render(reference, midSide(in)))), 1e-12);
        s.channelMode = kChannelSide;
        reference.channelMode = kChannelRight;
        EXPECT_LT(maxDifference(render(s, in), leftRight(render(reference, midSide(in)))), 1e-12);
    }
}

TEST(TiltSignalPath, MonitorModesNullAgainstTheStereoResult)
{
    const Stereo in = noise(20000, 5);
    TiltSettings s = settingsFor(kFilterMinimumPhase, 0);
    const Stereo full = render(s, in);
    // What each side should play, computed from the full stereo result. The channel constants
    // serve as monitor modes too.
    struct Row
    {
        int mode;
        double (*left)(double l, double r);
        double (*right)(double l, double r);
    };
    // A single channel stays on its own side with the other silent. Mid plays on both sides, while
    // side plays with opposite signs: left 0.4 and right 0.1 are heard as 0.15 and -0.15.
    const Row rows[] = {
        {kChannelLeft, [](double l, double) { return l; }, [](double, double) { return 0.0; }},
        {kChannelRight, [](double, double) { return 0.0; }, [](double, double r) { return r; }},
        {kChannelMid, [](double l, double r) { return (l + r) * 0.5; },
         [](double l, double r) { return (l + r) * 0.5; }},
        {kChannelSide, [](double l, double r) { return (l - r) * 0.5; },
         [](double l, double r) { return (r - l) * 0.5; }},
    };
    for (const Row& row : rows)
    {
        s.monitorMode = row.mode;
        const Stereo heard = render(s, in);
        Stereo want = full;
        for (std::size_t i = 0; i < in.left.size(); ++i)
        {
            want.left[i] = row.left(full.left[i], full.right[i]);
            want.right[i] = row.right(full.left[i], full.right[i]);
        }
        EXPECT_LT(maxDifference(heard, want), 1e-12) << "monitor " << row.mode;
    }
}

TEST(TiltSignalPath, SharedAndSeparateHostBuffersGiveTheSameOutput)
{
    // The dry signal is read from the input before the output is written.
    const Stereo in = noise(20000, 6);
    for (int mode : {0, 1, 2})
        for (int channelMode : {kChannelStereo, kChannelMid})
        {
            TiltSettings s = settingsFor(mode, 0);
            // At 50 % the dry signal takes part in the output, so a dry sample read after it was
            // overwritten would show up as a difference.
            s.mix = 50.0;
            s.channelMode = channelMode;
            const Stereo shared = render(s, in, {{300}, 2, true});
            const Stereo separate = render(s, in, {{300}, 2, false});
            EXPECT_EQ(shared.left, separate.left) << "mode " << mode << " channel mode " << channelMode;
            EXPECT_EQ(shared.right, separate.right) << "mode " << mode << " channel mode " << channelMode;
        }
}

TEST(TiltSignalPath, MonoTrackIsUnityWhenFlatInEveryChannelModeAndFiltersLikeStereo)
{
    const Stereo in = noise(20000, 7);
    // A stereo pair with the mono signal on both sides is the reference for the mono track.
    const Stereo twin{in.left, in.left};
    for (int mode : {0, 2})
        for (int channelMode = 0; channelMode < 5; ++channelMode)
        {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " channel mode " << channelMode);
            TiltSettings s = settingsFor(mode, 0, 50.0);
            s.channelMode = channelMode;
            const Stereo flat = render(s, in, {{512}, 1});
            const Stereo want = delayed(in, expectedLatency(mode, 0));
            double worst = 0.0;
            for (std::size_t i = 0; i < in.left.size(); ++i)
                worst = std::max(worst, std::abs(flat.left[i] - want.left[i]));
            EXPECT_LT(worst, 1e-12);
            EXPECT_EQ(flat.right, in.right); // the second buffer is never written
            s.slope = 80.0;
            const Stereo mono = render(s, in, {{512}, 1});
            // The mono track must match the left output of the twin in each channel mode. In Right
            // and Side mode that left is just delayed: the first filters the other channel, and
            // the second filters a side signal that is zero.
            const Stereo stereo = render(s, twin);
            worst = 0.0;
            for (std::size_t i = 0; i < in.left.size(); ++i)
                worst = std::max(worst, std::abs(mono.left[i] - stereo.left[i]));
            EXPECT_LT(worst, 1e-12);
        }
}

TEST(TiltSignalPath, ClipIndicatorFollowsAndProtectionHoldsTheLevel)
{
    for (bool protect : {false, true})
    {
        // A flat slope leaves the gain as the sole change of level: 6 dB turns a sine of amplitude
        // 1.0 into one of about 2.0.
        TiltSettings s = settingsFor(kFilterZeroLatency, 0, 50.0);
        s.gain = 6.0;
        s.clipProtection = protect;
        TiltSignalPath path;
        path.prepare(kRate);
        path.setSettings(s);
        // 48 samples are 1 ms at 48 kHz and one full cycle of the 1000 Hz sine, so each loud block
        // contains the peak.
        constexpr int kMs = 48;
        std::vector<double> left(kMs), right(kMs);
        double peak = 0.0;
        // Counts on across the blocks, so the sine continues without a jump where one block ends
        // and the next begins.
        int t = 0;
        const auto millisecond = [&](double amplitude)
        {
            for (int i = 0; i < kMs; ++i, ++t)
                left[i] = right[i] = amplitude * std::sin(2.0 * std::numbers::pi * 1000.0 * t / kRate);
            double* io[2] = {left.data(), right.data()};
            path.process(io, io, 2, 2, kMs);
            for (int i = 0; i < kMs; ++i) peak = std::max(peak, std::abs(left[i]));
        };
        for (int ms = 0; ms < 200; ++ms) millisecond(0.0); // the mix arrives at 100 % first
        millisecond(1.0);
        EXPECT_GT(path.clipIndicator(), 0.5);
        for (int ms = 0; ms < 20; ++ms) millisecond(1.0);
        EXPECT_GT(path.clipIndicator(), 0.99);
        for (int ms = 0; ms < 500; ++ms) millisecond(0.0);
        // 0.5 s of release is one decade.
        EXPECT_NEAR(path.clipIndicator(), 0.1, 0.02);
        // Both cases in one line: with protection the peak must stay within the clip level, and
        // without it the peak must exceed it. The next check keeps protection from passing by
        // simply turning the signal far down.
        EXPECT_EQ(peak <= TiltSignalPath::kClipLevel, protect);
        EXPECT_GT(peak, protect ? 0.98 : 1.9);
    }
}

// Mix 0 makes the output the dry signal alone, so each sample tells which delay was in use. The
// path is not prepared again between the changes.
TEST(TiltSignalPath, NewQualityKeepsTheDrySignalAlignedWithTheNewLatency)
{
    // Shorter and longer: the dry delay reads the true past at once.
    const Stereo in = noise(40000, 8);
    TiltSettings s = settingsFor(kFilterLinearPhase, 4);
    s.mix = 0.0;
    TiltSignalPath path;
    path.prepare(kRate);
    path.setSettings(s);
    Stereo out = in;
    const auto block = [&](std::size_t at, std::size_t count)
    {
        double* io[2] = {out.left.data() + at, out.right.data() + at};
        path.process(io, io, 2, 2, static_cast<int>(count));
    };
    block(0, 15000);
    // From 6144 samples of delay down to 384, then up to 2048: output sample 25000 must be input
    // sample 22952, which went in long before the last switch. The delay line therefore has to
    // keep its past while a short latency is in use.
    s.quality = 0;
    path.setSettings(s);
    EXPECT_EQ(path.latency(), 384);
    block(15000, 10000);
    s.quality = 3;
    s.filterMode = kFilterMinimumPhase;
    path.setSettings(s);
    EXPECT_EQ(path.latency(), 2048);
    block(25000, 15000);
    // Starts at 7000 because the first 6144 output samples have no input behind them, and i -
    // latency would be negative.
    for (std::size_t i = 7000; i < 40000; ++i)
    {
        const int latency = i < 15000 ? 6144 : i < 25000 ? 384 : 2048;
        ASSERT_NEAR(out.left[i], in.left[i - latency], 1e-12) << i;
        ASSERT_NEAR(out.right[i], in.right[i - latency], 1e-12) << i;
    }
}

} // namespace

TEST(TiltSignalPath, KernelsDesignedAheadAreTakenAndSoundAsTheBlocksOwn)
{
    // Each edit lands after some host blocks; the path with offers gets the kernels of each designed before the
    // edit reaches it, except where a second edit overtakes the offer.
    struct Edit
    {
        // Counted from the previous edit, in host blocks of 100 samples.
        int afterBlocks;
        void (*change)(TiltSettings&);
        bool overtaken;
    };
    const Edit edits[] = {
        {3, [](TiltSettings& s) { s.slope = 30.0; }, false},
        {14, [](TiltSettings& s) { s.centreFrequency = 3000.0; }, false},
        {12, [](TiltSettings& s) { s.limitSpectrum = true; }, false},
        {20, [](TiltSettings& s) { s.channelMode = kChannelLeft; }, false},
        {11, [](TiltSettings& s) { s.channelMode = kChannelMid; }, false},
        {12, [](TiltSettings& s) { s.slope = 95.0; }, true},
        {12, [](TiltSettings& s) { s.quality = 3; }, false},
        {40, [](TiltSettings& s) { s.filterMode = kFilterMinimumPhase; }, false},
        {30, [](TiltSettings& s) { s.slope = 10.0; }, false},
        {25, [](TiltSettings& s) { s.filterMode = kFilterZeroLatency; }, false},
        {5, [](TiltSettings& s) { s.filterMode = kFilterLinearPhase; }, false},
    };
    TiltKernelDesigner designer;
    designer.prepare(true);
    TiltKernels kernels;
    // One set of kernels, allocated for the longest filter block, is designed into again for every
    // edit whatever its quality.
    kernels.allocate(TiltKernelDesigner::kMaxBlockLength, true);
    TiltSignalPath own, ahead;
    TiltSettings settings = settingsFor(kFilterLinearPhase, 2, 80.0);
    for (TiltSignalPath* path : {&own, &ahead})
    {
        path->prepare(kRate);
        path->setSettings(settings);
    }
    // The request is dereferenced without a check because a new path has no kernels yet and must
    // ask for some.
    designer.design(*ahead.kernelRequest(settings), kernels);
    ahead.offerKernels(kernels);

    constexpr int kBlock = 100;
    const Stereo input = noise(400 * kBlock, 3);
    Stereo outputs[2] = {input, input};
    int block = 0;
    // Runs both paths side by side over the same input, each in its own buffers. `block` carries
    // on between calls, so the edits reach both at the same sample.
    const auto play = [&](int blocks)
    {
        for (int end = block + blocks; block < end; ++block)
        {
            const std::size_t at = static_cast<std::size_t>(block) * kBlock;
            for (int p = 0; p < 2; ++p)
            {
                double* io[2] = {outputs[p].left.data() + at, outputs[p].right.data() + at};
                (p == 0 ? own : ahead).process(io, io, 2, 2, kBlock);
            }
        }
    };
    int overtaken = 0;
    for (const Edit& edit : edits)
    {
        play(edit.afterBlocks);
        TiltSettings next = settings;
        edit.change(next);
        // Asked while the path still has the old settings, to learn what the next ones will need.
        // An empty request means there is nothing to design, and then nothing is offered either.
        const std::optional<TiltKernelRequest> request = ahead.kernelRequest(next);
        if (request) designer.design(*request, kernels);
        if (edit.overtaken)
        {
            // The kernels were just designed for slope 95, but the path is set to 96. It has to
            // refuse the offer and design its own, or the outputs would differ.
            next.slope += 1.0;
            ++overtaken;
        }
        settings = next;
        own.setSettings(settings);
        ahead.setSettings(settings);
        // Offered after the settings and before the next block, so the kernels belong to the
        // settings the path now holds.
        if (request) ahead.offerKernels(kernels);
    }
    // The edits end at block 184. The remaining 216 blocks fill the buffers to their end and let
    // the last kernels be heard.
    play(400 - block);

    EXPECT_EQ(outputs[0].left, outputs[1].left);
    EXPECT_EQ(outputs[0].right, outputs[1].right);
    EXPECT_GT(own.kernelDesignsInBlocks(), 5); // the path designs for most edits itself
    // One edit is overtaken, so exactly one design falls to the path. A higher count would mean
    // that a fitting offer was not taken.
    EXPECT_EQ(ahead.kernelDesignsInBlocks(), overtaken);
}
