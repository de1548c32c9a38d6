// Preset slots made from pairs and from files, copied into framework slots and rescanned from the data folder.
#include "tests/library/TestPlugin.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace
{
// Builds preset slots from parameter pairs and from files, then proves their content by restoring
// it into a separate plug-in. Slots hold a serialized chunk and not plain values, so SlotText
// reads the XML text, whose length field sits at byte 28, and SlotValues runs a full restore. The
// lists keep a scratch preset, factory presets and user presets apart from the framework's own
// slots.
std::string SlotText(const IPreset& slot)
{
    std::string text;
    slot.chunk.GetStr(text, 28);
    return text;
}

// The values a slot holds, as a fresh plug-in restores them.
std::vector<double> SlotValues(const IPreset& slot)
{
    // A new plug-in keeps the restore from disturbing the one under test.
    TestPlugin plugin;
    IPreset* target = plugin.GetPreset(0);
    *target = IPreset{true, slot.name, {}};
    // The slot was just replaced by one with an empty chunk, so it now holds this copy and nothing
    // else.
    target->chunk.PutChunk(slot.chunk);
    EXPECT_TRUE(plugin.RestorePreset(0));
    return plugin.Values();
}
} // namespace

TEST(PresetLists, PairsSetTheirParametersAndDefaultsFillTheRest)
{
    TestPlugin plugin;
    plugin.GetParam(kGain)->Set(9.0); // current values play no part
    IPreset preset;
    // kSteps is given twice and the later 4 wins. kNotGiven leaves the frequency at its default
    // 1000, and the unknown index 99 is ignored.
    FillXMLPresetFromNamedParams(plugin, preset, "Loud",
                                 {{kGain, 6.0}, {kMode, 2}, {kSteps, 3}, {kSteps, 4}, {kFreq, kNotGiven}, {99, 1.0}});
    EXPECT_TRUE(preset.initialized);
    EXPECT_EQ(preset.name, "Loud");
    EXPECT_EQ(SlotValues(preset), (std::vector<double>{6.0, 1000.0, 2.0, 4.0, 0.0, 1.0}));
    const std::string text = SlotText(preset);
    // Whole-number parameters are written with six decimals too.
    EXPECT_NE(text.find("<Param name=\"Mode\" val=\"2.000000\" />"), std::string::npos);
    EXPECT_NE(text.find("<Param name=\"Gain\" val=\"6.000000\" />"), std::string::npos);
}

TEST(PresetLists, AFactoryPresetWithoutPairsIsTheScratchPresetUnderAnotherName)
{
    TestPlugin plugin;
    PresetLists& lists = plugin.mPresetLists;
    // The scratch preset has to be filled first, as presets without pairs take their values from
    // it.
    FillXMLPresetFromNamedParams(plugin, lists.scratch, "Init", {});
    // Sends new factory presets to the list instead of a framework slot.
    lists.appendFactory = true;
    MakeXMLPresetFromNamedParams(plugin, lists, "Init", {});
    MakeXMLPresetFromNamedParams(plugin, lists, "Other", {});
    ASSERT_EQ(lists.factory.size(), 2u);
    EXPECT_TRUE(lists.factory[0]->chunk.IsEqual(lists.scratch.chunk));
    // The name is part of the stored text, so the chunks differ while the values below are equal.
    EXPECT_FALSE(lists.factory[1]->chunk.IsEqual(lists.scratch.chunk));
    EXPECT_EQ(SlotValues(*lists.factory[1]), SlotValues(lists.scratch));
}

TEST(PresetLists, WithoutAppendingAFactoryPresetFillsTheFirstFreeSlotOrIsDropped)
{
    TestPlugin plugin;
    MakeXMLPresetFromNamedParams(plugin, plugin.mPresetLists, "First", {{kGain, 1.0}});
    EXPECT_STREQ(plugin.GetPresetName(0), "First");
    // Slot 0 is taken by now, so this preset is dropped without replacing "First".
    MakeXMLPresetFromNamedParams(plugin, plugin.mPresetLists, "Second", {{kGain, 2.0}});
    EXPECT_STREQ(plugin.GetPresetName(0), "First");
    EXPECT_TRUE(plugin.mPresetLists.factory.empty());
}

