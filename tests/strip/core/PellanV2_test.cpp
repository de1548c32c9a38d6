// The channel strip's rules, run on an instance in the test's process: sources, undo, routing, links, solos,
// commands, the registry and the faults the processing must never show.
#include "StripFixture.h"
#include "strip/core/StripFactoryPresets.h"
#include "strip/dsp/StripRandom.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace
{
using namespace strip;

double MaxDifference(const std::vector<std::vector<double>>& a, const std::vector<std::vector<double>>& b)
{
    double most = 0.0;
    for (size_t c = 0; c < a.size(); ++c)
        for (size_t i = 0; i < a[c].size(); ++i) most = std::max(most, std::fabs(a[c][i] - b[c][i]));
    return most;
}

// Two instances fed the same signal for a second forget their different pasts; then they must play alike.
double SettledDifference(Strip& a, Strip& b)
{
    constexpr int kSettle = 48000;
    a.Render(kSettle, 11);
    b.Render(kSettle, 11);
    return MaxDifference(a.Render(8192, 3), b.Render(8192, 3));
}

TEST(PellanV2, IdentityIdsAndFactoryPresets)
{
    Strip a(false), b(false);
    const std::string id = a.plugin->InstanceId();
    ASSERT_EQ(id.size(), 36u);
    for (size_t i = 0; i < id.size(); ++i)
    {
        if (i == 8 || i == 13 || i == 18 || i == 23)
            EXPECT_EQ(id[i], '-');
        else
            EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(id[i])) && !std::isupper(id[i])) << id;
    }
    EXPECT_NE(id, b.plugin->InstanceId());
    EXPECT_EQ(a.plugin->NParams(), 313);
    auto& factory = a.plugin->Presets().factory;
    ASSERT_EQ(factory.size(), 18u);
    EXPECT_EQ(factory[0]->name, "Init");
    EXPECT_EQ(factory[17]->name, "Analog fresh up");
    EXPECT_STREQ(a.plugin->GetPresetName(0), "Init");
}

// Making an instance neither draws from nor reseeds the host's std::rand; it restarts the strip's own generator from
// the clock, so two instances made from the same generator state go on with different draws.
TEST(PellanV2, ConstructionRestartsItsOwnGeneratorAndLeavesTheHostsRandAlone)
{
    std::srand(7);
    const int first = std::rand();
    std::srand(7);
    std::array<std::array<int, 4>, 2> after{};
    for (auto& draws : after)
    {
        StripRandom::Seed(1);
        {
            Strip s(false);
        }
        for (int& d : draws) d = StripRandom::Next();
    }
    EXPECT_EQ(std::rand(), first);
    EXPECT_NE(after[0], after[1]);
}

TEST(PellanV2, FactoryPresetsSetTheirValuesAndLeaveTheRestAtDefaults)
{
    Strip s(false);
    auto& factory = s.plugin->Presets().factory;
    for (int p = 0; p < kFactoryPresets; ++p)
    {
        ASSERT_GT(s.plugin->UnserializeState(factory[static_cast<size_t>(p)]->chunk, 0), 0) << p;
        std::set<int> listed;
        for (const NamedValue& v : FactoryPresetValues(p))
        {
            listed.insert(v.paramIdx);
            EXPECT_NEAR(s.Value(v.paramIdx), v.value, 1e-6) << kFactoryPresetNames[p] << " " << v.paramIdx;
            EXPECT_NEAR(s.plugin->Cached(v.paramIdx), v.value, 1e-6);
        }
        for (int i = 0; i < kNumParams; ++i)
        {
            if (listed.count(i)) continue;
            EXPECT_EQ(s.Value(i), s.plugin->GetParam(i)->GetDefault()) << p << " " << i;
        }
        EXPECT_EQ(listed.size(), p > 0 ? 44u : 0u);
        const auto out = s.Render(4096);
        for (const auto& channel : out)
            for (double x : channel) ASSERT_TRUE(std::isfinite(x)) << kFactoryPresetNames[p];
    }
    ASSERT_GT(s.plugin->UnserializeState(factory[1]->chunk, 0), 0);
    EXPECT_EQ(s.Value(43), 0);
    EXPECT_EQ(s.Value(50), 1);
    EXPECT_EQ(s.Value(131), 4);
}

