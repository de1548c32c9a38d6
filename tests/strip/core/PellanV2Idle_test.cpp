// The idle tick, resets and the preset commands of the channel strip, on an instance in the test's process.
#include "StripFixture.h"
#include "strip/core/StripNamedParams.h"

#include <fstream>
#include <sstream>

namespace
{
using namespace strip;

// Counts over the view's whole message list, which grows until a test clears it; an unchanged
// count therefore means that nothing new came.
int MessagesWithTag(const FakeView& view, int tag)
{
    int n = 0;
    for (const auto& [t, size] : view.messages) n += t == tag;
    return n;
}

TEST(PellanV2Idle, HandsOverOnlyTheShownDisplayWhileItIsNotPaused)
{
    Strip s;
    s.Edit(kDisplayConfiguration, 2);
    s.Render(4096 * 3);
    s.Edit(kSpectrumPause, 1);
    s.plugin->OnIdle();
    EXPECT_EQ(MessagesWithTag(*s.view, SpectrumFrame::kTag), 0);
    s.Edit(kSpectrumPause, 0);
    // Nothing is rendered between the two ticks, so these records were held through the pause and
    // not thrown away.
    s.plugin->OnIdle();
    const int handed = MessagesWithTag(*s.view, SpectrumFrame::kTag);
    EXPECT_GE(handed, 2); // 12288 frames hold two or three records of 4096, as the feed's phase falls
    s.plugin->OnIdle();
    EXPECT_EQ(MessagesWithTag(*s.view, SpectrumFrame::kTag), handed);
    for (const auto& [tag, size] : s.view->messages) EXPECT_EQ(size, static_cast<int>(sizeof(SpectrumFrame)));

    // Without the clear, the spectrum records from above would fail the check for an empty list.
    s.view->messages.clear();
    s.Edit(kDisplayConfiguration, 0);
    s.Render(4096);
    s.plugin->OnIdle();
    EXPECT_TRUE(s.view->messages.empty());
    EXPECT_GT(s.editor.meterUpdates, 0);
    EXPECT_GT(s.editor.pageLogic, 0);
}

TEST(PellanV2Idle, ResetKeepsTheProcessingUnlessTheFormatChanged)
{
    Strip s(false);
    const StripProcessor* before = &s.plugin->Processor();
    s.plugin->OnReset();
    EXPECT_EQ(&s.plugin->Processor(), before);
    s.plugin->SetBlockSize(128);
    s.plugin->OnReset();
    // A changed block size counts as a changed format; the old pointer is only compared, as its
    // object may be gone.
    EXPECT_NE(&s.plugin->Processor(), before);
}

TEST(PellanV2Idle, MenuPresetLoadTakesTheFileAsItStands)
{
    Strip author;
    author.Edit(kGuiScale, 1.5);
    author.Edit(126, -10.0, false);
    // 133 keeps its default 0 through these edits, which the check on the reader relies on.
    author.Edit(146, -50.0, false);
    author.Edit(115, 1); // linked in the file, but loading must not move one by the other
    author.Edit(kInVolumeL, -12.0);
    author.Edit(44, 1234.0);
    const std::string path = author.mFolder.File("mine.qxs");
    author.editor.presetPath = path;
    author.plugin->OnParamChange(PellanV2::kActionSavePreset, kUI, -1);

    // A parameter of the table that the file lacks returns to its default.
    std::string text = ReadText(path);
    const std::size_t line = text.find("<Param name=\"Filter0 HP F\"");
    ASSERT_NE(line, std::string::npos);
    // Cuts up to and including the line break: a tag at 100 with the break at 130 loses 31
    // characters. Without the check above, a missing tag would make erase throw.
    text.erase(line, text.find('\n', line) - line + 1);
    WriteText(path, text);

    Strip reader;
    // Three outcomes stay distinct: 1234 would come from the uncut file, 500 from a value left
    // alone, and 30 is the default.
    reader.Edit(44, 500.0);
    reader.Edit(133, 1);
    reader.editor.presetPath = path;
    reader.plugin->OnParamChange(PellanV2::kActionLoadPreset, kUI, -1);
    EXPECT_EQ(reader.Value(126), -10.0);
    EXPECT_EQ(reader.Value(146), -50.0);
    EXPECT_EQ(reader.Value(115), 1);
    EXPECT_EQ(reader.Value(133), 0); // in the table, at its default in the file
    EXPECT_EQ(reader.Value(44), 30.0);
    EXPECT_EQ(reader.Value(kGuiScale), 1.0); // outside the table: untouched
    EXPECT_EQ(reader.Value(kInVolumeL), 0.0);
    // The load has to reach the settings the processing runs on, not just the parameters.
    EXPECT_EQ(reader.plugin->SettingsSnapshot().comp[1].threshold, -50.0);
}

TEST(PellanV2Idle, PresetSourceDumpHasOneLinePerRow)
{
    Strip s;
    s.Edit(128, 0.43);
    s.plugin->OnParamChange(PellanV2::kActionPresetSource, kUI, -1);
    std::istringstream lines(ReadText(s.plugin->Paths().DataPath() + "/preset.txt"));
    std::vector<std::string> all;
    // getline drops the line breaks, and one at the end of the file adds no empty element.
    for (std::string l; std::getline(lines, l);) all.push_back(l);
    ASSERT_EQ(all.size(), 3u + kNamedParamRows + 1u);
    EXPECT_EQ(all[0], "mmax_presets++;");
    EXPECT_EQ(all[1], "MakePresetFromNamedParams(\"xxx\",");
    EXPECT_EQ(all[2], "\t\t\t\t\t\t\t239,");
    EXPECT_EQ(all[3], "\t\t\t\t\t\t\tkRoutingPos0,\t\t\t\t0,");
    EXPECT_NE(std::find(all.begin(), all.end(), "\t\t\t\t\t\t\tkComp0_release,\t\t\t\t0.43,"), all.end());
    EXPECT_NE(std::find(all.begin(), all.end(), "\t\t\t\t\t\t\tkComp0_attack,\t\t\t\t10.0,"), all.end());
    // The last row ends without the comma that the other rows checked here carry.
    EXPECT_EQ(all[all.size() - 2], "\t\t\t\t\t\t\tkAnalogueNoiseLevelMode,\t\t\t\t0");
    EXPECT_EQ(all.back(), "\t\t\t\t\t\t\t);");
}

TEST(PellanV2Idle, ClosedEditorServesOnlyLatencyAndRegistry)
{
    Strip s;
    s.plugin->CloseWindow();
    // Taken after closing, so updates made while the editor was open do not count.
    const int before = s.editor.meterUpdates;
    s.Render(4096);
    s.plugin->OnIdle();
    EXPECT_EQ(s.editor.meterUpdates, before);
}
} // namespace
