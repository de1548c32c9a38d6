// Preset files: round trips, the three load modes, names in both code pages, and every file that must be refused.
#include "tests/library/TestPlugin.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace
{
// Writes preset files by hand or through SavePresetXML, loads them into a fresh TestPlugin and
// compares parameters, preset name and pending message. _LoadPresetXML takes two flags at its end:
// the first selects the startup load, the second only checks a file, and with both off it acts as
// a menu load. A load is all or nothing, so the tests record the state before a refused file and
// compare it afterwards. PresetText and Param build the text without escaping, which lets a test
// plant a fault at one chosen spot.
std::string PresetText(const std::string& params, const std::string& name = "Hand",
                       const std::string& plugin = "TestPlug", const std::string& vendor = "Corvanel")
{
    return "<?xml version=\"1.0\" ?>\n<PresetXMLTree version=\"1\">\n"
           "    <PluginVendor>" +
           vendor + "</PluginVendor>\n    <PluginName>" + plugin +
           "</PluginName>\n    <PluginVersion>v1.0.0</PluginVersion>\n"
           "    <Preset name=\"" +
           name + "\">\n        <Parameter>\n" + params + "        </Parameter>\n    </Preset>\n</PresetXMLTree>\n";
}

std::string Param(const std::string& name, const std::string& value)
{
    return "            <Param name=\"" + name + "\" val=\"" + value + "\" />\n";
}

// Moves every parameter away from its default, so a reset to defaults shows.
void MoveAll(TestPlugin& plugin)
{
    // Of these six, kScale is the one outside the preset table, so a menu load must leave its 1.75
    // alone.
    plugin.GetParam(kGain)->Set(5.0);
    plugin.GetParam(kFreq)->Set(440.0);
    plugin.GetParam(kMode)->Set(1);
    plugin.GetParam(kSteps)->Set(9);
    plugin.GetParam(kBypass)->Set(1);
    plugin.GetParam(kScale)->Set(1.75);
}

bool MenuLoad(TestPlugin& plugin, const std::string& path, std::string& name)
{
    // Both flags off means a menu load: table parameters are reset first, and a refusal leaves a
    // message for the user.
    return plugin._LoadPresetXML(plugin, path, name, false, false);
}
} // namespace

TEST(PresetFile, RoundTripsEveryValueToSixDecimalsUnderADecimalCommaLocale)
{
    DecimalCommaLocale locale;
    // Under a locale with a decimal point the test would pass without proving anything, so it is
    // skipped.
    if (!locale.Active()) GTEST_SKIP() << "no de_DE.UTF-8 locale could be set or generated";
    ScratchFolder folder;
    TestPlugin writer;
    // Has more than six decimals on purpose: -12.3456789 is rounded to -12.345679 in the file.
    writer.GetParam(kGain)->Set(-12.3456789);
    writer.GetParam(kFreq)->Set(170.9);
    writer.GetParam(kMode)->Set(2);
    writer.GetParam(kSteps)->Set(3);
    writer.GetParam(kScale)->Set(0.654321);
    ASSERT_TRUE(writer.SavePresetXML(writer, folder.File("a.qxs"), "Mine"));
    EXPECT_NE(ReadText(folder.File("a.qxs")).find("val=\"-12.345679\""), std::string::npos);

    TestPlugin reader;
    std::string name;
    // The startup flag is needed here, because a menu load would not bring back kScale.
    ASSERT_TRUE(reader._LoadPresetXML(reader, folder.File("a.qxs"), name, true, false));
    EXPECT_EQ(name, "Mine");
    // Six decimals allow an error of half a unit in the last place, which is 5e-7. For the gain
    // the difference is 1e-7.
    for (int i = 0; i < kNumTestParams; ++i)
        EXPECT_NEAR(reader.GetParam(i)->Value(), writer.GetParam(i)->Value(), 5e-7) << i;
}