TEST(PellanV2, SourcesDecideWhatRunsAndWhatIsRecorded)
{
    Strip s;
    // Host changes of parameters that cannot be automated, and indices without a parameter, change nothing.
    s.Automate(kGuiScale, 2.0);
    EXPECT_EQ(s.plugin->Cached(kGuiScale), 1.0);
    EXPECT_EQ(s.Value(kGuiScale), 1.0);
    EXPECT_FALSE(s.plugin->ResizePending());
    s.plugin->SetParameterFromHost(5000, 0.5, 0);
    s.plugin->OnParamChange(-3, kHost, 0);
    s.plugin->OnParamChange(313, kHost, 0);

    // Host automation records nothing and switches nothing on, even with the mouse on the control.
    s.editor.mouseParam = 52;
    s.Automate(52, 6.0);
    EXPECT_EQ(s.plugin->Cached(52), 6.0);
    EXPECT_EQ(s.plugin->CachedInt(49), 0);
    EXPECT_EQ(s.plugin->UndoHistory().Count(), 0);

    // The same from the editor switches the band and the equaliser on, in the step of the edit that did it.
    s.Edit(40, 0);
    s.Edit(52, 3.0);
    EXPECT_EQ(s.plugin->CachedInt(49), 1);
    EXPECT_EQ(s.plugin->CachedInt(40), 1);
    EXPECT_EQ(s.plugin->UndoHistory().Count(), 2);

    // Solos and monitors are not recorded.
    s.Edit(54, 1);
    s.Edit(117, 1);
    EXPECT_EQ(s.plugin->UndoHistory().Count(), 2);
}

TEST(PellanV2, OneUndoTakesBackADragAndTheSwitchesItTurnedOn)
{
    struct Case
    {
        int knob;
        std::vector<double> drag;
        std::vector<int> switches; // off before the drag, on after it
    };
    const Case cases[] = {
        {52, {1.0, 2.5, 4.0, 6.0}, {49, 40}},                                 // a band of a switched-off EQ
        {EqParam(1, kEqHpFreq), {80.0, 120.0, 200.0}, {EqParam(1, kEqHpOn)}}, // EQ2 is on by default
        {DynParam(kComp, 0, kCompThreshold), {-3.0, -8.0, -12.0}, {DynParam(kComp, 0, kDynOnOff)}},
        {kClipCeiling, {-1.0, -3.0}, {kClipOnOff}},
        {kSat_driveeven, {10.0, 30.0, 55.0}, {kSat_offon}},
    };
    for (const Case& c : cases)
    {
        Strip s;
        for (int on : c.switches)
            if (s.Value(on) != 0.0) s.plugin->SetParameterValueAndNotify(on, 0.0), s.plugin->OnParamChange(on, kReset);
        ASSERT_EQ(s.plugin->UndoHistory().Count(), 0);
        const double before = s.Value(c.knob);
        s.Render(4096);

        // The gesture as the editor delivers it: press, several moves with the mouse on the knob, release.
        s.editor.mouseParam = c.knob;
        IParam* knob = s.plugin->GetParam(c.knob);
        s.plugin->BeginInformHostOfParamChangeFromUI(c.knob);
        for (double v : c.drag) s.plugin->SendParameterValueFromUI(c.knob, knob->ToNormalized(v));
        s.plugin->EndInformHostOfParamChangeFromUI(c.knob);
        s.plugin->OnUIMouseUp();
        s.editor.mouseParam = -1; // the mouse goes to the undo button
        for (int on : c.switches) ASSERT_EQ(s.plugin->CachedInt(on), 1) << c.knob << " " << on;
        const double after = s.Value(c.knob);
        EXPECT_EQ(s.plugin->UndoHistory().Count(), 1) << c.knob;

        s.plugin->OnParamChange(PellanV2::kActionUndo, kUI, -1);
        EXPECT_NEAR(s.Value(c.knob), before, 1e-9) << c.knob;
        for (int on : c.switches)
        {
            EXPECT_EQ(s.Value(on), 0.0) << c.knob << " " << on;
            EXPECT_EQ(s.plugin->CachedInt(on), 0) << c.knob << " " << on;
        }
        EXPECT_EQ(s.plugin->UndoHistory().Position(), 0);
        // Switched off again, the module lets the signal through as before the drag, once its fade is over.
        s.Render(48000);
        Strip reference;
        for (int on : c.switches)
            if (reference.Value(on) != 0.0)
                reference.plugin->SetParameterValueAndNotify(on, 0.0), reference.plugin->OnParamChange(on, kReset);
        reference.Render(4096);
        reference.Render(48000);
        EXPECT_LT(MaxDifference(s.Render(4096, 5), reference.Render(4096, 5)), 1e-9) << c.knob;

        s.plugin->OnParamChange(PellanV2::kActionRedo, kUI, -1);
        EXPECT_NEAR(s.Value(c.knob), after, 1e-9) << c.knob;
        for (int on : c.switches) EXPECT_EQ(s.plugin->CachedInt(on), 1) << c.knob << " " << on;
        EXPECT_EQ(s.plugin->UndoHistory().Position(), 1);
        EXPECT_EQ(s.plugin->UndoHistory().Count(), 1);
    }
}