TEST(PresetLists, LongNamesAreCutTo255BytesEverywhere)
{
    TestPlugin plugin;
    const std::string name(300, 'n');
    IPreset preset;
    FillXMLPresetFromNamedParams(plugin, preset, name.c_str(), {});
    EXPECT_EQ(preset.name, std::string(255, 'n'));
    // The closing quote right after the 255 letters shows that the text was cut there.
    EXPECT_NE(SlotText(preset).find("name=\"" + std::string(255, 'n') + "\""), std::string::npos);
    EXPECT_EQ(SlotText(preset).find(std::string(256, 'n')), std::string::npos);
    ASSERT_TRUE(CopyPresetToSlot(plugin, preset, 0));
    EXPECT_EQ(std::string(plugin.GetPresetName(0)), std::string(255, 'n'));
}

TEST(PresetLists, CopyingReplacesTheSlotWhole)
{
    TestPlugin plugin;
    plugin.ModifyCurrentPreset("old");
    IPreset preset;
    FillXMLPresetFromNamedParams(plugin, preset, "new", {{kSteps, 8}});
    ASSERT_TRUE(CopyPresetToSlot(plugin, preset, 0));
    // Equal chunks prove that the old state was replaced and not added to.
    EXPECT_TRUE(plugin.GetPreset(0)->chunk.IsEqual(preset.chunk));
    EXPECT_TRUE(plugin.RestorePreset(0));
    EXPECT_EQ(plugin.GetParam(kSteps)->Int(), 8);
    // Slot 0 is there, but an index past the end is refused.
    EXPECT_FALSE(CopyPresetToSlot(plugin, preset, 1));
}

TEST(PresetLists, RescanKeepsTheValidFilesInNameOrderWithDefaultsForMissingValues)
{
    ScratchFolder folder;
    TestPlugin plugin;
    plugin.GetParam(kGain)->Set(-4.0);
    ASSERT_TRUE(plugin.SavePresetXML(plugin, folder.File("b.qxs"), "Bee"));
    // A minimal file without XML declaration, root version or line breaks is still valid. It names
    // Steps alone, so the other values must come from the defaults.
    WriteText(folder.File("a.qxs"),
              "<PresetXMLTree><PluginVendor>Corvanel</PluginVendor><PluginName>TestPlug</PluginName>"
              "<PluginVersion>v1</PluginVersion><Preset name=\"Ay\"><Parameter><Param name=\"Steps\" val=\"1\"/>"
              "</Parameter></Preset></PresetXMLTree>");
    // Has the right extension but fails the check, while the next file is passed over.
    WriteText(folder.File("c.qxs"), "broken");
    WriteText(folder.File("d.txt"), "not a preset name");

    TestPlugin scanner;
    scanner.mPresetLists.user.push_back(std::make_unique<IPreset>()); // a stale entry goes
    RescanUserPresets(scanner, scanner, scanner.mPresetLists, folder.Path());
    const auto& user = scanner.mPresetLists.user;
    // "a.qxs" was written after "b.qxs" but must come first.
    ASSERT_EQ(user.size(), 2u);
    EXPECT_EQ(user[0]->name, "Ay");
    EXPECT_EQ(SlotValues(*user[0]), (std::vector<double>{0.0, 1000.0, 0.0, 1.0, 0.0, 1.0}));
    EXPECT_EQ(user[1]->name, "Bee");
    EXPECT_DOUBLE_EQ(SlotValues(*user[1])[kGain], -4.0);
    EXPECT_EQ(scanner.Values(), TestPlugin().Values()); // the scan sets no parameter
}
