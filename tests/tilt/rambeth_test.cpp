// The tilt equaliser's parameter handler, editor commands, idle work, saved state and default preset.
#include "tests/tilt/TiltTestSupport.h"

#include <fstream>
#include <sstream>

namespace
{
// The size is passed explicitly because a chunk is binary: a zero byte inside it would otherwise
// end the string early.
std::string Text(const IByteChunk& chunk)
{
    return std::string(reinterpret_cast<const char*>(chunk.GetData()), static_cast<std::size_t>(chunk.Size()));
}
} // namespace

// Earlier versions stored these names; a renamed parameter would be lost from every saved project.
TEST_F(TiltPluginTest, StateNamesEveryParameterAsStoredBefore)
{
    auto plugin = Make();
    IByteChunk chunk;
    ASSERT_TRUE(plugin->SerializeState(chunk));
    const std::string text = Text(chunk);
    // The names are searched with their quotes, so that "Gain" is not found inside "Unit Gain".
    for (const char* name : {"GUI Scale", "ByPass", "Toggle Tooltips", "Quality", "Slope", "Center Frequency",
                             "Clip Protection", "Unit Gain", "Limit Spectrum", "Channel Mode", "Monitor Mode", "Mix",
                             "Gain", "Filter Mode", "Online Update Check"})
        EXPECT_NE(text.find(std::string("\"") + name + "\""), std::string::npos) << name;
}

TEST_F(TiltPluginTest, LatencyFollowsFilterModeAndQualityAndReachesTheHostWithoutAnEditor)
{
    struct Case
    {
        int filterMode, quality, latency;
    };
    // Quality q gives n = 256 << q: filter mode 0 has a latency of 1.5 n, mode 1 of n and mode 2
    // of none. The last two cases change the quality while the latency stays 0.
    const Case cases[] = {{0, 0, 384}, {1, 0, 256}, {0, 2, 1536}, {0, 4, 6144}, {1, 4, 4096}, {2, 4, 0}, {2, 0, 0}};
    auto plugin = Make();
    EXPECT_EQ(plugin->GetLatency(), 384); // "LP", "Low" from the start
    for (const Case& c : cases)
    {
        Edit(*plugin, tilt::kQuality, c.quality);
        Edit(*plugin, tilt::kDAMode, c.filterMode);
        EXPECT_EQ(plugin->GetLatency(), c.latency) << c.filterMode << "/" << c.quality;
        ASSERT_FALSE(host.latencies.empty());
        // Quality and filter mode are edited one after the other, so the host may hear of a
        // latency in between. The last one reported is what counts.
        EXPECT_EQ(host.latencies.back(), c.latency);
    }
}

TEST_F(TiltPluginTest, HostAutomationOfQualityIsIgnoredButTheEditorsEditApplies)
{
    auto plugin = Make();
    IParam* quality = plugin->GetParam(tilt::kQuality);
    // The host sends values normalized to 0..1. Even a valid quality from there must leave both
    // the engine settings and the latency as they were.
    plugin->SetParameterFromHost(tilt::kQuality, quality->ToNormalized(3), 0);
    EXPECT_EQ(plugin->GetLatency(), 384);
    EXPECT_EQ(plugin->Settings().quality, 0);
    Edit(*plugin, tilt::kQuality, 3);
    // Quality 3 in linear phase: 2048 + 1024.
    EXPECT_EQ(plugin->GetLatency(), 3072);
    EXPECT_EQ(plugin->Settings().quality, 3);
}

TEST_F(TiltPluginTest, EveryProcessingParameterReachesTheSignalPath)
{
    auto plugin = Make();
    // Quality is left out because its automation by the host is ignored, as the test above shows.
    const std::pair<int, double> edits[] = {{tilt::kByPass, 1},      {tilt::kSlope, 70},      {tilt::kCFrequency, 250},
                                            {tilt::kCProtection, 0}, {tilt::kAutoGain, 1},    {tilt::kLimitFreq, 1},
                                            {tilt::kChanMode, 3},    {tilt::kChanMonitor, 4}, {tilt::kMix, 40},
                                            {tilt::kGain, -3.5},     {tilt::kDAMode, 1}};
    for (const auto& [paramIdx, value] : edits)
        plugin->SetParameterFromHost(paramIdx, plugin->GetParam(paramIdx)->ToNormalized(value), 0);
    const TiltSettings s = plugin->Settings();
    EXPECT_TRUE(s.bypass);
    EXPECT_DOUBLE_EQ(s.slope, 70);
    EXPECT_NEAR(s.centreFrequency, 250, 1e-9);
    EXPECT_FALSE(s.clipProtection);
    EXPECT_TRUE(s.unitGain);
    EXPECT_TRUE(s.limitSpectrum);
    // The stored index 3 means mid and 4 means side, in the channel mode and in the monitor mode
    // alike. Reordering the entries would change what saved projects play.
    EXPECT_EQ(s.channelMode, kChannelMid);
    EXPECT_EQ(s.monitorMode, kChannelSide);
    EXPECT_DOUBLE_EQ(s.mix, 40);
    EXPECT_NEAR(s.gain, -3.5, 1e-9);
    EXPECT_EQ(s.filterMode, kFilterMinimumPhase);
}