TEST(PellanV2, CurveShowsAnEditMadeWhileAudioIsStopped)
{
    Strip s;
    s.Render(1024); // EQ1 is off: its bands have heard nothing and jump to their settings
    s.plugin->OnIdle();
    s.plugin->OnIdle(); // no block in the last period: audio has stopped
    const int lmfGain = EqParam(0, kEqBandLayout[3].gain);
    s.Edit(lmfGain, 12.0);
    ASSERT_EQ(s.plugin->CachedInt(EqParam(0, kEqOnOff)), 1);
    s.plugin->OnIdle();
    const auto curveAt = [&](float f)
    {
        s.plugin->EqResponseCallback(-1.0f, 48000.0f, 0);
        return s.plugin->EqResponseCallback(f, 48000.0f, 0);
    };
    // A bell's gain at its centre is its gain.
    EXPECT_NEAR(curveAt(static_cast<float>(s.Value(EqParam(0, kEqBandLayout[3].freq)))), 12.0, 0.1);
    EXPECT_NEAR(curveAt(20000.0f), 0.0, 0.1);
}

TEST(PellanV2, ToleranceSwitchDrawsTheShelvingBandsFirst)
{
    Strip s;
    // Two draws for each slope filter, then frequency, gain and Q twice each for HF, then LF, HMF, MF and LMF.
    constexpr unsigned kSeed = 77;
    StripRandom::Seed(kSeed);
    std::vector<int> draws(64);
    for (int& d : draws) d = StripRandom::Next();
    const auto deviated = [](double v, int n)
    {
        const double lo = std::log10(10.0), span = std::log10(40000.0) - lo;
        const double u = std::clamp((std::log10(v) - lo) / span + (n / 32767.0 * 2.0 - 1.0) * 0.01, 0.0, 1.0);
        return std::pow(10.0, u * span + lo);
    };
    StripRandom::Seed(kSeed);
    s.Edit(kEQ_Tolerances, 1, false);
    const EqualiserDsp& eq1 = s.plugin->Processor().Equaliser(0);
    constexpr int kSlopes = 4, kBand = 6;
    EXPECT_NEAR(eq1.Band(EqSettings::kHf, 1).Frequency(), deviated(s.Value(51), draws[kSlopes + 1]), 1e-9);
    EXPECT_NEAR(eq1.Band(EqSettings::kLf, 0).Frequency(), deviated(s.Value(72), draws[kSlopes + kBand]), 1e-9);
    EXPECT_NEAR(eq1.Band(EqSettings::kHmf, 0).Frequency(), deviated(s.Value(56), draws[kSlopes + 2 * kBand]), 1e-9);
    EXPECT_NEAR(eq1.Band(EqSettings::kLmf, 1).Frequency(), deviated(s.Value(66), draws[kSlopes + 4 * kBand + 1]), 1e-9);
}

TEST(PellanV2, FixedGuiScaleChoices)
{
    Strip s;
    const std::pair<int, double> cases[] = {{0, 0.5}, {1, 0.75}, {5, 1.75}, {9, 2.75}, {10, 3.0}, {11, 1.0}, {-1, 1.0}};
    for (const auto& [choice, scale] : cases) EXPECT_EQ(s.plugin->GuiScaleForChoice(choice), scale) << choice;
}

