// The saved-state chunk: the byte layout, round trips, and every way a chunk can be wrong.
#include "tests/library/TestPlugin.h"
#include "tests/support/TestSupport.h"

#include <cstring>
#include <gtest/gtest.h>
#include <tinyxml.h>

namespace
{
// Builds chunks field by field, as the layout table gives them.
struct ChunkWriter
{
    // Grows at its end with each call. The methods return the writer itself, so that a whole
    // layout can be written as one chain.
    IByteChunk chunk;
    ChunkWriter& Tag(const char* tag)
    {
        // Four characters go in without the terminating zero.
        chunk.PutBytes(tag, 4);
        return *this;
    }
    ChunkWriter& Int(int32_t value)
    {
        chunk.Put(&value);
        return *this;
    }
    ChunkWriter& Bytes(const std::string& bytes)
    {
        // Adds no length of its own; the caller has to write it with Int() beforehand.
        chunk.PutBytes(bytes.data(), static_cast<int>(bytes.size()));
        return *this;
    }
    ChunkWriter& Pad()
    {
        const uint8_t zero = 0;
        chunk.Put(&zero);
        return *this;
    }
};

// The damaged-chunk test looks for "TestPlug", "<Param " and the Steps entry in this text, so
// those parts have to stay if it is edited.
const std::string kHandWrittenXml = "<?xml version=\"1.0\" ?>\n"
                                    "<PresetXMLTree version=\"1\">\n"
                                    "    <PluginVendor>Corvanel</PluginVendor>\n"
                                    "    <PluginName>TestPlug</PluginName>\n"
                                    "    <PluginVersion>v2.7.15</PluginVersion>\n"
                                    "    <Preset name=\"By hand\">\n"
                                    "        <Parameter>\n"
                                    "            <Param name=\"Gain\" val=\"-6.500000\" />\n"
                                    "            <Param name=\"Freq\" val=\"170.900000\" />\n"
                                    "            <Param name=\"Mode\" val=\"2.000000\" />\n"
                                    "            <Param name=\"Steps\" val=\"7.000000\" />\n"
                                    "            <Param name=\"Bypass\" val=\"1.000000\" />\n"
                                    "        </Parameter>\n"
                                    "    </Preset>\n"
                                    "</PresetXMLTree>\n";

// Positions in the result: 0 "RIFF", 4 outer size, 8 outer version, 12 "QXCM", 16 "QXCS", 20 inner
// size, 24 inner version, 28 text length, 32 the text. The checks below use these numbers
// directly.
IByteChunk HandWrittenState(const std::string& xml)
{
    const int32_t length = static_cast<int32_t>(xml.size());
    // The inner size counts its version and the text length field, four bytes each, plus the text,
    // but not the pad byte.
    const int32_t inner = length + 8;
    const int32_t innerPad = inner & 1;
    ChunkWriter w;
    // The added 16 bytes are the outer version, the two tags and the inner size field. A text of
    // 101 bytes gives an inner size of 109, one pad byte, an outer size of 126 and 134 bytes in
    // all.
    w.Tag("RIFF").Int(inner + innerPad + 16).Int(1).Tag("QXCM").Tag("QXCS").Int(inner).Int(1).Int(length).Bytes(xml);
    if (innerPad) w.Pad();
    return w.chunk;
}

int32_t IntAt(const IByteChunk& chunk, int position)
{
    // The position counts bytes from the start of the chunk, and the value is read in the same
    // byte order in which ChunkWriter stored it.
    int32_t value = 0;
    chunk.Get(&value, position);
    return value;
}
} // namespace

TEST(StateChunk, HandWrittenStateRestoresEveryValueAndNamesPresetZero)
{
    for (const std::string& xml : {kHandWrittenXml, kHandWrittenXml + " "}) // even and odd text length
    {
        TestPlugin plugin;
        const IByteChunk chunk = HandWrittenState(xml);
        // The return value is the position after the block, so it must include the pad byte in the
        // odd case.
        EXPECT_EQ(plugin.UnserializeState(chunk, 0), chunk.Size());
        EXPECT_DOUBLE_EQ(plugin.GetParam(kGain)->Value(), -6.5);
        EXPECT_DOUBLE_EQ(plugin.GetParam(kFreq)->Value(), 170.9);
        EXPECT_EQ(plugin.GetParam(kMode)->Int(), 2);
        EXPECT_EQ(plugin.GetParam(kSteps)->Int(), 7);
        EXPECT_TRUE(plugin.GetParam(kBypass)->Bool());
        EXPECT_DOUBLE_EQ(plugin.GetParam(kScale)->Value(), 1.0); // not in the text: kept
        EXPECT_STREQ(plugin.GetPresetName(0), "By hand");
        // Every parameter is re-applied once with the preset-recall source.
        ASSERT_EQ(plugin.changes.size(), static_cast<size_t>(kNumTestParams));
        for (const auto& change : plugin.changes) EXPECT_EQ(change.source, kPresetRecall);
    }
}

