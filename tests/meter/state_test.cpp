// Saved state with the track label, factory presets and the default preset.
#include "MeterFixture.h"
#include "library/IExtSerializer.h"
#include "library/IXMLPreset.h"
#include "library/PresetXml.h"
#include "library/TextEncoding.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace meter;

namespace
{

TEST(MeterState, SaveAndRestoreKeepEveryParameterAndTheLabel)
{
    MeterFixture a;
    a.Set(kMeterMode, static_cast<int>(MeterMode::Ppm));
    a.Set(kPreGainLeft, -4.5);
    a.Set(kTheme, 3);
    a.Set(kDelay, 120);
    a.plug->SetTrackLabel("Kick In");
    IByteChunk chunk;
    ASSERT_TRUE(a.plug->SerializeState(chunk));

    MeterFixture b;
    EXPECT_EQ(b.plug->GetTrackLabel(), "----------");
    // The return value is the position after the last byte read, so equality with the chunk's size
    // shows that the label block was consumed along with the parameters.
    EXPECT_EQ(b.plug->UnserializeState(chunk, 0), chunk.Size());
    EXPECT_EQ(b.plug->GetTrackLabel(), "Kick In");
    for (int i = 0; i < kNumParams; ++i)
        EXPECT_EQ(b.plug->GetParam(i)->Value(), a.plug->GetParam(i)->Value()) << b.plug->GetParam(i)->GetName();
    // The restore runs the change handler, so the meters follow the restored mode and delay.
    EXPECT_EQ(b.plug->Mode(), MeterMode::Ppm);
    EXPECT_EQ(b.plug->SignalPath().Channel(0).GetType(), MeterChannel::Type::Ppm);
    // The delay of 120 is in milliseconds: 0.12 s at 48000 Hz is 5760 samples.
    EXPECT_EQ(b.plug->SignalPath().Channel(0).DelaySamples(), 5760);
}

TEST(MeterState, ALabelIsStoredAfterTheParametersAndAnEmptyOneHasNoBytes)
{
    MeterFixture f;
    f.plug->SetTrackLabel("");
    IByteChunk chunk;
    ASSERT_TRUE(f.plug->SerializeState(chunk));
    // The last sixteen bytes (no pads: 16 is even, the outer size is even too when the text's pad is counted).
    const uint8_t* end = chunk.GetData() + chunk.Size();
    // The block is a four-character id followed by three 32-bit integers. The size counts only
    // what follows it, version and count at 4 bytes each, hence 8 for a label without bytes.
    // Starting count at -1 shows that the 0 really came from the chunk. memcpy is used because the
    // position need not be aligned for an int32_t.
    int32_t size = 0, version = 0, count = -1;
    std::memcpy(&size, end - 12, 4);
    std::memcpy(&version, end - 8, 4);
    std::memcpy(&count, end - 4, 4);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(end - 16), 4), "QXE0");
    EXPECT_EQ(size, 8);
    EXPECT_EQ(version, 1);
    EXPECT_EQ(count, 0);
}

// A label from stored state is not trusted: bytes that are not UTF-8 are read as the older code page, and a label
// longer than any the editor makes is cut, so the editor can always draw it.
TEST(MeterState, RestoredLabelsAreValidUtf8OfBoundedLength)
{
    MeterFixture f;
    // One preset text with the current values serves all the cases, so only the label block
    // differs between the chunks.
    const std::string text = WritePresetXml(*f.plug, Ostrelnogpu::kName, "2.5.11", "Init", CurrentValues(*f.plug));
    struct Case
    {
        std::string stored;
        std::string expected;
    };
    // A label that is not valid UTF-8 is converted byte by byte: E4 becomes C3 A4. In the last
    // case 80 is the euro sign in Windows-1252, so it becomes the three bytes E2 82 AC. The
    // 4000-byte label is plain ASCII, so the cut to the byte limit cannot split a character.
    const Case cases[] = {
        {"Gesang \xE4\xF6\xFC", "Gesang \xC3\xA4\xC3\xB6\xC3\xBC"}, // Windows-1252 umlauts
        {"Bass \xC3\xA4", "Bass \xC3\xA4"},                         // UTF-8 kept
        {std::string(4000, 'x'), std::string(Ostrelnogpu::kMaxTrackLabelBytes, 'x')},
        {"\xFF\xFE\x80", "\xC3\xBF\xC3\xBE\xE2\x82\xAC"},
    };
    for (const Case& c : cases)
    {
        IByteChunk chunk;
        const std::string_view label = c.stored;
        ASSERT_TRUE(IExtSerializer::AppendStateBlock(chunk, text, &label));
        ASSERT_EQ(f.plug->UnserializeState(chunk, 0), chunk.Size());
        const std::string restored = f.plug->GetTrackLabel();
        EXPECT_EQ(restored, c.expected);
        EXPECT_TRUE(IsValidUtf8(restored));
    }
}