// A band's set-up redraws only the edited value; a type change redraws none, so both channels play the exact settings.
TEST(PellanV2, ToleranceRedrawsOnlyWhatAnEditChanged)
{
    Strip s;
    s.Edit(kEQ_Tolerances, 1, false);
    const EqualiserDsp& eq1 = s.plugin->Processor().Equaliser(0);
    const EqBandLayout& hf = kEqBandLayout[0];
    const auto band = [&](int channel) { return eq1.Band(EqSettings::kHf, channel); };
    s.Edit(EqParam(0, hf.gain), 6.0);
    EXPECT_NE(band(0).Gain(), band(1).Gain());
    EXPECT_DOUBLE_EQ(band(0).Frequency(), s.Value(EqParam(0, hf.freq)));
    EXPECT_DOUBLE_EQ(band(1).Q(), s.Value(EqParam(0, hf.q)));
    s.Edit(EqParam(0, hf.type), 1.0 - s.Value(EqParam(0, hf.type)));
    for (int channel = 0; channel < 2; ++channel)
    {
        EXPECT_DOUBLE_EQ(band(channel).Frequency(), s.Value(EqParam(0, hf.freq)));
        EXPECT_DOUBLE_EQ(band(channel).Q(), s.Value(EqParam(0, hf.q)));
    }
    EXPECT_EQ(band(0).Gain(), band(1).Gain());
}

TEST(PellanV2, PageLogicFollowsWhatThePagesShow)
{
    struct Case
    {
        int param;
        double value;
        bool automated;
        bool pageLogic;
    };
    const Case cases[] = {
        {DynParam(kDees, 0, kDeesType), 0.0, true, true}, // the de-esser's type decides its overlays
        {kTheme, 3.0, false, true},
        {kForceMonoMode, 1.0, false, true},
        {kScopeZoomTime, 50.0, false, false}, // a mouse zoom
        {kSpectrumOffsetFreq, 20.0, false, false},
        {kPeakPause, 1.0, false, false},
    };
    for (const Case& c : cases)
    {
        Strip s;
        s.plugin->OnIdle();
        const int before = s.editor.pageLogic;
        if (c.automated)
            s.Automate(c.param, c.value);
        else
            s.Edit(c.param, c.value, false);
        ASSERT_NE(s.plugin->Cached(c.param), s.plugin->GetParam(c.param)->GetDefault()) << c.param;
        s.plugin->OnIdle();
        EXPECT_EQ(s.editor.pageLogic > before, c.pageLogic) << c.param;
    }
}

TEST(PellanV2, UndoAndRedoRestoreValuesAndTheProcessing)
{
    Strip s;
    const auto reference = s.Render(2048);
    s.Edit(kInVolumeL, -6.0);
    s.Edit(kInVolumeL, -9.0); // a second drag: a second step
    EXPECT_EQ(s.plugin->UndoHistory().Count(), 2);
    s.plugin->OnParamChange(PellanV2::kActionUndo, kUI, -1);
    EXPECT_NEAR(s.Value(kInVolumeL), -6.0, 1e-9);
    s.plugin->OnParamChange(PellanV2::kActionUndo, kUI, -1);
    EXPECT_NEAR(s.Value(kInVolumeL), 0.0, 1e-9);
    EXPECT_NEAR(s.Value(kInVolumeR), 0.0, 1e-9); // the input link followed, both ways
    s.plugin->OnParamChange(PellanV2::kActionUndo, kUI, -1);
    EXPECT_NEAR(s.Value(kInVolumeL), 0.0, 1e-9);
    s.plugin->OnIdle();
    EXPECT_FALSE(s.editor.canUndo);
    EXPECT_TRUE(s.editor.canRedo);
    EXPECT_LT(MaxDifference(s.Render(2048), reference), 1e-12);
    s.plugin->OnParamChange(PellanV2::kActionRedo, kUI, -1);
    EXPECT_NEAR(s.Value(kInVolumeL), -6.0, 1e-9);
    s.editor.shift = true;
    s.plugin->OnParamChange(PellanV2::kActionUndo, kUI, -1);
    EXPECT_EQ(s.plugin->UndoHistory().Count(), 0);
}