TEST(PresetFile, MenuLoadResetsTheTableParametersAndKeepsTheOthers)
{
    ScratchFolder folder;
    WriteText(folder.File("p.qxs"), PresetText(Param("Gain", "-3.000000") + Param("GUI Scale", "0.500000")));
    TestPlugin plugin;
    MoveAll(plugin);
    std::string name;
    ASSERT_TRUE(MenuLoad(plugin, folder.File("p.qxs"), name));
    EXPECT_DOUBLE_EQ(plugin.GetParam(kGain)->Value(), -3.0);
    EXPECT_DOUBLE_EQ(plugin.GetParam(kFreq)->Value(), 1000.0); // in the table, not in the file: default
    // MoveAll had set 9, and the file does not name it, so the default 5 returns.
    EXPECT_EQ(plugin.GetParam(kSteps)->Int(), 5);
    EXPECT_DOUBLE_EQ(plugin.GetParam(kScale)->Value(), 1.75); // outside the table: kept
    // The current preset holds the new state and name, the handler saw every parameter, the host was told.
    EXPECT_STREQ(plugin.GetPresetName(0), "Hand");
    EXPECT_TRUE(plugin.GetPreset(0)->initialized);
    EXPECT_EQ(plugin.changes.size(), static_cast<size_t>(kNumTestParams));
    EXPECT_EQ(plugin.mHost.parametersChanged, 1);
    // A successful load leaves no message to show.
    EXPECT_FALSE(plugin.IsPending());
}

TEST(PresetFile, StartupLoadAppliesEveryNamedParameter)
{
    ScratchFolder folder;
    TestPlugin saver;
    saver.GetParam(kScale)->Set(1.25);
    saver.GetParam(kGain)->Set(7.0);
    ASSERT_TRUE(saver.SaveDefaultPreset(saver, folder.Path()));
    EXPECT_NE(ReadText(folder.File("default.qxs")).find("<Preset name=\"Init\">"), std::string::npos);

    TestPlugin plugin;
    ASSERT_TRUE(plugin.LoadDefaultPreset(plugin, folder.Path()));
    // The startup load takes the scale from the file, which the menu load in the test above
    // ignores.
    EXPECT_DOUBLE_EQ(plugin.GetParam(kScale)->Value(), 1.25);
    EXPECT_DOUBLE_EQ(plugin.GetParam(kGain)->Value(), 7.0);
    EXPECT_STREQ(plugin.GetPresetName(0), "Init");
    EXPECT_TRUE(plugin.changes.empty()); // the constructor sets its processing up afterwards

    TestPlugin fresh;
    ScratchFolder empty;
    EXPECT_FALSE(fresh.LoadDefaultPreset(fresh, empty.Path()));
    EXPECT_FALSE(fresh.IsPending()); // a missing default preset is no error to show
}

TEST(PresetFile, LenientPartsOfAPresetLoad)
{
    ScratchFolder folder;
    // Gain appears twice and the last entry decides: 99 is limited to the maximum of 24. "1e999"
    // does not fit into a double and is skipped, while "1.5 dB" is read up to the blank and gives
    // 1.5.
    const std::string params = Param("Gain", "  +2,5") +                                 // comma, sign, blanks
                               "            <Param name=\"Steps\" />\n" +                // no value: 0
                               "            <!-- a comment between values -->\n" +       // passed over
                               Param("Nonexistent", "1.0") + Param("", "4.0") +          // skipped
                               Param("Freq", "nan") + Param("Mode", "inf") +             // not finite: skipped
                               Param("Bypass", "1e999") + Param("GUI Scale", "1.5 dB") + // too large: skipped
                               Param("Gain", "99");                                      // a later value wins, clamped
    // The file carries the plug-in name "Older", which is accepted through the alternative names
    // set below.
    WriteText(folder.File("p.qxs"), PresetText(params, "x", "Older"));
    TestPlugin plugin;
    plugin.mAlternativeNames = {"Older"};
    plugin.mUseAlternativeNames = true;
    MoveAll(plugin);
    std::string name;
    ASSERT_TRUE(plugin._LoadPresetXML(plugin, folder.File("p.qxs"), name, true, false));
    EXPECT_DOUBLE_EQ(plugin.GetParam(kGain)->Value(), 24.0);
    // A missing value counts as 0 and not as the default, which would be 5.
    EXPECT_EQ(plugin.GetParam(kSteps)->Int(), 0);
    EXPECT_DOUBLE_EQ(plugin.GetParam(kFreq)->Value(), 1000.0); // reset to default, NaN not applied
    EXPECT_EQ(plugin.GetParam(kMode)->Int(), 0);
    EXPECT_FALSE(plugin.GetParam(kBypass)->Bool());
    EXPECT_DOUBLE_EQ(plugin.GetParam(kScale)->Value(), 1.5);

    // The alternative name counts only while its switch is on.
    plugin.mUseAlternativeNames = false;
    // The last flag asks for a check alone, so the result tells whether the file would be
    // accepted.
    EXPECT_FALSE(plugin._LoadPresetXML(plugin, folder.File("p.qxs"), name, false, true));
}

