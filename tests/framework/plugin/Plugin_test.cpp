// The plug-in base: edits from editor and host, the idle tick, latency, plain state and preset slots.
#include "framework/plugin/Plugin.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{
// One record serves every callback, so a whole sequence compares with a single ==. Callbacks
// without a value store 0.0, and for a latency change the index field holds the sample count.
struct HostCall
{
    char kind;
    int index;
    double value;
    bool operator==(const HostCall&) const = default;
};

// All callbacks write to one list, which keeps the order between different kinds of call visible.
class RecordingHost : public IPlugHost
{
public:
    void BeginEdit(int paramIdx) override { calls.push_back({'b', paramIdx, 0.0}); }
    void PerformEdit(int paramIdx, double normalized) override { calls.push_back({'v', paramIdx, normalized}); }
    void EndEdit(int paramIdx) override { calls.push_back({'e', paramIdx, 0.0}); }
    void LatencyChanged(int samples) override { calls.push_back({'l', samples, 0.0}); }
    void ParametersChanged() override { calls.push_back({'p', -1, 0.0}); }
    bool ResizeEditor(int, int) override { return true; }
    std::vector<HostCall> calls;
};

// Only parameter moves are recorded. The other methods are there to satisfy the interface and do
// nothing.
class RecordingView : public IEditorView
{
public:
    void SetParameterValueFromDelegate(int paramIdx, double normalized) override
    {
        moved.emplace_back(paramIdx, normalized);
    }
    void SendControlValueFromDelegate(int, double) override {}
    void SendControlMsgFromDelegate(int, int, int, const void*) override {}
    int Width() const override { return 100; }
    int Height() const override { return 50; }
    bool SetScale(float) override { return true; }
    void OnTimer() override {}
    bool WritePng(const char*) override { return false; }
    std::vector<std::pair<int, double>> moved;
};

Config TestConfig()
{
    Config config;
    // Must match the three parameters that the TestPlug constructor sets up.
    config.nParams = 3;
    config.nPresets = 2;
    config.channelIO = "1-1 2-2";
    config.pluginName = "TestPlug";
    // Major version in the upper 16 bits, then one byte each for minor and patch: 0x0002, 0x07 and
    // 0x15 read as "v2.7.21".
    config.vendorVersion = 0x00020715;
    return config;
}

class TestPlug : public Plugin
{
public:
    // The base class is built first, with the parameter count from the config, so the body can
    // already set up parameters 0 to 2.
    TestPlug() : Plugin(InstanceInfo{EAPI::kAAX}, TestConfig())
    {
        GetParam(0)->InitDouble("Gain", 0.0, -12.0, 12.0, 0.1, "dB");
        GetParam(1)->InitEnum("Mode", 0, {"A", "B", "C"});
        GetParam(2)->InitBool("ByPass", false);
    }
    // Keeps every call with its source and sample offset, so tests can also prove that the handler
    // was not called.
    void OnParamChange(int paramIdx, EParamSource source, int sampleOffset) override
    {
        changes.push_back({paramIdx, source, sampleOffset});
    }
    void OnIdle() override { ++idleTicks; }
    struct Change
    {
        int index;
        EParamSource source;
        int offset;
        bool operator==(const Change&) const = default;
    };
    std::vector<Change> changes;
    int idleTicks = 0;
};
} // namespace

TEST(Plugin, AnEditorGestureReachesHostAndHandlerInOrder)
{
    TestPlug plug;
    RecordingHost host;
    plug.SetHostCallbacks(&host);
    plug.BeginInformHostOfParamChangeFromUI(0);
    plug.SendParameterValueFromUI(0, 0.75);
    plug.EndInformHostOfParamChangeFromUI(0);
    EXPECT_EQ(host.calls, (std::vector<HostCall>{{'b', 0, 0.0}, {'v', 0, 0.75}, {'e', 0, 0.0}}));
    // 0.75 of the way from -12 to 12 is 6.
    EXPECT_EQ(plug.GetParam(0)->Value(), 6.0);
    // The handler runs once, for the value and not for begin or end. An edit from the editor has
    // no place in an audio block and carries offset -1.
    EXPECT_EQ(plug.changes, (std::vector<TestPlug::Change>{{0, kUI, -1}}));

    host.calls.clear();
    plug.SendParameterValueFromUI(7, 0.5);
    plug.BeginInformHostOfParamChangeFromUI(-1);
    EXPECT_TRUE(host.calls.empty()) << "an index without a parameter is ignored";
}

TEST(Plugin, HostAutomationMovesTheEditorOnTheNextTickOnly)
{
    TestPlug plug;
    plug.SetEditorFactory([](IEditorDelegate&, void*) { return std::make_unique<RecordingView>(); });
    // The plug-in keeps the view and hands back a plain pointer. The cast holds because the
    // factory above makes a RecordingView; the pointer must not be used after CloseWindow.
    auto* view = static_cast<RecordingView*>(plug.OpenWindow(nullptr));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->moved.size(), 3u) << "opening sends every value";
    // Drops the three values sent on opening, so that only the automation is seen below.
    view->moved.clear();

    // The handler is called within this call and gets the offset 17; the editor's share waits for
    // the timer.
    plug.SetParameterFromHost(1, 1.0, 17);
    EXPECT_EQ(plug.changes.back(), (TestPlug::Change{1, kHost, 17}));
    EXPECT_TRUE(view->moved.empty()) << "the audio thread never touches a control";
    plug.OnTimer();
    EXPECT_EQ(view->moved, (std::vector<std::pair<int, double>>{{1, 1.0}}));
    EXPECT_EQ(plug.idleTicks, 1);
    plug.OnTimer();
    // The second tick adds nothing: a pending move is delivered once and then forgotten.
    EXPECT_EQ(view->moved.size(), 1u);
    plug.CloseWindow();
    EXPECT_EQ(plug.GetUI(), nullptr);
}