TEST(PellanV2, RoutingIsAlwaysAPermutation)
{
    Strip s;
    // Choosing EQ2 for slot 0 swaps it with the meter.
    s.Edit(kRoutingPos0, 5);
    EXPECT_EQ(s.Value(kRoutingPos0), 5);
    EXPECT_EQ(s.Value(kRoutingPos0 + 5), 0);

    unsigned state = 12345;
    for (int round = 0; round < 200; ++round)
    {
        for (int k = 0; k < kRoutingSlots; ++k)
        {
            state = state * 1103515245u + 12345u;
            s.plugin->GetParam(kRoutingPos0 + k)->Set((state >> 16) % 13);
        }
        s.plugin->OnParamReset(kPresetRecall);
        std::vector<int> slots;
        for (int k = 0; k < kRoutingSlots; ++k)
        {
            slots.push_back(static_cast<int>(s.Value(kRoutingPos0 + k)));
            EXPECT_EQ(s.plugin->CachedInt(kRoutingPos0 + k), slots.back());
        }
        std::sort(slots.begin(), slots.end());
        for (int k = 0; k < kRoutingSlots; ++k) ASSERT_EQ(slots[static_cast<size_t>(k)], k) << round;
    }
}

TEST(PellanV2, RefusedLinkLeavesNothingOfTheRefusedValue)
{
    Strip s;
    s.Edit(112, 1);
    s.Edit(133, 1);
    s.Edit(126, -10.0);
    s.Edit(146, -50.0);
    s.Edit(115, 1);
    s.Edit(126, -15.0);
    EXPECT_NEAR(s.Value(146), -55.0, 1e-9);
    const auto before = s.Render(4096);
    const StripSettings settled = s.plugin->SettingsSnapshot();
    s.Edit(126, -25.0); // Comp1 would reach -65 dB: refused
    EXPECT_NEAR(s.Value(126), -15.0, 1e-9);
    EXPECT_NEAR(s.plugin->Cached(126), -15.0, 1e-9);
    EXPECT_NEAR(s.Value(146), -55.0, 1e-9);
    EXPECT_EQ(s.plugin->SettingsSnapshot().comp[0].threshold, settled.comp[0].threshold);

    // What plays is what a fresh instance restored from the state plays.
    IByteChunk chunk;
    ASSERT_TRUE(s.plugin->SerializeState(chunk));
    Strip fresh(false);
    ASSERT_GT(fresh.plugin->UnserializeState(chunk, 0), 0);
    EXPECT_LT(SettledDifference(s, fresh), 1e-9);
    (void)before;

    // With the link on, an edit brings the twin's differing type along.
    s.Edit(145, 2);
    s.Edit(129, 4.0);
    EXPECT_EQ(s.Value(125), 2);
}

TEST(PellanV2, SideChainFrequencyLinkKeepsTheRatioAndTheRange)
{
    Strip s;
    s.Edit(123, 8000.0);
    s.Edit(120, 100.0);
    s.Edit(124, 1);
    s.Edit(123, 4000.0);
    EXPECT_NEAR(s.Value(120), 50.0, 1e-6);
    // Pushing the low cut down past 20 Hz: the parameter stops at its end, and so does the cached value.
    s.Edit(123, 500.0);
    EXPECT_GE(s.Value(120), 20.0);
    EXPECT_EQ(s.plugin->Cached(120), s.Value(120));
    EXPECT_EQ(s.plugin->SettingsSnapshot().comp[0].header.scLowCutFreq, s.Value(120));
}

TEST(PellanV2, VolumeAndPhaseLinks)
{
    Strip s;
    s.Edit(kLinkInVolume, 0);
    s.Edit(kInVolumeL, -6.0);
    s.Edit(kInVolumeR, -3.0);
    s.Edit(kLinkInVolume, 1);
    s.Edit(kInVolumeL, 0.0);
    EXPECT_NEAR(s.Value(kInVolumeR), 3.0, 1e-9);
    s.Edit(kLinkInOutVolume, 1);
    s.Edit(kInVolumeL, 4.0);
    EXPECT_NEAR(s.Value(kOutVolumeL), -4.0, 1e-9);
    s.Edit(kPhase0Invert, 1);
    EXPECT_EQ(s.Value(kPhase1Invert), 1);
}