// Every command changes the parameter at once, while the editor is resized in the idle handler.
// That is why the value is checked before OnIdle and the resize after it.
TEST_F(TiltPluginTest, ScaleCommandsSetTheParameterAndResizeOnTheNextTick)
{
    struct Case
    {
        int action;
        // -1 stands for the commands that take no entry.
        int fixedEntry; // for the "Fixed GUI Scale" command
        double scale;
    };
    // The entries tried here lie on steps of 0.25 from 0.5: entry 3 is 0.5 + 3 x 0.25 = 1.25.
    const Case cases[] = {{RambethV2::kActionFixedScale, 0, 0.5}, {RambethV2::kActionFixedScale, 3, 1.25},
                          {RambethV2::kActionFixedScale, 4, 1.5}, {RambethV2::kActionFixedScale, 10, 3.0},
                          {RambethV2::kActionScaleMin, -1, 0.5},  {RambethV2::kActionScaleReset, -1, 1.0}};
    auto plugin = Make();
    OpenEditor(*plugin);
    for (const Case& c : cases)
    {
        // The command carries no value itself. It reads the chosen entry from this extra
        // parameter, which must be set first.
        if (c.fixedEntry >= 0) plugin->GetExtraParam(0)->Set(c.fixedEntry);
        host.edits.clear();
        editor.scales.clear();
        plugin->OnParamChange(c.action, kUI, -1);
        EXPECT_DOUBLE_EQ(plugin->GetParam(tilt::kGuiScale)->Value(), c.scale);
        plugin->OnIdle();
        ASSERT_EQ(editor.scales.size(), 1u) << c.scale;
        EXPECT_FLOAT_EQ(editor.scales[0], static_cast<float>(c.scale));
    }
    // The entry "150%" was the host's edit of "GUI Scale".
    plugin->GetExtraParam(0)->Set(4);
    host.edits.clear();
    plugin->OnParamChange(RambethV2::kActionFixedScale, kUI, -1);
    EXPECT_EQ(host.edits, std::vector<int>{tilt::kGuiScale});
}

// A resize held back by an open menu is kept and not dropped: the first idle call after the menu
// closes carries it out without a new command.
TEST_F(TiltPluginTest, ResizeWaitsWhileAMenuIsOpenAndARescaleDoesNotResizeAgain)
{
    auto plugin = Make();
    OpenEditor(*plugin);
    editor.menuOpen = true;
    plugin->GetExtraParam(0)->Set(4);
    plugin->OnParamChange(RambethV2::kActionFixedScale, kUI, -1);
    plugin->OnIdle();
    EXPECT_TRUE(editor.scales.empty());
    editor.menuOpen = false;
    plugin->OnIdle();
    EXPECT_EQ(editor.scales, std::vector<float>{1.5f});

    // The corner resizer already scaled the editor: the parameter follows, nothing resizes.
    editor.scales.clear();
    // The editor's own scale is the source here. Resizing it again to the value it just reported
    // would be a second, needless resize.
    editor.drawScale = 2.0f;
    plugin->OnParamChange(RambethV2::kActionScaleFromEditor, kUI, -1);
    plugin->OnIdle();
    EXPECT_DOUBLE_EQ(plugin->GetParam(tilt::kGuiScale)->Value(), 2.0);
    EXPECT_TRUE(editor.scales.empty());
}

TEST_F(TiltPluginTest, ZeroLatencyModeDisablesTheControlsItIgnores)
{
    auto plugin = Make();
    OpenEditor(*plugin);
    const int ignored[] = {tilt::kQuality, tilt::kAutoGain, tilt::kLimitFreq};
    for (int paramIdx : ignored) EXPECT_FALSE(editor.disabled[paramIdx]);
    Edit(*plugin, tilt::kDAMode, 2);
    for (int paramIdx : ignored) EXPECT_TRUE(editor.disabled[paramIdx]);
    EXPECT_FALSE(editor.disabled[tilt::kSlope]);

    // Automation changes the editor only from the idle handler.
    plugin->SetParameterFromHost(tilt::kDAMode, 0.0, 0);
    for (int paramIdx : ignored) EXPECT_TRUE(editor.disabled[paramIdx]);
    plugin->OnIdle();
    for (int paramIdx : ignored) EXPECT_FALSE(editor.disabled[paramIdx]);

    Edit(*plugin, tilt::kToggleTooltips, 0);
    EXPECT_FALSE(editor.tooltips);
}