TEST(StateChunk, WriterFollowsTheLayoutWithPadsAfterOddSizes)
{
    TestPlugin plugin;
    for (const char* name : {"a", "ab"}) // one of the two makes the text length odd
    {
        // The name is part of the XML text, so one more letter makes that text one byte longer.
        plugin.SetPresetName(0, name);
        IByteChunk chunk;
        ASSERT_TRUE(plugin.SerializeState(chunk));
        const int32_t length = IntAt(chunk, 28);
        ASSERT_EQ(std::memcmp(chunk.GetData(), "RIFF", 4), 0);
        EXPECT_EQ(IntAt(chunk, 8), 1);
        EXPECT_EQ(std::memcmp(chunk.GetData() + 12, "QXCMQXCS", 8), 0);
        EXPECT_EQ(IntAt(chunk, 20), length + 8);
        EXPECT_EQ(IntAt(chunk, 24), 1);
        const int32_t innerPad = (length + 8) & 1;
        // 24 is the 8 of the inner block plus the 16 around it. Unlike the inner size, the outer
        // size includes the pad.
        EXPECT_EQ(IntAt(chunk, 4), length + 24 + innerPad);
        EXPECT_EQ(IntAt(chunk, 4) % 2, 0);
        // The tag and the size field itself, eight bytes, are not counted in the outer size.
        EXPECT_EQ(chunk.Size(), 8 + IntAt(chunk, 4));
        if (innerPad)
        {
            EXPECT_EQ(chunk.GetData()[chunk.Size() - 1], 0);
        }
    }
}

TEST(StateChunk, TwoBlocksReadBackOneAfterTheOther)
{
    TestPlugin writer;
    IByteChunk chunk;
    writer.GetParam(kGain)->Set(3.3);
    writer.SerializeState(chunk);
    // The end of the first block is also the start of the second, because SerializeState appends
    // to what the chunk holds.
    const int first = chunk.Size();
    writer.GetParam(kGain)->Set(-9.1);
    writer.SerializeState(chunk);

    TestPlugin reader;
    EXPECT_EQ(reader.UnserializeState(chunk, 0), first);
    EXPECT_DOUBLE_EQ(reader.GetParam(kGain)->Value(), 3.3);
    // The result is a position in the whole chunk, not the length of the block just read.
    EXPECT_EQ(reader.UnserializeState(chunk, first), chunk.Size());
    EXPECT_DOUBLE_EQ(reader.GetParam(kGain)->Value(), -9.1);
}

TEST(StateChunk, RestrictedRestoreSetsOnlyTheTableParameters)
{
    TestPlugin writer;
    writer.GetParam(kGain)->Set(4.0);
    writer.GetParam(kScale)->Set(1.5);
    IByteChunk chunk;
    writer.SerializeState(chunk);

    TestPlugin reader;
    // With this on, the 1.5 stored for the scale is ignored and the default 1.0 stays.
    reader.mPresetLists.restrictRestore = true;
    EXPECT_EQ(reader.UnserializeState(chunk, 0), chunk.Size());
    EXPECT_DOUBLE_EQ(reader.GetParam(kGain)->Value(), 4.0);
    EXPECT_DOUBLE_EQ(reader.GetParam(kScale)->Value(), 1.0);
}