// Every refused file leaves every parameter and the current preset as they were, and a menu load says why.
TEST(PresetFile, RefusedFilesChangeNothing)
{
    ScratchFolder folder;
    // Both values differ from those set by MoveAll, so a loader that applied them before finding
    // the fault would be caught.
    const std::string good = Param("Gain", "-3.0") + Param("Steps", "2");
    std::string deep;
    // The tags are opened and never closed. A parser that calls itself for each level could run
    // out of stack at this depth, so such a file has to be turned away and not crash the process.
    for (int i = 0; i < 200000; ++i) deep += "<a>";
    struct Case
    {
        const char* what;
        std::string text;
    };
    // Each text differs from a valid preset in one respect or is no preset at all. A comment
    // before the first value is refused, although one between values is passed over in the test
    // above. The element after some values comes when valid ones have already been read. In the
    // last case the blanks alone fill the size limit, so the text around them takes the file past
    // it.
    const std::vector<Case> cases = {
        {"not XML", "this is no preset"},
        {"another root", "<?xml version=\"1.0\" ?><Other/>"},
        {"vendor in other letter case", PresetText(good, "x", "TestPlug", "corvanel")},
        {"another plug-in", PresetText(good, "x", "Ostrelnogpu")},
        {"no version",
         [&]
         {
             // Cuts from the indentation of the version line to that of the preset line, so
             // exactly one line goes. The blank after "<Preset" keeps the search from matching the
             // root element.
             std::string t = PresetText(good);
             t.erase(t.find("    <PluginVersion>"), t.find("    <Preset ") - t.find("    <PluginVersion>"));
             return t;
         }()},
        {"preset without a name first",
         [&]
         {
             std::string t = PresetText(good);
             // 13 is the length of "<Preset name=". The name is still there afterwards, but as the
             // second attribute.
             t.replace(t.find("<Preset name="), 13, "<Preset id=\"1\" name=");
             return t;
         }()},
        {"empty parameter list", PresetText("")},
        {"comment before the first value", PresetText("<!-- c -->\n" + good)},
        {"another element after some values", PresetText(good + "<Other />\n" + Param("Mode", "2"))},
        {"200000 nested elements", PresetText(good + deep)},
        {"larger than any preset", PresetText(good + std::string(IXMLPreset::kMaxPresetFileBytes, ' '))},
    };
    for (const auto& c : cases)
    {
        // The same file is overwritten for each case, while the plug-in is new each time, so no
        // case sees traces of the one before.
        const std::string path = folder.File("bad.qxs");
        WriteText(path, c.text);
        TestPlugin plugin;
        MoveAll(plugin);
        const std::vector<double> before = plugin.Values();
        // A preset value for the output argument shows whether a refused load writes to it.
        std::string name = "unchanged";
        EXPECT_FALSE(MenuLoad(plugin, path, name)) << c.what;
        EXPECT_EQ(plugin.Values(), before) << c.what;
        EXPECT_EQ(name, "unchanged") << c.what;
        // MoveAll sets parameters without storing a preset, so slot 0 is still uninitialised
        // unless the load touched it.
        EXPECT_FALSE(plugin.GetPreset(0)->initialized) << c.what;
        EXPECT_TRUE(plugin.changes.empty()) << c.what;
        std::string title, text;
        // Fetching the message also clears it. The IsPending check at the end of the loop relies
        // on this, as it must see only what the check mode adds.
        ASSERT_TRUE(plugin.TakeMessage(title, text)) << c.what;
        EXPECT_NE(text.find(path), std::string::npos) << c.what;
        // Check mode refuses it too, silently.
        EXPECT_FALSE(plugin._LoadPresetXML(plugin, path, name, false, true)) << c.what;
        EXPECT_FALSE(plugin.IsPending()) << c.what;
    }
    TestPlugin plugin;
    std::string name;
    // Unlike a missing default preset at startup, a missing file picked from the menu is reported.
    EXPECT_FALSE(MenuLoad(plugin, folder.File("missing.qxs"), name));
    EXPECT_TRUE(plugin.IsPending());
}