TEST_F(TiltPluginTest, CommandsThatNeedTheEditorDoNothingWhileItIsClosed)
{
    auto plugin = Make();
    plugin->OnParamChange(RambethV2::kActionSaveDefault, kUI, -1);
    EXPECT_FALSE(std::filesystem::exists(PresetFolder() + "/default.qxs"));
    // A command given while the editor is closed is dropped and not queued: opening the editor
    // afterwards shows no message.
    plugin->OnParamChange(RambethV2::kActionAbout, kUI, -1);
    OpenEditor(*plugin);
    plugin->OnIdle();
    EXPECT_TRUE(editor.messages.empty());
    plugin->OnParamChange(RambethV2::kActionAbout, kUI, -1);
    // Even with the editor open, the message appears from the idle handler.
    plugin->OnIdle();
    EXPECT_EQ(editor.messages, std::vector<std::string>{"About"});
}

TEST_F(TiltPluginTest, StateSurvivesASaveAndRestoreAndADamagedOneChangesNothing)
{
    auto source = Make();
    const std::pair<int, double> edits[] = {{tilt::kSlope, 73},   {tilt::kCFrequency, 321}, {tilt::kQuality, 2},
                                            {tilt::kChanMode, 4}, {tilt::kMix, 55},         {tilt::kGain, -2.5},
                                            {tilt::kDAMode, 1},   {tilt::kGuiScale, 1.25}};
    for (const auto& [paramIdx, value] : edits) Edit(*source, paramIdx, value);
    IByteChunk chunk;
    ASSERT_TRUE(source->SerializeState(chunk));

    auto target = Make();
    // The return value is the position after the last byte read, so a complete read from 0 ends at
    // the chunk's size.
    EXPECT_EQ(target->UnserializeState(chunk, 0), chunk.Size());
    for (int i = 0; i < tilt::kNumParams; ++i)
        EXPECT_DOUBLE_EQ(target->GetParam(i)->Value(), source->GetParam(i)->Value()) << i;
    EXPECT_EQ(target->Settings(), source->Settings());
    // Restoring has to update the engine as well as the parameters: quality 2 in minimum phase
    // gives 256 << 2 = 1024.
    EXPECT_EQ(target->GetLatency(), 1024);

    // A chunk cut short reads nothing, says so, and leaves the values alone.
    auto untouched = Make();
    IByteChunk cut;
    // Half a chunk may still hold some readable values. None of them may be applied, so slope
    // stays at its default of 50 and not at the saved 73.
    cut.PutBytes(chunk.GetData(), chunk.Size() / 2);
    EXPECT_EQ(untouched->UnserializeState(cut, 0), -1);
    EXPECT_DOUBLE_EQ(untouched->GetParam(tilt::kSlope)->Value(), 50.0);
    EXPECT_EQ(untouched->Settings(), TiltSettings{});
}

// The second plugin is made after the first has saved to the same preset folder, and it must start
// with the saved values in both its parameters and its engine settings.
TEST_F(TiltPluginTest, SavedDefaultPresetOpensTheNextInstance)
{
    auto first = Make();
    OpenEditor(*first);
    Edit(*first, tilt::kSlope, 70);
    first->GetExtraParam(0)->Set(4);
    first->OnParamChange(RambethV2::kActionFixedScale, kUI, -1);
    first->OnParamChange(RambethV2::kActionSaveDefault, kUI, -1);
    ASSERT_TRUE(std::filesystem::exists(PresetFolder() + "/default.qxs"));

    auto second = Make();
    EXPECT_DOUBLE_EQ(second->GetParam(tilt::kSlope)->Value(), 70.0);
    EXPECT_DOUBLE_EQ(second->Settings().slope, 70.0);
    EXPECT_DOUBLE_EQ(second->GuiScale(), 1.5);
    EXPECT_FALSE(second->IsPending());
}

TEST_F(TiltPluginTest, ForeignDefaultPresetLeavesTheDefaultsAndSaysSo)
{
    std::filesystem::create_directories(PresetFolder());
    // A preset that can be read but names another plugin. The stream is a temporary and closes at
    // the end of the statement, so the file is complete before Make looks for it.
    std::ofstream(PresetFolder() + "/default.qxs") << "<PresetXMLTree><PluginVendor>Corvanel</PluginVendor>"
                                                      "<PluginName>Another</PluginName></PresetXMLTree>";
    auto plugin = Make();
    EXPECT_DOUBLE_EQ(plugin->GetParam(tilt::kSlope)->Value(), 50.0);
    OpenEditor(*plugin);
    // The preset is refused before there is an editor. The message must wait for one, unlike the
    // About command given while the editor is closed.
    plugin->OnIdle();
    EXPECT_EQ(editor.messages, std::vector<std::string>{"Load preset"});
}