// Every damaged chunk fails whole: -1, no parameter changed, no change handled, preset 0 keeps its name.
TEST(StateChunk, DamagedChunksChangeNothingAndReportFailure)
{
    const IByteChunk good = HandWrittenState(kHandWrittenXml);
    const auto withInt = [&](int position, int32_t value)
    {
        // Works on a copy, so that the cases do not build on each other's damage.
        IByteChunk chunk = good;
        chunk.PutAt(&value, position);
        return chunk;
    };
    const auto withBytes = [&](int position, const char* bytes)
    {
        IByteChunk chunk = good;
        // strlen leaves out the terminating zero, so the byte after the tag is not overwritten.
        std::memcpy(chunk.GetData() + position, bytes, std::strlen(bytes));
        return chunk;
    };
    std::string otherPlugin = kHandWrittenXml;
    // The new name has eight letters like the old one, so the text keeps its length and differs in
    // the name alone.
    otherPlugin.replace(otherPlugin.find("TestPlug"), 8, "Ostrelno");
    std::string misplacedElement = kHandWrittenXml;
    // The stray element follows three valid values. A restore that applied values while reading
    // would already have changed Gain, Freq and Mode.
    misplacedElement.insert(misplacedElement.find("<Param name=\"Steps\""), "<Other />");
    std::string deep = kHandWrittenXml;
    std::string opening;
    for (int i = 0; i < 200000; ++i) opening += "<a>";
    deep.insert(deep.find("<Param "), opening);

    struct Case
    {
        const char* what;
        IByteChunk chunk;
        // Most cases read from the beginning; those about the start position set their own.
        int start = 0;
    };
    const int outer = IntAt(good, 4);
    const int length = IntAt(good, 28);
    // The sizes test both ends of the range. Adding 8 to INT32_MAX overflows, so a reader has to
    // compare a size with the bytes that remain and not add first. The same holds for a start near
    // INT32_MAX. An inner size equal to the outer one reaches 16 bytes past the end, because the
    // inner block starts that much later. A text length one too large would take in a byte outside
    // the inner block.
    std::vector<Case> cases = {
        {"empty chunk", IByteChunk{}},
        {"only the tag", ChunkWriter{}.Tag("RIFF").chunk},
        {"another tag", withBytes(0, "RIFX")},
        {"outer version 2", withInt(8, 2)},
        {"QXCM tag", withBytes(12, "QXCN")},
        {"QXCS tag", withBytes(16, "QXCT")},
        {"inner size 0", withInt(20, 0)},
        {"inner version 0", withInt(24, 0)},
        {"outer size past the end", withInt(4, outer + 2)},
        {"outer size at the largest integer", withInt(4, INT32_MAX)},
        {"outer size negative", withInt(4, -8)},
        {"inner size past the outer block", withInt(20, outer)},
        {"text length past the inner block", withInt(28, length + 1)},
        {"text length at the largest integer", withInt(28, INT32_MAX)},
        {"text length negative", withInt(28, -1)},
        {"another plug-in's text", HandWrittenState(otherPlugin)},
        {"another element among the values", HandWrittenState(misplacedElement)},
        {"not XML", HandWrittenState("<PresetXMLTree><oops")},
        {"200000 nested elements", HandWrittenState(deep)},
        {"start before the chunk", good, -1},
        {"start past the chunk", good, good.Size() + 1},
        {"start near the largest position", good, INT32_MAX - 2},
    };
    // Every cut-short prefix of a good chunk.
    for (int size = 1; size < good.Size(); ++size)
    {
        IByteChunk prefix;
        prefix.PutBytes(good.GetData(), size);
        cases.push_back({"a prefix of a good chunk", prefix});
    }

    for (const auto& c : cases)
    {
        TestPlugin plugin;
        // Differs from the "By hand" in the text, so a name taken over before the failure would
        // show.
        plugin.SetPresetName(0, "kept");
        const std::vector<double> before = plugin.Values();
        EXPECT_EQ(plugin.UnserializeState(c.chunk, c.start), -1) << c.what << " (" << c.chunk.Size() << " bytes)";
        EXPECT_EQ(plugin.Values(), before) << c.what;
        EXPECT_TRUE(plugin.changes.empty()) << c.what;
        EXPECT_STREQ(plugin.GetPresetName(0), "kept") << c.what;
    }
}

TEST(StateChunk, TheRestoreOfASlotFailsWhenItsStateIsDamaged)
{
    TestPlugin plugin;
    IPreset* slot = plugin.GetPreset(0);
    slot->initialized = true;
    slot->chunk = HandWrittenState("garbage");
    // RestorePreset has to pass on the failure of the state inside the slot, and the same slot
    // works again once it holds a good state.
    EXPECT_FALSE(plugin.RestorePreset(0));
    slot->chunk = HandWrittenState(kHandWrittenXml);
    EXPECT_TRUE(plugin.RestorePreset(0));
}