TEST(Plugin, LatencyAndOwnEditsReachTheHostWithoutTheHandler)
{
    TestPlug plug;
    RecordingHost host;
    plug.SetHostCallbacks(&host);
    plug.SetLatency(512);
    int latency = 0;
    // Taking the change also clears it, so the second call finds nothing.
    EXPECT_TRUE(plug.TakeLatencyChange(latency));
    EXPECT_EQ(latency, 512);
    EXPECT_FALSE(plug.TakeLatencyChange(latency));
    plug.SetLatency(512);
    EXPECT_FALSE(plug.TakeLatencyChange(latency)) << "an unchanged latency is no change";

    host.calls.clear();
    // Normalized 0.5 over the indices 0 to 2 is entry 1. The host sees a full gesture, but the
    // plug-in's own handler stays silent because the plug-in made the change itself.
    plug.SetParameterValueAndNotify(1, 0.5);
    EXPECT_EQ(plug.GetParam(1)->Int(), 1);
    EXPECT_TRUE(plug.changes.empty());
    EXPECT_EQ(host.calls, (std::vector<HostCall>{{'b', 1, 0.0}, {'v', 1, 0.5}, {'e', 1, 0.0}}));
}

TEST(Plugin, PlainStateAndPresetSlotsRoundTripAndShortStateChangesNothing)
{
    TestPlug plug;
    // Set on the parameter directly, which tells neither host nor handler.
    plug.GetParam(0)->Set(-3.3);
    plug.GetParam(1)->Set(2);
    IByteChunk chunk;
    ASSERT_TRUE(plug.SerializeState(chunk));

    TestPlug other;
    EXPECT_EQ(other.UnserializeState(chunk, 0), chunk.Size());
    EXPECT_EQ(other.GetParam(0)->Value(), -3.3);
    EXPECT_EQ(other.GetParam(1)->Int(), 2);
    // The handler hears of all three parameters, even the bypass, whose value is the same as
    // before.
    EXPECT_EQ(other.changes.size(), 3u);

    IByteChunk truncated;
    // One byte short. Nothing may be applied, not even the gain, so the whole state has to be read
    // before the first parameter is set.
    truncated.PutBytes(chunk.GetData(), chunk.Size() - 1);
    TestPlug fresh;
    EXPECT_EQ(fresh.UnserializeState(truncated, 0), -1);
    EXPECT_EQ(fresh.GetParam(0)->Value(), 0.0);
    EXPECT_TRUE(fresh.changes.empty());

    plug.SetCurrentPresetIdx(1);
    plug.ModifyCurrentPreset("Mine");
    EXPECT_STREQ(plug.GetPresetName(1), "Mine");
    plug.ModifyCurrentPreset("");
    EXPECT_STREQ(plug.GetPresetName(1), "Mine") << "a nameless store keeps the name";
    // Moves the gain away from the stored -3.3, so that restoring has something to bring back.
    plug.GetParam(0)->Set(9.0);
    EXPECT_TRUE(plug.RestorePreset(1));
    EXPECT_EQ(plug.GetParam(0)->Value(), -3.3);
    // Nothing was ever stored in slot 0, and restoring it reports failure.
    EXPECT_FALSE(plug.RestorePreset(0)) << "an empty slot";
    EXPECT_EQ(plug.GetPluginVersionStr(), "v2.7.21");
    EXPECT_STREQ(plug.GetAPIStr(), "AAX");
}

TEST(IPlugProcessor, ChannelTextTransportAndDefaults)
{
    // Main inputs, an optional side chain after the dot, then outputs. "junk" and "3-", which has
    // no outputs, are dropped and the other two stay.
    const auto ios = ParseChannelIO("1.1-1 2.1-2 junk 3-");
    ASSERT_EQ(ios.size(), 2u);
    EXPECT_EQ(ios[1].inputs, 2);
    EXPECT_EQ(ios[1].sideChainInputs, 1);
    EXPECT_EQ(ios[1].outputs, 2);

    TestPlug plug;
    // The larger input count of "1-1 2-2".
    EXPECT_EQ(plug.MaxNChannels(ERoute::kInput), 2);
    ITimeInfo info;
    // A host may report zeros. They are replaced by 120 and 4, so code that divides by tempo or
    // numerator gets a usable number.
    info.tempo = 0.0;
    info.numerator = 0;
    plug.SetTimeInfo(info);
    EXPECT_EQ(plug.GetTempo(), 120.0);
    EXPECT_EQ(plug.GetTimeInfo().numerator, 4);
}
