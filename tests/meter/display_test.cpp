// What the editor shows: needle travel for a tone at the reference, readout texts and alerts, silence.
#include "MeterFixture.h"
#include "meter/NeedleScale.h"

#include <gtest/gtest.h>

using namespace meter;

namespace
{

TEST(MeterDisplay, ReadoutTextsAndAlerts)
{
    struct Case
    {
        MeterMode mode;
        double db;
        const char* text;
        bool alert;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {MeterMode::Vu, 0.0, "0.0", false},
        {MeterMode::Vu, 0.1, "0.1", true},
        {MeterMode::Vu, RoundTenth(-0.05), "0.0", false},
        {MeterMode::Vu, -inf, "-INF", false},
        {MeterMode::Vu, -144.0, "-INF", false},
        {MeterMode::Rms, -12.3, "-12.3", false},
        {MeterMode::Ppm, 0.0, "4.0", false},
        {MeterMode::Ppm, 8.0, "6.0", false},
        {MeterMode::Ppm, 8.1, "6.0", true},
        {MeterMode::Ppm, -12.0, "1.0", false},
        {MeterMode::Ppm, -50.0, "0.0", false},
        {MeterMode::Ppm, -inf, "0.0", false},
    };
    for (const Case& c : cases)
    {
        const Readout r = MakeReadout(c.mode, c.db);
        EXPECT_EQ(r.text, c.text) << c.db;
        EXPECT_EQ(r.alert, c.alert) << c.db;
    }
}

TEST(MeterDisplay, ReadoutsUseADecimalPointUnderADecimalCommaLocale)
{
    DecimalCommaLocale comma;
    if (!comma.Active()) GTEST_SKIP() << "no decimal-comma locale";
    EXPECT_EQ(MakeReadout(MeterMode::Vu, -3.5).text, "-3.5");
}

// A 1 kHz tone at the reference level, for two seconds, in every mode: the needle rests on the 0 mark of its scale
// (on 4 of the PPM scale), and both readouts read the reference.
TEST(MeterDisplay, ToneAtTheReferencePutsTheNeedleOnTheZeroMark)
{
    struct Case
    {
        MeterMode mode;
        double peak; // the tone's peak relative to the reference
        double toleranceDb;
    };
    // VU, PPM and peak read a sine by its peak; RMS by its RMS (3 dB under), "RMS+3dB" by its peak; the loudness
    // modes see one channel at -3.01 LUFS for a full-scale 997 Hz tone, so they need 3.01 dB more.
    const Case cases[] = {
        {MeterMode::Vu, 1.0, 0.15},
        {MeterMode::Ppm, 1.0, 0.15},
        {MeterMode::Peak, 1.0, 0.05},
        {MeterMode::Rms, std::sqrt(2.0), 0.05},
        {MeterMode::RmsPlus3, 1.0, 0.05},
        {MeterMode::EbuMomentary, std::pow(10.0, 3.0103 / 20.0), 0.1},
        {MeterMode::EbuShortTerm, std::pow(10.0, 3.0103 / 20.0), 0.1},
    };
    for (const Case& c : cases)
    {
        MeterFixture f;
        f.Set(kMeterMode, static_cast<int>(c.mode));
        const double reference = f.plug->ReferenceDb();
        Stereo io(4 * 48000);
        io.left = Sine(io.Size(), c.peak * std::pow(10.0, reference / 20.0), 997.0);
        io.right = io.left;
        f.Play(io);
        const DisplayFrame d = f.plug->UpdateMeterDisplay();
        const auto& table = c.mode == MeterMode::Ppm ? std::span<const NeedlePoint>(kPpmNeedlePoints)
                                                     : std::span<const NeedlePoint>(kVuNeedlePoints);
        const double zeroMark = LookupNeedleScale(table, 0.0);
        const double slope = LookupNeedleScale(table, 1.0) - zeroMark; // travel per dB just above the mark
        for (int side = 0; side < 2; ++side)
            EXPECT_NEAR(d.needle[side], zeroMark, c.toleranceDb * slope) << static_cast<int>(c.mode) << "/" << side;
        EXPECT_EQ(d.currentLeft.text, c.mode == MeterMode::Ppm ? "4.0" : "0.0") << static_cast<int>(c.mode);
    }
    EXPECT_DOUBLE_EQ(LookupNeedleScale(kVuNeedlePoints, 0.0), 0.725);
    EXPECT_DOUBLE_EQ(LookupNeedleScale(kPpmNeedlePoints, 0.0), 0.5);
}

TEST(MeterDisplay, SilenceRestsTheNeedlesAndKeepsTheMaxima)
{
    // Silence waits for the needle followers to fall below -140 dB with the meter; without a hold, within 3 s.
    MeterFixture f;
    f.Set(kNeedleHoldTime, 0.0);
    Stereo io = Noise(24000, 0.5);
    f.Play(io);
    Stereo quiet(3 * 48000);
    f.Play(quiet);
    const DisplayFrame d = f.plug->UpdateMeterDisplay();
    EXPECT_EQ(d.needle[0], 0.0);
    EXPECT_EQ(d.currentLeft.text, "-INF");
    EXPECT_NE(d.maxLeft.text, "-INF");
    EXPECT_GT(d.heldMaxDb[0], kSilenceDb);
}

TEST(MeterDisplay, RedNeedleShowsTheMaximumOrTheHeldReading)
{
    MeterFixture f;
    f.Set(kMeterMode, static_cast<int>(MeterMode::Peak));
    Stereo io(4800);
    std::fill(io.left.begin(), io.left.end(), 1.0);
    f.Play(io);
    Stereo low(72000);
    std::fill(low.left.begin(), low.left.end(), 0.01);
    f.Play(low);
    f.Set(kRedNeedleMode, static_cast<int>(RedNeedleMode::Max));
    const DisplayFrame max = f.plug->UpdateMeterDisplay();
    EXPECT_DOUBLE_EQ(max.redNeedle[0], LookupNeedleScale(kVuNeedlePoints, 0.0)); // 0 dBFS at reference 0
    // The needle follower holds for 2 s, so after 1.5 s the current red needle is at the peak too; the needle
    // itself has fallen to the low level.
    f.Set(kRedNeedleMode, static_cast<int>(RedNeedleMode::Current));
    const DisplayFrame current = f.plug->UpdateMeterDisplay();
    EXPECT_DOUBLE_EQ(current.redNeedle[0], max.redNeedle[0]);
    EXPECT_NEAR(current.needle[0], LookupNeedleScale(kVuNeedlePoints, -40.0), 1e-3);
}

} // namespace