TEST(PellanV2, SolosAndMonitors)
{
    Strip s;
    s.Edit(112, 1);
    s.Edit(153, 1);
    s.Edit(114, 1);
    s.Edit(155, 1); // a plain click leaves only this module soloed
    EXPECT_EQ(s.Value(114), 0);
    EXPECT_EQ(s.Value(155), 1);
    s.editor.shift = true;
    s.Edit(114, 1);
    s.editor.shift = false;
    EXPECT_EQ(s.Value(155), 1);
    EXPECT_EQ(s.Value(114), 1);
    s.Edit(112, 0); // switching a module off clears every solo
    EXPECT_EQ(s.Value(155), 0);
    EXPECT_EQ(s.Value(114), 0);
    EXPECT_FALSE(s.plugin->AnyModuleSolo());

    s.Edit(54, 1);
    s.Edit(59, 1);
    EXPECT_EQ(s.Value(54), 0);
    s.Automate(64, 1); // from the host the others stay
    EXPECT_EQ(s.Value(59), 1);

    s.Edit(117, 1);
    s.Edit(158, 1);
    EXPECT_EQ(s.Value(117), 0);
    EXPECT_EQ(s.Value(158), 1);
}

TEST(PellanV2, CopiedEqualiserSoundsAsItsKnobs)
{
    Strip s;
    s.Edit(49, 1);
    s.Edit(50, 1);
    s.Edit(52, 9.0);
    s.Edit(54, 1);
    s.Edit(45, 3);
    s.Edit(43, 1);
    s.Edit(77, 2); // EQ2's placement is its own
    s.plugin->OnParamChange(PellanV2::kActionCopyEq1ToEq2, kUI, -1);
    for (int offset = kEqHpOn; offset < kEqStride; ++offset)
    {
        EXPECT_EQ(s.Value(EqParam(1, offset)), s.Value(EqParam(0, offset))) << offset;
        EXPECT_EQ(s.plugin->Cached(EqParam(1, offset)), s.Value(EqParam(1, offset))) << offset;
    }
    EXPECT_EQ(s.Value(77), 2);
    const StripSettings now = s.plugin->SettingsSnapshot();
    EXPECT_EQ(now.filter[1].band[0].type, 1);
    EXPECT_EQ(now.filter[1].band[0].solo, 1);
    EXPECT_EQ(now.filter[1].hpSlope, 3);

    IByteChunk chunk;
    ASSERT_TRUE(s.plugin->SerializeState(chunk));
    Strip fresh(false);
    ASSERT_GT(fresh.plugin->UnserializeState(chunk, 0), 0);
    EXPECT_LT(SettledDifference(s, fresh), 1e-9);
}

TEST(PellanV2, FreezeAppliesTheGainItStores)
{
    Strip s;
    // What plays is what a reopened project plays.
    const auto reopenedPlaysAlike = [&s](const char* after)
    {
        IByteChunk chunk;
        ASSERT_TRUE(s.plugin->SerializeState(chunk));
        Strip fresh(false);
        ASSERT_GT(fresh.plugin->UnserializeState(chunk, 0), 0);
        EXPECT_LT(SettledDifference(s, fresh), 1e-9) << after;
    };

    // Measured before the input fader, a 20 dB cut is matched by about +20 dB: more than the stored range holds.
    s.Edit(kQvrnLiteStartPosition, 1);
    s.Edit(kQvrnLiteMode, 1);
    s.Edit(kInVolumeL, -20.0);
    s.Render(48000 * 4);
    s.plugin->OnParamChange(PellanV2::kActionFreezeMatch, kUI, -1);
    EXPECT_EQ(s.Value(kQvrnLiteMode), 0);
    EXPECT_EQ(s.Value(kQvrnLiteGain), 12.0);
    EXPECT_EQ(s.plugin->SettingsSnapshot().qvrnLiteGain, 12.0);
    reopenedPlaysAlike("the freeze");

    // The stored gain plays again after a spell of matching, and in processing rebuilt for another factor.
    s.Edit(kQvrnLiteMode, 1);
    s.Edit(kQvrnLiteMode, 0);
    reopenedPlaysAlike("matching on and off");
    s.Edit(kOversampling, 1);
    reopenedPlaysAlike("an oversampling change");

    s.plugin->OnParamChange(PellanV2::kActionFreezeMatch, kUI, -1);
    EXPECT_EQ(s.Value(kQvrnLiteGain), 0.0);
}