TEST(PresetFile, NamesLoadAsUtf8WhetherStoredAsUtf8OrWindows1252)
{
    ScratchFolder folder;
    TestPlugin writer;
    // The last character does not exist in Windows-1252, so the name survives only if it is stored
    // as UTF-8.
    const std::string utf8Name = "Caf\xC3\xA9 \xE2\x82\xAC \xE6\xBC\xA2"; // "Café € 漢"
    ASSERT_TRUE(writer.SavePresetXML(writer, folder.File("u.qxs"), utf8Name));
    EXPECT_NE(ReadText(folder.File("u.qxs")).find(utf8Name), std::string::npos); // stored as UTF-8
    // An older file: "Café €" in Windows-1252; and one that a text editor saved with a byte-order mark.
    WriteText(folder.File("w.qxs"), PresetText(Param("Gain", "1.0"), "Caf\xE9 \x80"));
    WriteText(folder.File("b.qxs"), "\xEF\xBB\xBF" + PresetText(Param("Gain", "1.0"), "Caf\xC3\xA9"));

    struct Case
    {
        const char* file;
        std::string expected;
    };
    // In the Windows-1252 file the byte E9 is followed by a blank, which is not valid UTF-8, so
    // the two encodings can be told apart. E9 becomes C3 A9 and 80 becomes E2 82 AC. The
    // byte-order mark must neither stop the load nor show up in the name.
    for (const auto& c :
         {Case{"u.qxs", utf8Name}, Case{"w.qxs", "Caf\xC3\xA9 \xE2\x82\xAC"}, Case{"b.qxs", "Caf\xC3\xA9"}})
    {
        TestPlugin reader;
        std::string name;
        ASSERT_TRUE(MenuLoad(reader, folder.File(c.file), name)) << c.file;
        EXPECT_EQ(name, c.expected);
        EXPECT_EQ(std::string(reader.GetPresetName(0)), c.expected);
    }
}

TEST(PresetFile, ValueArrayKeepsUnnamedSlotsAndChangesNothingOnFailure)
{
    ScratchFolder folder;
    WriteText(folder.File("p.qxs"), PresetText(Param("Gain", "2.0") + Param("GUI Scale", "1.5")));
    WriteText(folder.File("bad.qxs"), PresetText(""));
    TestPlugin plugin;
    // -100 marks the slots that the load leaves alone.
    std::vector<double> values(kNumTestParams, -100.0);
    std::string name;
    ASSERT_TRUE(plugin.LoadPresetXML2ParamArray(plugin, folder.File("p.qxs"), values, name, true));
    // Gain comes from the file and the next four are defaults. The scale keeps its -100 although
    // the file names it with 1.5, because it is outside the table.
    EXPECT_EQ(values, (std::vector<double>{2.0, 1000.0, 0.0, 5.0, 0.0, -100.0}));
    EXPECT_EQ(name, "Hand");

    std::vector<double> untouched(kNumTestParams, -100.0);
    // The array must not even receive defaults when the file is refused.
    EXPECT_FALSE(plugin.LoadPresetXML2ParamArray(plugin, folder.File("bad.qxs"), untouched, name, false));
    EXPECT_EQ(untouched, std::vector<double>(kNumTestParams, -100.0));
}

TEST(PresetFile, AFailedSaveTellsTheUser)
{
    ScratchFolder folder;
    TestPlugin plugin;
    std::string title, text;
    // A folder that does not exist.
    EXPECT_FALSE(plugin.SavePresetXML(plugin, folder.File("missing/p.qxs"), "x"));
    ASSERT_TRUE(plugin.TakeMessage(title, text));
    // The message has to name the path, so that the user can see which file was not written.
    EXPECT_NE(text.find("missing/p.qxs"), std::string::npos);
}
