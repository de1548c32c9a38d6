// A small plug-in with a parameter of each kind and the library's mixins, as the three products carry them.
#pragma once

#include "framework/plugin/IPlugHost.h"
#include "framework/plugin/Plugin.h"
#include "library/CMUndoRedo.h"
#include "library/ICMessageBox.h"
#include "library/IExtPDCHandler.h"
#include "library/IExtSerializer.h"
#include "library/IMPlugPaths.h"
#include "library/IXMLPreset.h"
#include "library/PresetLists.h"

#include <functional>
#include <string>
#include <vector>

// Gives tests a plug-in they can edit and then inspect, with a counting object in place of a real
// host. A change reported to OnParamChange is logged and, when it came from the editor, becomes a
// step of mUndo; calls to the host end up as counters in mHost. State passes through
// IExtSerializer, and a restore also takes the settings held in mPresetLists. The enumerators
// double as parameter indices, so they run from 0 without gaps and kNumTestParams stays last.
enum TestParams
{
    kGain,   // double, -24..24 dB
    kFreq,   // double, 20..20000 Hz, exponential
    kMode,   // enumeration of three
    kSteps,  // integer 0..10
    kBypass, // switch
    kScale,  // double, an editor setting outside the named table
    kNumTestParams
};

// The named-parameter table: everything but the editor setting.
inline constexpr NamedParamEntry kTestTable[] = {
    {"kGain", kGain, 4, "%.1lf"}, {"kFreq", kFreq, 4, "%.1lf"},  {"kMode", kMode, 3, "%d"},
    {"kSteps", kSteps, 2, "%d"},  {"kBypass", kBypass, 2, "%d"}, {nullptr, kTableEnd, 0, nullptr},
};

// Counts what the plug-in tells its host.
struct RecordingHost : IPlugHost
{
    int performs = 0;
    int latencies = 0;
    // Stays -1 until the first report, so that a reported latency of 0 can be told from none.
    int lastLatency = -1;
    int parametersChanged = 0;
    void BeginEdit(int) override {}
    void PerformEdit(int, double) override { ++performs; }
    void EndEdit(int) override {}
    void LatencyChanged(int samples) override
    {
        ++latencies;
        lastLatency = samples;
    }
    void ParametersChanged() override { ++parametersChanged; }
    bool ResizeEditor(int, int) override { return false; }
};

// Evaluated as an argument of the base constructor, before TestPlugin's own members exist, so it
// uses constants only.
inline Config TestConfig()
{
    Config config;
    config.nParams = kNumTestParams;
    config.nPresets = 1;
    config.channelIO = "1-1 2-2";
    config.pluginName = "TestPlug";
    config.productName = "TestPlug";
    config.mfrName = "Corvanel";
    config.vendorVersion = 0x0002070F; // 2.7.15
    return config;
}

class TestPlugin : public Plugin, public IMPlugPaths, public IExtPDCHandler, public IXMLPreset, public ICMessageBox
{
public:
    explicit TestPlugin(EAPI api = EAPI::kVST3) : Plugin(InstanceInfo{api}, TestConfig())
    {
        static const char* const modes[] = {"Soft", "Medium", "Hard"};
        GetParam(kGain)->InitDouble("Gain", 0.0, -24.0, 24.0, 0.1, "dB");
        GetParam(kFreq)->InitDouble("Freq", 1000.0, 20.0, 20000.0, 1.0, "Hz", kFlagsNone, "", ShapeExp());
        GetParam(kMode)->InitEnum("Mode", 0, {modes[0], modes[1], modes[2]});
        GetParam(kSteps)->InitInt("Steps", 5, 0, 10);
        GetParam(kBypass)->InitBool("Bypass", false);
        GetParam(kScale)->InitDouble("GUI Scale", 1.0, 0.5, 2.0, 0.01);
        mIncludeTable = kTestTable;
        mUseIncludeTable = true;
        mMessages = this;
        mPresetLists.table = kTestTable;
        mUndo.SetOwner(this, CMUndoRedo::kLargestCapacity);
        // mHost is a member: it is constructed by now, but was not yet while the base constructor
        // ran.
        SetHostCallbacks(&mHost);
    }

    bool SerializeState(IByteChunk& chunk) const override { return IExtSerializer::SerializeStateChunk(*this, chunk); }
    int UnserializeState(const IByteChunk& chunk, int startPos) override
    {
        // Both settings are read at each call, so a test can change mPresetLists between two
        // restores.
        return IExtSerializer::UnserializeStateChunk(*this, chunk, startPos, mPresetLists.restrictRestore,
                                                     mPresetLists.table);
    }

    // Editor edits become undo steps, as in the channel strip; `follow`, when set, stands for what the handling of an
    // edit sets with it.
    void OnParamChange(int paramIdx, EParamSource source, int) override
    {
        // Logged ahead of the filter, so changes from other sources and command tags beyond the
        // parameters are kept too.
        changes.push_back({paramIdx, source});
        if (source != kUI || paramIdx >= kNumTestParams) return;
        mUndo.BeginEdit();
        // Pushed before follow runs, so that the edited parameter heads the step. What follow
        // sends re-enters this method and joins that step until the outer EndEdit.
        mUndo.PushStep(paramIdx, -1);
        // Undo and redo report their values as kUI too; calling follow then would overwrite what
        // the step is restoring.
        if (follow && !mUndo.Applying()) follow(paramIdx);
        mUndo.EndEdit();
    }
    std::function<void(int)> follow;
    void OnUIMouseUp() override { mUndo.OnMouseUp(); }

    std::vector<double> Values() const
    {
        std::vector<double> values;
        values.reserve(static_cast<std::size_t>(NParams()));
        for (int i = 0; i < NParams(); ++i) values.push_back(GetParam(i)->Value());
        return values;
    }

    struct Change
    {
        int paramIdx;
        EParamSource source;
    };
    std::vector<Change> changes;
    RecordingHost mHost;
    PresetLists mPresetLists;
    CMUndoRedo mUndo;
};