TEST_F(TiltPluginTest, HasUIZeroInTheSettingsFileRemovesTheEditor)
{
    std::filesystem::create_directories(DataFolder());
    std::ofstream(DataFolder() + "/plugin.ini") << "HasUI=0\n";
    EXPECT_FALSE(Make()->HasUI());
    // Opening the file again replaces its contents. A new instance is made for each value, since
    // the check is on how a plugin starts.
    std::ofstream(DataFolder() + "/plugin.ini") << "HasUI=1\n";
    EXPECT_TRUE(Make()->HasUI());
}

TEST_F(TiltPluginTest, ClipLampChangesOncePerDisplayTickAndOnlyWhenItMoved)
{
    auto plugin = Make();
    OpenEditor(*plugin);
    // 6 dB raise the 0.9 input to about 1.8, well into clipping.
    Edit(*plugin, tilt::kGain, 6.0);
    Edit(*plugin, tilt::kDAMode, 2); // no latency: the loud signal arrives at once
    constexpr int kFrames = 512;
    std::vector<double> left(kFrames, 0.9), right(kFrames, 0.9), outLeft(kFrames), outRight(kFrames);
    double* in[] = {left.data(), right.data()};
    double* out[] = {outLeft.data(), outRight.data()};
    const auto run = [&](int blocks)
    {
        for (int b = 0; b < blocks; ++b) plugin->ProcessBlock(in, out, kFrames);
    };
    // Counts the updates sent to the clip lamp alone, as the editor records other controls in the
    // same list.
    const auto clipValues = [&]
    {
        int count = 0;
        for (const auto& [tag, value] : editor.controlValues) count += tag == RambethV2::kTagClipLed;
        return count;
    };
    run(1);
    plugin->OnIdle(); // less than one display interval: nothing yet
    EXPECT_EQ(clipValues(), 0);
    run(10);
    plugin->OnIdle();
    ASSERT_EQ(clipValues(), 1);
    EXPECT_GT(editor.controlValues.back().second, 0.99);
    run(10); // still clipping: the lamp stays lit without being drawn again
    plugin->OnIdle();
    EXPECT_EQ(clipValues(), 1);
    // The lamp reports clipping although the output stays within 0.99: it shows that the signal
    // was too loud before protection held it.
    for (double m : outLeft) EXPECT_LE(std::abs(m), 0.99);
}

TEST_F(TiltPluginTest, EditorEditsDesignTheirKernelsBeforeTheAudioThreadNeedsThem)
{
    auto plugin = Make();
    Edit(*plugin, tilt::kQuality, 4);
    constexpr int kFrames = 512;
    std::vector<double> left(kFrames, 0.1), right(kFrames, -0.1), outLeft(kFrames), outRight(kFrames);
    double* in[] = {left.data(), right.data()};
    double* out[] = {outLeft.data(), outRight.data()};
    // Past the next block of 4096 frames, where the engine takes its kernels.
    const auto pastABlock = [&]
    {
        // Nine blocks of 512 are 4608 frames, more than one engine block of 4096, so a boundary is
        // crossed wherever the count stood before.
        for (int b = 0; b < 9; ++b) plugin->ProcessBlock(in, out, kFrames);
    };
    // Lets the change to quality 4 take effect first, so that its designs are already in the count
    // taken next.
    pastABlock();
    const int before = plugin->KernelDesignsInBlocks();
    const std::pair<int, double> edits[] = {{tilt::kSlope, 80},   {tilt::kCFrequency, 400}, {tilt::kLimitFreq, 1},
                                            {tilt::kChanMode, 1}, {tilt::kMix, 60},         {tilt::kDAMode, 1},
                                            {tilt::kSlope, 20}};
    for (const auto& [paramIdx, value] : edits)
    {
        Edit(*plugin, paramIdx, value);
        pastABlock();
    }
    EXPECT_EQ(plugin->KernelDesignsInBlocks(), before);
    // Automation changes on the audio thread, which designs for them itself.
    plugin->SetParameterFromHost(tilt::kSlope, plugin->GetParam(tilt::kSlope)->ToNormalized(60), 0);
    pastABlock();
    // Exactly one more: the audio thread designs once for the new slope and does not repeat it in
    // the blocks that follow.
    EXPECT_EQ(plugin->KernelDesignsInBlocks(), before + 1);
}
