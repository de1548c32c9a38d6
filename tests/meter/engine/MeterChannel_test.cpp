/*
 * Checks the meter's readings against closed forms and standard ballistics by feeding it synthetic
 * signals one pair at a time. A mode's settings go through one helper into Setup, a signal is fed
 * in, and the resulting list of linear readings is examined at its end, at its highest point or at
 * the first place it crosses a threshold. Readings are converted to dB only where a tolerance is
 * stated in dB. A channel carries its history from one feed to the next, so most cases build a new
 * one, and those that reuse a channel do so to test what Setup or Reset clears.
 */
#include "meter/engine/MeterChannel.h"
#include "tests/meter/engine/Signals.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace
{

using test::Db;
using test::Feed;
using test::Sine;
using Type = MeterChannel::Type;
using Selection = MeterChannel::Selection;

constexpr double kRate = 48000.0;

// The meter plug-in's settings of each mode: window or time, hold, release, offset.
struct Mode
{
    Type type;
    // Times are in seconds and the offset in dB. A negative offset raises the reading.
    double window, hold, release, offset;
};
constexpr Mode kPeak{Type::Peak, 0.0, 0.1, 0.3, 0.0};
constexpr Mode kRms{Type::Rms, 0.6, 0.0, 0.0, 0.0};
constexpr Mode kRmsPlus3{Type::Rms, 0.6, 0.0, 0.0, -3.0};
constexpr Mode kMomentary{Type::LoudnessMomentary, 0.3, 0.0, 0.0, 0.0};
constexpr Mode kShortTerm{Type::LoudnessShortTerm, 3.0, 0.0, 0.0, 0.0};
constexpr Mode kVu{Type::Vu, 0.27, 0.0, 0.0, 0.0};
constexpr Mode kPpm{Type::Ppm, 0.0, 0.0, 0.0, 0.0};

// The delay is in milliseconds, unlike the times in Mode, which are in seconds.
MeterChannel Channel(const Mode& mode, double rate = kRate, double delayMs = 0.0,
                     MeterChannel::Variant variant = MeterChannel::Variant::Meter)
{
    MeterChannel channel(variant);
    channel.Setup(mode.window, 0.0, mode.hold, mode.release, mode.offset, rate, mode.type, delayMs);
    return channel;
}

// The list must not be empty; the same goes for Peak below.
double Last(const std::vector<double>& v)
{
    return v.back();
}
double Peak(const std::vector<double>& v)
{
    return *std::max_element(v.begin(), v.end());
}

TEST(MeterChannel, PeakHoldsThenFallsTwentyDbPerReleaseTime)
{
    MeterChannel channel = Channel(kPeak);
    channel.Process(1.0, 0.0, Selection::Both);
    // 4800 samples are the 0.1 s hold at 48 kHz, counted after the sample that set the peak.
    for (int i = 0; i < 4800; ++i)
    {
        channel.Process(0.0, 0.0, Selection::Both);
        ASSERT_DOUBLE_EQ(channel.Current(), 1.0) << "held sample " << i;
    }
    channel.Process(0.0, 0.0, Selection::Both);
    EXPECT_LT(channel.Current(), 1.0);
    // Starts at 1 because the step above was already the first of the 14400 samples in the 0.3 s
    // release. After all of them the reading is 20 dB down, a factor of 0.1.
    for (int i = 1; i < 14400; ++i) channel.Process(0.0, 0.0, Selection::Both);
    EXPECT_NEAR(channel.Current(), 0.1, 1e-12);
    // The maximum does not follow the release.
    EXPECT_DOUBLE_EQ(channel.Maximum(), 1.0);
}

TEST(MeterChannel, PeakAndRmsOfASineMeetTheirClosedForms)
{
    // One second outlasts the 0.6 s RMS window, which then holds 600 whole cycles, so the mean
    // square is exactly half the squared peak: 0.5/√2 ≈ 0.3536. The peak mode's 0.1 s hold bridges
    // the gap between crests.
    const std::vector<double> sine = Sine(1000.0, 1.0, kRate, 0.5);
    MeterChannel peak = Channel(kPeak);
    MeterChannel rms = Channel(kRms);
    const double p = Last(Feed(peak, sine, sine));
    const double r = Last(Feed(rms, sine, sine));
    EXPECT_NEAR(p, 0.5, 1e-9);
    EXPECT_NEAR(r, 0.5 / std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(p / r, std::sqrt(2.0), 1e-8); // crest factor of a sine

    // A square wave's crest factor is 1.
    std::vector<double> square(sine.size());
    std::transform(sine.begin(), sine.end(), square.begin(), [](double s) { return s >= 0.0 ? 0.5 : -0.5; });
    MeterChannel squareRms = Channel(kRms);
    EXPECT_NEAR(Last(Feed(squareRms, square, square)), 0.5, 1e-9);
}

TEST(MeterChannel, SelectionPicksOneInput)
{
    // RMS and VU read the chosen input on both sides; peak and loudness read the other as silence.
    const std::vector<double> s = Sine(1000.0, 1.0, kRate, 0.5);
    // Twice the level of the wanted tone, so reading the wrong input shows: RMS would give 0.707
    // instead of 0.354, far beyond the tolerance.
    const std::vector<double> loud = Sine(300.0, 1.0, kRate, 1.0);
    struct Case
    {
        Mode mode;
        Selection selection;
        std::vector<double> x, y;
        double expected;
    };
    const Case cases[] = {
        {kRms, Selection::First, s, loud, 0.5 / std::sqrt(2.0)},
        {kRms, Selection::Second, loud, s, 0.5 / std::sqrt(2.0)},
        {kPeak, Selection::First, s, loud, 0.5},
        {kPeak, Selection::Second, loud, s, 0.5},
        {kVu, Selection::First, s, loud, 0.5},
    };
    for (const Case& c : cases)
    {
        MeterChannel channel = Channel(c.mode);
        EXPECT_NEAR(Last(Feed(channel, c.x, c.y, c.selection)), c.expected, 2e-3)
            << "type " << static_cast<int>(c.mode.type) << " selection " << static_cast<int>(c.selection);
    }
    EXPECT_EQ(MeterChannel::SelectionOf(3), Selection::First);
    EXPECT_EQ(MeterChannel::SelectionOf(4), Selection::Second);
    EXPECT_EQ(MeterChannel::SelectionOf(0), Selection::Both);
}

TEST(MeterChannel, OffsetRaisesTheReading)
{
    const std::vector<double> sine = Sine(1000.0, 1.0, kRate);
    MeterChannel rms = Channel(kRms);
    MeterChannel rmsPlus3 = Channel(kRmsPlus3);
    // The offset of -3 becomes a gain of 10^(3/20), slightly under √2, so a sine reads about 0.01
    // dB below its peak in this mode.
    EXPECT_NEAR(rmsPlus3.LinearOffset(), 1.4125375446227544, 1e-12);
    EXPECT_NEAR(Db(Last(Feed(rmsPlus3, sine, sine))) - Db(Last(Feed(rms, sine, sine))), 3.0, 1e-9);
}

TEST(MeterChannel, WindowFillsFromSilence)
{
    // The sum is over the whole window from the first sample, so a constant 1 reads √(n/N) until it is full. The
    // channel measured a loud signal in a longer window before, which must not leak into the new one.
    MeterChannel channel = Channel(kShortTerm);
    // 3.5 s is longer than the 3 s window, so the old window is completely full of noise before
    // the switch.
    const std::vector<double> loud = test::Noise(3.5, kRate, 1.0, 7);
    Feed(channel, loud, loud);
    channel.Setup(kRms.window, 0.0, kRms.hold, kRms.release, kRms.offset, kRate, kRms.type, 0.0);
    const int n = channel.WindowLength();
    ASSERT_EQ(n, static_cast<int>(0.6 * kRate));
    // Going past 2n replaces the full window once more, which would show a sum that drifts or
    // drops the wrong samples.
    for (int i = 1; i <= 2 * n + 10; ++i)
    {
        channel.Process(1.0, 1.0, Selection::Both);
        // Samples the filling phase sparsely, then checks each step once the window is full. With
        // n = 28800, step 7001 must read √(7001/28800) ≈ 0.493.
        if (i % 7001 == 0 || i >= n)
        {
            ASSERT_NEAR(channel.Current(), std::sqrt(std::min(i, n) / static_cast<double>(n)), 1e-12) << i;
        }
    }
}

TEST(MeterChannel, LoudnessOfTheReferenceTone)
{
    // BS.1770: a 997 Hz sine of peak 1 in one channel reads -3.01, in both 0.00.
    const std::vector<double> sine = Sine(997.0, 4.0, kRate);
    for (const Mode& mode : {kMomentary, kShortTerm})
    {
        MeterChannel one = Channel(mode);
        MeterChannel both = Channel(mode);
        EXPECT_NEAR(Db(Last(Feed(one, sine, {}))), -3.01, 0.01);
        EXPECT_NEAR(Db(Last(Feed(both, sine, sine))), 0.00, 0.01);
        MeterChannel selected = Channel(mode);
        // Both inputs carry the tone, yet the unselected one counts as silence. That halves the
        // summed energy, and 10·log10(0.5) is -3.01 dB.
        EXPECT_NEAR(Db(Last(Feed(selected, sine, sine, Selection::Second))), -3.01, 0.01);
    }
}

TEST(MeterChannel, VuMeetsTheStandardRiseAndOvershoot)
{
    // A steady 1 kHz sine of peak 1 reads 1.000; the needle reaches 99% in 300 ms ± 10% and overshoots 1 to 1.5%.
    MeterChannel channel = Channel(kVu);
    const std::vector<double> sine = Sine(1000.0, 3.0, kRate);
    const std::vector<double> readings = Feed(channel, sine, sine);
    const double steady = Last(readings);
    EXPECT_NEAR(steady, 1.0, 1e-3);
    // Measured against the channel's own steady reading, so a small calibration error does not
    // shift the rise time. If the level were not reached, the result would be the full 3 s and
    // fail.
    const auto reach = std::find_if(readings.begin(), readings.end(), [&](double r) { return r >= 0.99 * steady; });
    EXPECT_NEAR(static_cast<double>(reach - readings.begin()) / kRate, 0.300, 0.030);
    const double overshoot = Peak(readings) / steady - 1.0;
    EXPECT_GE(overshoot, 0.010);
    EXPECT_LE(overshoot, 0.015);
}

TEST(MeterChannel, PpmMeetsTheStandardBurstResponse)
{
    // Readings of 5 kHz bursts against the same tone held steady, in dB, with their tolerances.
    struct Burst
    {
        // `db` is relative to the steady reading: -17 dB for the 0.5 ms burst means about 0.14 of
        // it.
        double seconds, db, tolerance;
    };
    const std::vector<double> steadyTone = Sine(5000.0, 2.0, kRate);
    MeterChannel steadyChannel = Channel(kPpm);
    const double steady = Last(Feed(steadyChannel, steadyTone, steadyTone));
    for (const Burst b : {Burst{0.1, 0.0, 0.5}, Burst{0.01, -2.0, 0.5}, Burst{0.005, -4.0, 0.75},
                          Burst{0.0015, -9.0, 1.0}, Burst{0.0005, -17.0, 2.0}})
    {
        MeterChannel channel = Channel(kPpm);
        // The silence lets a reading that is still rising when the burst ends come to its top
        // before Peak looks for it.
        const std::vector<double> burst = test::Then(Sine(5000.0, b.seconds, kRate), test::Silence(0.1, kRate));
        const double reading = Peak(Feed(channel, burst, burst));
        EXPECT_NEAR(Db(reading / steady), b.db, b.tolerance) << b.seconds * 1000.0 << " ms burst";
    }

    // After the tone stops the reading falls 24 dB in 2.8 s ± 0.3 s.
    MeterChannel channel = Channel(kPpm);
    const std::vector<double> toneThenSilence = test::Then(steadyTone, test::Silence(4.0, kRate));
    const std::vector<double> readings = Feed(channel, toneThenSilence, toneThenSilence);
    const double start = readings[steadyTone.size() - 1];
    // The search starts after the tone, because the low readings of the initial rise would also
    // satisfy the -24 dB condition. With no match the time comes out as 4 s, outside the
    // tolerance.
    const auto fallen = std::find_if(readings.begin() + static_cast<long>(steadyTone.size()), readings.end(),
                                     [&](double r) { return Db(r / start) <= -24.0; });
    EXPECT_NEAR(static_cast<double>(fallen - readings.begin() - static_cast<long>(steadyTone.size())) / kRate, 2.8,
                0.3);
}

TEST(MeterChannel, PpmCalibration)
{
    // A 1 kHz sine of peak 1 reads 1.000; a constant 1 reads 1.025.
    const std::vector<double> sine = Sine(1000.0, 2.0, kRate);
    MeterChannel sineChannel = Channel(kPpm);
    EXPECT_NEAR(Last(Feed(sineChannel, sine, {}, Selection::First)), 1.0, 2e-3);
    // Two seconds at 48 kHz, as long as the sine above.
    const std::vector<double> constant(96000, 1.0);
    MeterChannel constantChannel = Channel(kPpm);
    EXPECT_NEAR(Last(Feed(constantChannel, constant, constant)), 1.025, 2e-3);
}

TEST(MeterChannel, DelaysItsInputsUpToOneSecond)
{
    struct Case
    {
        double rate, delayMs;
        // The expected delay after the one-second limit: 10 ms at 48 kHz is 480 samples, while
        // 5000 ms is cut to 48000.
        int samples;
    };
    for (const Case c :
         {Case{44100.0, 0.0, 0}, Case{44100.0, 1000.0, 44100}, Case{48000.0, 10.0, 480}, Case{48000.0, 5000.0, 48000}})
    {
        MeterChannel channel = Channel(Mode{Type::Peak, 0.0, 0.0, 0.0, 0.0}, c.rate, c.delayMs);
        EXPECT_EQ(channel.DelaySamples(), c.samples);
        // Two samples longer than the delay, so the impulse comes out at index `samples` with one
        // more after it.
        std::vector<double> impulse(static_cast<std::size_t>(c.samples) + 2, 0.0);
        impulse[0] = 0.75;
        const std::vector<double> readings = Feed(channel, impulse, {});
        // Looks for the exact value, as a delay must pass the sample unaltered. If it is missing,
        // the index equals the list's length and the comparison fails.
        EXPECT_EQ(std::find(readings.begin(), readings.end(), 0.75) - readings.begin(), c.samples)
            << c.delayMs << " ms at " << c.rate;
    }
}

TEST(MeterChannel, ResetClearsTheMeasurement)
{
    MeterChannel channel = Channel(kMomentary);
    Feed(channel, Sine(997.0, 1.0, kRate), {});
    channel.Reset();
    EXPECT_EQ(channel.Current(), 0.0);
    EXPECT_EQ(channel.Maximum(), 0.0);
    // The window starts empty again: a tenth of the window holds a tenth of the energy.
    Feed(channel, Sine(997.0, 0.03, kRate), {});
    EXPECT_NEAR(Db(channel.Current()), -3.01 - 10.0, 0.05);
}

} // namespace
