// The change handler: source filter, gain link, gain matching, meter restarts and the GUI scale commands.
#include "MeterFixture.h"

#include <gtest/gtest.h>

using namespace meter;

namespace
{

TEST(MeterChanges, HostChangesOfEditorSettingsAreIgnoredButTheEditorsAreApplied)
{
    for (int idx : {kGuiLayout, kToggleTooltips, kOnlineUpdateCheck, kShowConfigPage, kOlLedMode})
    {
        MeterFixture f;
        const double before = f.plug->Member(idx);
        // Picks a value that surely differs from the current one: 0 becomes 1, anything else
        // becomes 0.
        const double other = before == 0 ? 1 : 0;
        f.Set(idx, other, kHost);
        EXPECT_EQ(f.plug->Member(idx), before) << idx;
        f.Set(idx, other, kUI);
        EXPECT_EQ(f.plug->Member(idx), other) << idx;
    }
}

// Each case sets the right gain, then moves the left from 0 to 3 dB and looks at where the right
// one ends up.
TEST(MeterChanges, GainLinkKeepsTheDistanceOnlyForLinkedEditorEditsInTheDualLayout)
{
    struct Case
    {
        const char* what;
        int layout, link;
        EParamSource source;
        double right, expectRight;
    };
    // With the link in force the right gain takes the same +3 dB step: -2 becomes 1. From 35 it
    // would reach 38, outside its range, so it stays put while the left still moves.
    const Case cases[] = {
        {"linked", 1, 1, kUI, -2.0, 1.0},        {"partner would leave its range", 1, 1, kUI, 35.0, 35.0},
        {"link off", 1, 0, kUI, -2.0, -2.0},     {"single layout", 0, 1, kUI, -2.0, -2.0},
        {"automation", 1, 1, kHost, -2.0, -2.0},
    };
    for (const Case& c : cases)
    {
        MeterFixture f;
        // The link is on in a fresh meter, so it is switched off first; otherwise setting the
        // right gain would drag the left one along.
        f.Set(kGainLink, 0);
        f.Set(kPreGainRight, c.right);
        f.Set(kGainLink, c.link);
        f.Set(kGuiLayout, c.layout);
        f.Set(kPreGainLeft, 3.0, c.source);
        EXPECT_DOUBLE_EQ(f.plug->Member(kPreGainLeft), 3.0) << c.what;
        EXPECT_DOUBLE_EQ(f.plug->Member(kPreGainRight), c.expectRight) << c.what;
        // The member and the parameter are checked separately, since the handler has to keep both
        // in step.
        EXPECT_DOUBLE_EQ(f.plug->GetParam(kPreGainRight)->Value(), c.expectRight) << c.what;
    }
}

TEST(MeterChanges, LinkedPartnerMoveIsReportedToTheHostWithoutRunningTheHandler)
{
    MeterFixture f;
    // Neither link nor layout is set here: the defaults already link the two gains in the dual
    // layout.
    f.Set(kPreGainLeft, 2.0);
    EXPECT_EQ(f.host.performs, 1); // the partner's move
    EXPECT_DOUBLE_EQ(f.plug->GetParam(kPreGainRight)->Value(), 2.0);
}

// Plays tones so that the display holds known maxima, in VU mode at a reference of -18 dBFS.
void HoldLevels(MeterFixture& f, double leftDb, double rightDb)
{
    // One second of tone lets the reading settle. A level of -6 against the -18 dBFS reference
    // means a peak of -24 dBFS, an amplitude of about 0.063.
    Stereo io(48000);
    io.left = Sine(io.Size(), std::pow(10.0, (leftDb - 18.0) / 20.0), 1000.0);
    io.right = Sine(io.Size(), std::pow(10.0, (rightDb - 18.0) / 20.0), 1000.0);
    f.Play(io);
    // The held maxima are taken from the display, so it must be updated after the audio has been
    // played.
    f.plug->UpdateMeterDisplay();
}

TEST(MeterChanges, GainMatchPutsTheLoudestHeldReadingOnTheReference)
{
    MeterFixture f;
    f.Set(kGainLink, 0);
    f.Set(kPreGainRight, 2.0);
    HoldLevels(f, -6.0, -3.0);
    const auto held = f.plug->HeldMaxima();
    EXPECT_NEAR(held[0], -6.0, 0.2);
    EXPECT_NEAR(held[1], -1.0, 0.2); // the right pre-gain of +2 dB counts
    f.Set(kGainMatch, 1);
    // The louder channel decides for both. The right one holds about -1 dB with 2 dB of pre-gain,
    // so both gains become about 2 - (-1) = 3 dB, which brings its reading to 0.
    const double expected = 2.0 - std::max(held[0], held[1]);
    EXPECT_NEAR(f.plug->Member(kPreGainLeft), expected, 1e-9);
    EXPECT_NEAR(f.plug->Member(kPreGainRight), expected, 1e-9);
    // The match also restarts the meters, because the old maxima were measured with the old gains.
    EXPECT_EQ(f.plug->SignalPath().Channel(0).Maximum(), 0.0);
    EXPECT_EQ(f.plug->HeldMaxima()[0], kSilenceDb);
}

TEST(MeterChanges, GainMatchWithNothingHeldOnlyRestartsTheMeters)
{
    MeterFixture f;
    f.Set(kGainMatch, 1);
    EXPECT_EQ(f.plug->Member(kPreGainLeft), 0.0);
    EXPECT_EQ(f.plug->Member(kPreGainRight), 0.0);
    EXPECT_EQ(f.host.performs, 0);
}

TEST(MeterChanges, AutomatedGainMatchWaitsForTheIdleTick)
{
    MeterFixture f;
    // In the single layout only the left gain is matched, so a reading near -4 dB gives about +4
    // dB and one report to the host.
    f.Set(kGuiLayout, 0);
    HoldLevels(f, -4.0, -40.0);
    const double held = f.plug->HeldMaxima()[0];
    f.Set(kGainMatch, 1, kHost);
    // The automated change alone must not report an edit; the gain moves when OnIdle runs.
    EXPECT_EQ(f.host.performs, 0);
    f.plug->OnIdle();
    EXPECT_NEAR(f.plug->Member(kPreGainLeft), -held, 1e-9);
    EXPECT_EQ(f.host.performs, 1);
}

TEST(MeterChanges, MeterModeRestartsTheMetersOnlyWhenItChanges)
{
    MeterFixture f;
    Stereo io = Noise(9600, 0.5);
    f.Play(io);
    const double running = f.plug->SignalPath().Channel(0).Maximum();
    ASSERT_GT(running, 0.0);
    // Writing the current mode again must leave the running maximum exactly as it was.
    f.Set(kMeterMode, f.plug->Member(kMeterMode));
    EXPECT_EQ(f.plug->SignalPath().Channel(0).Maximum(), running);
    f.Set(kMeterMode, static_cast<int>(MeterMode::Peak));
    EXPECT_EQ(f.plug->SignalPath().Channel(0).Maximum(), 0.0);
    EXPECT_EQ(f.plug->SignalPath().Channel(0).GetType(), MeterChannel::Type::Peak);
}

TEST(MeterChanges, DelayMovesTheMetersInputButNotTheOutput)
{
    MeterFixture f;
    f.Set(kMeterMode, static_cast<int>(MeterMode::Peak));
    f.Set(kDelay, 250.0);
    // 250 ms at 48 kHz is 12000 samples. The 6000 played below are only half of that, so the meter
    // still sees silence while the output already carries the 0.5.
    EXPECT_EQ(f.plug->SignalPath().Channel(0).DelaySamples(), 12000);
    Stereo io(6000);
    std::fill(io.left.begin(), io.left.end(), 0.5);
    f.Play(io);
    EXPECT_DOUBLE_EQ(io.left[0], 0.5);
    EXPECT_EQ(f.plug->SignalPath().Channel(0).Maximum(), 0.0);
}

TEST(MeterChanges, ScaleCommandsSetTheGuiScaleAndAskForAResize)
{
    struct Case
    {
        int action, fixed;
        double scale;
    };
    // The fixed scales rise in steps of 0.25 from 0.5: index 7 gives 0.5 + 7 * 0.25 = 2.25 and
    // index 14 gives 4.0.
    const Case cases[] = {{kActionFixedScale, 0, 0.5},
                          {kActionFixedScale, 14, 4.0},
                          {kActionFixedScale, 7, 2.25},
                          {kActionMinScale, 0, 0.5},
                          {kActionResetScale, 0, 1.0}};
    for (const Case& c : cases)
    {
        MeterFixture f;
        f.plug->ExtraParam(kActionFixedScale)->Set(c.fixed);
        // Starts from 3.0, which no case expects, so a command that did nothing would fail.
        f.Set(kGuiScale, 3.0);
        f.plug->OnParamChange(c.action, kUI, -1);
        EXPECT_DOUBLE_EQ(f.plug->GuiScale(), c.scale) << c.action << "/" << c.fixed;
        EXPECT_DOUBLE_EQ(f.plug->GetParam(kGuiScale)->Value(), c.scale);
        EXPECT_TRUE(f.plug->ResizePending());
    }
}

TEST(MeterChanges, SingleLayoutHalvesTheEditorWidth)
{
    MeterFixture f;
    // A fresh meter is in the dual layout at 944 wide; the single layout takes half, 472.
    EXPECT_EQ(f.plug->EditorWidth(), 944);
    f.Set(kGuiLayout, 0);
    EXPECT_EQ(f.plug->EditorWidth(), 472);
    EXPECT_TRUE(f.plug->ResizePending());
}

} // namespace