TEST(MeterState, AChunkWithoutALabelKeepsTheLabelAndADamagedOneChangesNothing)
{
    MeterFixture f;
    f.plug->SetTrackLabel("Snare");
    f.Set(kTheme, 2);
    IByteChunk plain;
    // Writing the chunk through IExtSerializer directly leaves the label block out. Restoring it
    // has to bring the theme back from 4 to 2 while "Snare" stays.
    ASSERT_TRUE(IExtSerializer::SerializeStateChunk(*f.plug, plain));
    f.Set(kTheme, 4);
    EXPECT_EQ(f.plug->UnserializeState(plain, 0), plain.Size());
    EXPECT_EQ(f.plug->MemberInt(kTheme), 2);
    EXPECT_EQ(f.plug->GetTrackLabel(), "Snare");

    IByteChunk damaged;
    // Four extra bytes in front move the valid state away from position 0, where reading starts.
    // Failure is reported as a negative position.
    damaged.PutBytes("RIFX", 4);
    damaged.PutChunk(plain);
    EXPECT_LT(f.plug->UnserializeState(damaged, 0), 0);
    EXPECT_EQ(f.plug->MemberInt(kTheme), 2);
}

TEST(MeterState, ElevenFactoryPresetsAndAMenuRecallSetsOnlyTheModeAndReferences)
{
    MeterFixture f;
    PresetLists& lists = f.plug->GetPresetLists();
    ASSERT_EQ(lists.factory.size(), size_t(kNumFactoryPresets));
    EXPECT_EQ(lists.factory[0]->name, "Init");
    EXPECT_EQ(lists.factory[4]->name, "RMS K-14");

    f.Set(kPreGainLeft, 5.0);
    f.Set(kRefLevelEbu, -10.0);
    // While this flag is set, a restore takes only the mode and the reference levels from the
    // chunk. It is cleared right after the recall because it would limit later restores in the
    // same way. So the EBU reference goes from -10 back to -23, while the left pre-gain keeps its
    // 5.0.
    lists.restrictRestore = true;
    const int end = f.plug->UnserializeState(lists.factory[4]->chunk, 0);
    lists.restrictRestore = false;
    EXPECT_EQ(end, lists.factory[4]->chunk.Size());
    EXPECT_EQ(f.plug->Mode(), MeterMode::RmsPlus3);
    const double refs[] = {f.plug->Member(kRefLevelPeak), f.plug->Member(kRefLevelEbu), f.plug->Member(kRefLevelRms),
                           f.plug->Member(kRefLevelVu), f.plug->Member(kRefLevelPpm)};
    EXPECT_THAT(refs, ::testing::ElementsAre(0, -23, -14, -18, -18));
    EXPECT_EQ(f.plug->Member(kPreGainLeft), 5.0);
}

TEST(MeterState, ADefaultPresetIsAppliedAtConstruction)
{
    ScratchFolder home;
    // The data home has to be redirected before either instance is built, since the default preset
    // is looked up during construction.
    ScopedDataHome scoped(home.Path());
    {
        Ostrelnogpu first(InstanceInfo{});
        first.GetParam(kGuiLayout)->Set(0);
        first.GetParam(kMeterMode)->Set(static_cast<int>(MeterMode::Peak));
        IXMLPreset writer;
        ASSERT_TRUE(writer.SaveDefaultPreset(first, first.PresetPath()));
    }
    Ostrelnogpu second(InstanceInfo{});
    EXPECT_EQ(second.LayoutWidthFactor(), 0.5f);
    EXPECT_EQ(second.Mode(), MeterMode::Peak);
    EXPECT_EQ(second.SignalPath().Channel(0).GetType(), MeterChannel::Type::Peak);
}

TEST(MeterState, FpsReadsItsRangesEndAndChangesNothing)
{
    MeterFixture f;
    EXPECT_EQ(f.plug->GetParam(kFps)->Value(), 100.0);
    f.Set(kFps, 30.0);
    // 400 samples at 48000 Hz are 120 ticks a second. Neither the 100 read above (480 samples) nor
    // the 30 set here (1600 samples) would give that period.
    EXPECT_EQ(f.plug->SignalPath().TickPeriod(), 400);
}

} // namespace

namespace
{

TEST(MeterState, HasUiOffInTheSettingsFileOffersNoEditorButProcesses)
{
    ScratchFolder home;
    ScopedDataHome scoped(home.Path());
    {
        Ostrelnogpu first(InstanceInfo{});
        EXPECT_TRUE(first.HasUI());
        // An instance is needed first to learn the data path. The setting is tested on a second
        // instance, built after the file exists.
        WriteText(first.DataPath() + "/plugin.ini", "[GUI]\nHasUI=0\n");
    }
    Ostrelnogpu second(InstanceInfo{});
    EXPECT_FALSE(second.HasUI());
    second.SetChannelConnections(2, 0, 2);
    // Different levels on the two sides reveal swapped channels, and the outputs start at 0, so
    // equality shows that they were written.
    std::vector<double> l(64, 0.5), r(64, 0.25), outL(64), outR(64);
    double* in[] = {l.data(), r.data()};
    double* out[] = {outL.data(), outR.data()};
    second.ProcessBlock(in, out, 64);
    EXPECT_EQ(outL, l);
    EXPECT_EQ(outR, r);
}

} // namespace