TEST(StateChunk, LabelBlockSizesAndPads)
{
    TestPlugin plugin;
    struct Case
    {
        std::string label;
        int32_t size;
        int pad;
    };
    // The size is 8 bytes for version and length plus the label: 10 characters give 18, and 9 give
    // 17 and therefore one pad byte.
    for (const Case& c : {Case{"", 8, 0}, Case{"----------", 18, 0}, Case{"---------", 17, 1}})
    {
        IByteChunk chunk;
        ASSERT_TRUE(IExtSerializer::SerializeStateChunkWithLabel(plugin, chunk, c.label));
        const int inner = IntAt(chunk, 20);
        // The bytes counted by the inner size start at 24, so the label block begins after them
        // and their pad byte.
        const int q = 24 + inner + (inner & 1);
        EXPECT_EQ(std::memcmp(chunk.GetData() + q, "QXE0", 4), 0) << c.label;
        EXPECT_EQ(IntAt(chunk, q + 4), c.size) << c.label;
        EXPECT_EQ(IntAt(chunk, q + 8), 1);
        EXPECT_EQ(IntAt(chunk, q + 12), static_cast<int32_t>(c.label.size()));
        const int outer = IntAt(chunk, 4);
        // The label block has its own 8-byte header before the counted bytes. The final 8 is the
        // outer tag and size, which the outer size leaves out.
        EXPECT_EQ(outer, q + 8 + c.size + c.pad - 8) << c.label;
        EXPECT_EQ(chunk.Size(), 8 + outer + (outer & 1)) << c.label;

        // Must be replaced in each case, also by the empty label.
        std::string label = "old";
        TestPlugin reader;
        EXPECT_EQ(IExtSerializer::UnserializeStateChunkWithLabel(reader, chunk, 0, label), chunk.Size());
        EXPECT_EQ(label, c.label);
    }
}

TEST(StateChunk, LabelIsKeptWhenTheChunkHasNoneOrADamagedOne)
{
    TestPlugin writer;
    writer.GetParam(kGain)->Set(2.0);
    IByteChunk plain;
    writer.SerializeState(plain);
    IByteChunk labelled;
    IExtSerializer::SerializeStateChunkWithLabel(writer, labelled, "Vocals");
    // Works out the label block's position as in the test above; the version to be damaged lies 8
    // bytes into it.
    const int inner = IntAt(labelled, 20);
    const int q = 24 + inner + (inner & 1);
    IByteChunk damagedLabel = labelled;
    const int32_t wrongVersion = 3;
    damagedLabel.PutAt(&wrongVersion, q + 8);

    for (const IByteChunk* chunk : {&plain, &damagedLabel})
    {
        TestPlugin reader;
        std::string label = "----------";
        // A bad label does not fail the restore: the position still moves past the whole chunk and
        // the gain is set.
        EXPECT_EQ(IExtSerializer::UnserializeStateChunkWithLabel(reader, *chunk, 0, label), chunk->Size());
        EXPECT_EQ(label, "----------");
        EXPECT_DOUBLE_EQ(reader.GetParam(kGain)->Value(), 2.0);
    }
    // A plain reader passes over the label block.
    TestPlugin reader;
    EXPECT_EQ(reader.UnserializeState(labelled, 0), labelled.Size());
}

TEST(StateChunk, RoundTripsSixDecimalsUnderADecimalCommaLocale)
{
    DecimalCommaLocale locale;
    if (!locale.Active()) GTEST_SKIP() << "no de_DE.UTF-8 locale could be set or generated";
    TestPlugin writer;
    // These values have no more than six decimals, so the text can hold them without rounding.
    writer.GetParam(kGain)->Set(-12.345678);
    writer.GetParam(kFreq)->Set(170.9);
    writer.GetParam(kScale)->Set(1.234567);
    IByteChunk chunk;
    writer.SerializeState(chunk);
    std::string text;
    // 28 is the position of the length field, from which GetStr takes the size of the text.
    chunk.GetStr(text, 28);
    EXPECT_NE(text.find("val=\"-12.345678\""), std::string::npos);

    TestPlugin reader;
    EXPECT_EQ(reader.UnserializeState(chunk, 0), chunk.Size());
    for (int i = 0; i < kNumTestParams; ++i)
        EXPECT_NEAR(reader.GetParam(i)->Value(), writer.GetParam(i)->Value(), 5e-7) << i;
}

TEST(StateChunk, PresetNamesAreCutBetweenCharacters)
{
    TestPlugin plugin;
    // 254 ASCII bytes and then a two-byte character: byte 255 would split it.
    const std::string name = std::string(254, 'x') + "\xC3\xA9" + "tail";
    plugin.SetPresetName(0, name.c_str());
    IByteChunk chunk;
    plugin.SerializeState(chunk);
    TestPlugin reader;
    ASSERT_GT(reader.UnserializeState(chunk, 0), 0);
    // The limit of 255 bytes would let in C3 without its A9, which is broken UTF-8. The cut
    // therefore falls back to 254, and the tail is lost as well.
    EXPECT_EQ(std::string(reader.GetPresetName(0)), std::string(254, 'x'));
}
