// Data and preset folders, and the integer settings of "plugin.ini".
#include "tests/library/TestPlugin.h"
#include "tests/support/TestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace
{
} // namespace

// Points the user data folder at a scratch folder, lets Init build the plug-in's folders there,
// and then reads integers from an ini file in the data folder. The data home must be redirected
// before Init runs, since the paths are derived from it.
TEST(Paths, FoldersAreNamedAfterThePlugInAndItsFormatAndExistingOnesAreKept)
{
    ScratchFolder scratch;
    const std::string home = scratch.File("D\xC3\xA4ten"); // a non-ASCII user folder
    std::filesystem::create_directory(home);
    ScopedDataHome data(home);
    for (EAPI api : {EAPI::kVST3, EAPI::kAAX})
    {
        TestPlugin plugin(api);
        plugin.Init(plugin);
        EXPECT_EQ(plugin.DataPath(), home + "/TestPlug");
        EXPECT_EQ(plugin.PresetPath(), home + "/TestPlug/" + APIName(api));
        EXPECT_TRUE(std::filesystem::is_directory(plugin.PresetPath()));
        WriteText(plugin.PresetPath() + "/default.qxs", "kept");
        TestPlugin again(api);
        again.Init(again);
        EXPECT_EQ(ReadText(again.PresetPath() + "/default.qxs"), "kept");
    }
}

TEST(Paths, AMissingUserDataFolderIsCreated)
{
    ScratchFolder scratch;
    // None of the three levels exists yet, so the missing parents have to be created too.
    ScopedDataHome data(scratch.File("fresh/.local/share"));
    TestPlugin plugin;
    plugin.Init(plugin);
    EXPECT_TRUE(std::filesystem::is_directory(plugin.PresetPath()));
}

TEST(Paths, IniSettingsFollowTheLineRules)
{
    ScratchFolder scratch;
    ScopedDataHome data(scratch.Path());
    TestPlugin plugin;
    plugin.Init(plugin);
    struct Case
    {
        const char* text;
        int expected;
    };
    // The key must start the line in exact letter case with "=" right after it, or the default 1
    // comes back. Digits are read up to the first other character, so "0x10" gives 0 and "  3abc"
    // gives 3. The last of two equal keys wins, and a number too large for an int gives the
    // default.
    const Case cases[] = {
        {"HasUI=0\n", 0},           {"[GUI]\nHasUI=0\n", 0}, {"HasUI=2\n", 2},          {"HasUI=-5\n", -5},
        {"HasUI =0\n", 1},          {" HasUI=0\n", 1},       {"hasui=0\n", 1},          {"HasUI=\n", 1},
        {"HasUI=0x10\n", 0},        {"HasUI=  3abc\n", 3},   {"HasUI=0\nHasUI=1\n", 1}, {"HasUI=1\nHasUI=0\n", 0},
        {"Other=7\nHasUI=0", 0}, // the last line has no line break
        {"HasUI=99999999999\n", 1},
    };
    for (const auto& c : cases)
    {
        WriteText(plugin.DataPath() + "/plugin.ini", c.text);
        EXPECT_EQ(plugin.ReadIniInt("GUI", "HasUI", 1), c.expected) << c.text;
    }
    // A missing file gives the default as well.
    std::filesystem::remove(plugin.DataPath() + "/plugin.ini");
    EXPECT_EQ(plugin.ReadIniInt("GUI", "HasUI", 1), 1);
}