TEST(PellanV2, SmartSilenceReachesEveryInstanceOpenOrClosed)
{
    Strip sender, open, closed(false);
    sender.Edit(kSspCustomThreshold, -60.0);
    sender.Edit(kSmartSilence, 4);
    sender.plugin->OnParamChange(PellanV2::kActionSmartSilenceAll, kUI, -1);
    EXPECT_EQ(closed.Value(kSmartSilence), 4);
    EXPECT_EQ(closed.Value(kSspCustomThreshold), -60.0);
    EXPECT_EQ(closed.plugin->SettingsSnapshot().smartSilence, 4);
    EXPECT_EQ(open.Value(kSspCustomThreshold), -180.0);
    open.plugin->OnIdle();
    EXPECT_EQ(open.Value(kSspCustomThreshold), -60.0);
    EXPECT_EQ(open.Value(kSmartSilence), 0);
    open.plugin->OnIdle();
    EXPECT_EQ(open.Value(kSmartSilence), 4);
    EXPECT_EQ(open.plugin->UndoHistory().Count(), 0);
}

TEST(PellanV2, GuiScaleCommandsAndResize)
{
    Strip s;
    s.plugin->OnParamChange(PellanV2::kActionFixedGuiScale, kUI, -1);
    s.editor.menuOpen = true;
    s.plugin->OnIdle();
    EXPECT_EQ(s.view->scale, 1.0f);
    s.plugin->OnParamChange(PellanV2::kActionScaleMinimum, kUI, -1);
    s.editor.menuOpen = false;
    s.plugin->OnIdle();
    EXPECT_EQ(s.view->scale, 0.5f);
    EXPECT_EQ(s.Value(kGuiScale), 0.5);
}

TEST(PellanV2, LatencyReachesTheHostWithoutAnEditor)
{
    Strip s(false);
    EXPECT_EQ(s.plugin->GetLatency(), 0);
    s.plugin->OnParamChange(239, kUI, -1); // nothing changed yet
    s.plugin->GetParam(239)->Set(1);
    s.plugin->OnParamChange(239, kReset, -1);
    EXPECT_GT(s.plugin->GetLatency(), 0);
    const int limiter = s.plugin->GetLatency();
    s.Automate(kOversampling, 1); // from the audio thread the rebuild waits for the next other caller
    s.Render(256);
    s.plugin->OnReset();
    EXPECT_GT(s.plugin->GetLatency(), limiter);
}
} // namespace

namespace
{
TEST(PellanV2Setup, SettingsFileAndDefaultPreset)
{
    ScratchFolder folder;
    setenv("XDG_DATA_HOME", folder.Path().c_str(), 1);
    const std::string data = folder.Path() + "/PellanV2";
    for (const auto& [ini, hasUI] :
         {std::pair{"HasUI=0\n", false}, std::pair{"HasUI=2\n", true}, std::pair{"Other=0\n", true}})
    {
        {
            PellanV2 first{InstanceInfo{}}; // makes the folders
        }
        WriteText(data + "/plugin.ini", ini);
        PellanV2 plugin{InstanceInfo{}};
        EXPECT_EQ(plugin.HasUI(), hasUI) << ini;
    }

    // A default preset that sets the GUI scale opens the editor at it.
    PellanV2 author{InstanceInfo{}};
    author.GetParam(strip::kGuiScale)->Set(1.5);
    IXMLPreset writer;
    ASSERT_TRUE(writer.SaveDefaultPreset(author, author.Paths().PresetPath()));
    PellanV2 plugin{InstanceInfo{}};
    EXPECT_EQ(plugin.GetEditorScale(), 1.5f);
}
} // namespace
