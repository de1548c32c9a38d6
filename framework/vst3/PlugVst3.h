// Any Plugin as a VST3 single-component effect: component, processor and controller in one object.
//
// Threads: process() is the audio thread; setupProcessing, setActive and setBusArrangements come from a host thread
// (not always the main one) and never during process(); the controller calls and the view are the UI thread;
// getState and setState come from a host thread.
//
// Automation points inside a block split the block: the plug-in hears each value from its sample offset on. A block
// longer than the one announced is split too, and a block of 0 frames only carries parameters.
#pragma once

#include "framework/plugin/BlockRunner.h"
#include "framework/plugin/IPlugHost.h"
#include "framework/plugin/Plugin.h"
#include "framework/vst3/Vst3Controller.h"
#include "framework/vst3/Vst3Private.h"
#include "framework/vst3/Vst3Ref.h"
#include "framework/vst3/Vst3View.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

class PlugVst3View;

class PlugVst3 final : public vst::IComponent,
                       public vst::IAudioProcessor,
                       public vst::IEditController,
                       public vst::IUnitInfo,
                       public vst::IConnectionPoint,
                       public vst::IProcessContextRequirements,
                       public vst::IEditorSnapshot,
                       public vst::IPresetFileLoader,
                       public IPlugHost
{
public:
    // The host bypass, a parameter of the wrapper after the plug-in's own; its identifier never moves.
    static constexpr vst::ParamID kBypassParamId = 1000000;
    // A run loop's timer interval for the editor, in milliseconds.
    static constexpr int kEditorTimerMs = Plugin::kIdleIntervalMs;
    // The largest state a host stream may hand us, in bytes.
    static constexpr vst::int64 kMaxStateBytes = 64 << 20;

    // Starts with one reference, which the caller owns.
    explicit PlugVst3(std::unique_ptr<Plugin> plugin);

    // FUnknown
    vst::tresult queryInterface(const vst::TUID interfaceId, void** obj) override;
    vst::uint32 addRef() override;
    vst::uint32 release() override;

    // IPluginBase (component and controller alike; hosts call both, so twice)
    vst::tresult initialize(vst::FUnknown* context) override;
    vst::tresult terminate() override;

    // IComponent
    vst::tresult getControllerClassId(vst::TUID classId) override;
    vst::tresult setIoMode(vst::IoMode mode) override;
    vst::int32 getBusCount(vst::MediaType type, vst::BusDirection dir) override;
    vst::tresult getBusInfo(vst::MediaType type, vst::BusDirection dir, vst::int32 index, vst::BusInfo& bus) override;
    vst::tresult getRoutingInfo(vst::RoutingInfo& inInfo, vst::RoutingInfo& outInfo) override;
    vst::tresult activateBus(vst::MediaType type, vst::BusDirection dir, vst::int32 index, vst::TBool state) override;
    vst::tresult setActive(vst::TBool state) override;
    // Component and controller state are one: the plug-in's own state chunk.
    vst::tresult setState(vst::IBStream* state) override;
    vst::tresult getState(vst::IBStream* state) override;

    // IAudioProcessor
    vst::tresult setBusArrangements(vst::SpeakerArrangement* inputs, vst::int32 numIns,
                                    vst::SpeakerArrangement* outputs, vst::int32 numOuts) override;
    vst::tresult getBusArrangement(vst::BusDirection dir, vst::int32 index, vst::SpeakerArrangement& arr) override;
    vst::tresult canProcessSampleSize(vst::int32 symbolicSampleSize) override;
    vst::uint32 getLatencySamples() override;
    vst::tresult setupProcessing(vst::ProcessSetup& setup) override;
    vst::tresult setProcessing(vst::TBool state) override;
    vst::tresult process(vst::ProcessData& data) override;
    vst::uint32 getTailSamples() override;

    // IEditController
    vst::tresult setComponentState(vst::IBStream* state) override;
    vst::int32 getParameterCount() override;
    vst::tresult getParameterInfo(vst::int32 paramIndex, vst::ParameterInfo& info) override;
    vst::tresult getParamStringByValue(vst::ParamID id, vst::ParamValue valueNormalized,
                                       vst::String128 string) override;
    vst::tresult getParamValueByString(vst::ParamID id, vst::TChar* string, vst::ParamValue& valueNormalized) override;
    vst::ParamValue normalizedParamToPlain(vst::ParamID id, vst::ParamValue valueNormalized) override;
    vst::ParamValue plainParamToNormalized(vst::ParamID id, vst::ParamValue plainValue) override;
    vst::ParamValue getParamNormalized(vst::ParamID id) override;
    vst::tresult setParamNormalized(vst::ParamID id, vst::ParamValue value) override;
    vst::tresult setComponentHandler(vst::IComponentHandler* handler) override;
    vst::IPlugView* createView(vst::FIDString name) override;

    // IUnitInfo: one unit under the root for each parameter group, in order of first appearance.
    vst::int32 getUnitCount() override;
    vst::tresult getUnitInfo(vst::int32 unitIndex, vst::UnitInfo& info) override;
    vst::int32 getProgramListCount() override { return 0; }
    vst::tresult getProgramListInfo(vst::int32, vst::ProgramListInfo&) override { return vst::kResultFalse; }
    vst::tresult getProgramName(vst::ProgramListID, vst::int32, vst::String128) override { return vst::kResultFalse; }
    vst::tresult getProgramInfo(vst::ProgramListID, vst::int32, vst::CString, vst::String128) override
    {
        return vst::kResultFalse;
    }
    vst::tresult hasProgramPitchNames(vst::ProgramListID, vst::int32) override { return vst::kResultFalse; }
    vst::tresult getProgramPitchName(vst::ProgramListID, vst::int32, vst::int16, vst::String128) override
    {
        return vst::kResultFalse;
    }
    vst::UnitID getSelectedUnit() override { return vst::kRootUnitId; }
    vst::tresult selectUnit(vst::UnitID) override { return vst::kResultOk; }
    vst::tresult getUnitByBus(vst::MediaType, vst::BusDirection, vst::int32, vst::int32, vst::UnitID& unitId) override
    {
        unitId = vst::kRootUnitId;
        return vst::kResultOk;
    }
    vst::tresult setUnitProgramData(vst::int32, vst::int32, vst::IBStream*) override { return vst::kResultFalse; }

    // IConnectionPoint: nothing to exchange, component and controller being one object.
    vst::tresult connect(vst::IConnectionPoint*) override { return vst::kResultOk; }
    vst::tresult disconnect(vst::IConnectionPoint*) override { return vst::kResultOk; }
    vst::tresult notify(vst::IMessage*) override { return vst::kResultFalse; }

    // IProcessContextRequirements
    vst::uint32 getProcessContextRequirements() override;

    // IEditorSnapshot and IPresetFileLoader, UI thread.
    vst::tresult writeEditorPng(const vst::char8* path) override;
    vst::tresult loadPresetFile(const vst::char8* path) override;

    // IPlugHost: what the plug-in asks of the host.
    void BeginEdit(int paramIdx) override;
    void PerformEdit(int paramIdx, double normalized) override;
    void EndEdit(int paramIdx) override;
    void LatencyChanged(int samples) override;
    void ParametersChanged() override;
    bool ResizeEditor(int width, int height) override;

    Plugin& GetPlugin() { return *mPlugin; }
    // The host's context from initialize (a source of its run loop), or nullptr.
    vst::FUnknown* HostContext() const { return mHostContext.get(); }

    // The open view, UI thread.
    void ViewAttached(PlugVst3View* view, bool timerRunning);
    void ViewRemoved(PlugVst3View* view);
    // The editor's timer tick: the plug-in's idle work, then what waits for the host. UI thread.
    void OnEditorTimer();

private:
    ~PlugVst3() override;

    int NParams() const { return mPlugin->NParams(); }
    bool HasSideChain() const { return mPlugin->MaxNSideChainChannels() > 0; }
    // Sizes the buffers and the bypass delay for the current block size, rate and latency. Never the audio thread.
    void SizeBuffers();
    // One value of a host queue (automation or the bypass), audio thread.
    void ApplyPoint(vst::ParamID id, double value, int sampleOffset);
    void ApplyAllPoints(vst::IParameterChanges* changes, int fromCursor);
    template <class T> void ProcessSamples(vst::ProcessData& data);
    // Runs frames [offset, offset + frames) of the host block through the plug-in, in pieces of at most the announced
    // block size.
    template <class T>
    void RunFrames(vst::ProcessData& data, const ITimeInfo& start, int offset, int frames, int nIn, int nSide,
                   int hostOut);
    // Hands the host a changed latency and the changes it was not told of yet. From process() while no editor timer
    // runs, else from the timer.
    void DeliverToHost();
    void ZeroOutputs(vst::ProcessData& data);

    std::unique_ptr<Plugin> mPlugin;
    std::atomic<vst::uint32> mRefCount{1};
    int mInitializeCount = 0;
    vst::Ref<vst::FUnknown> mHostContext;
    vst::Ref<vst::IComponentHandler> mHandlerRef;
    std::atomic<vst::IComponentHandler*> mHandler{nullptr};

    // Channels of the buses as arranged; the side chain counts only while the host has it active.
    int mInputChannels = 0;
    int mSideChainChannels = 0;
    int mOutputChannels = 0;
    std::atomic<bool> mSideChainActive{false};
    bool mActive = false;

    BlockRunner mRunner;
    std::atomic<bool> mBypassed{false};
    // Read position in each host queue while a block is split at its points.
    std::vector<vst::int32> mQueueCursors;

    // Parameter groups as units: the names, and each parameter's unit (0 is the root).
    std::vector<std::string> mUnitNames;
    std::vector<vst::UnitID> mParamUnits;

    PlugVst3View* mView = nullptr;
    std::atomic<bool> mEditorTimerRunning{false};
    std::atomic<bool> mInSetState{false};
    // restartComponent flags waiting for a moment the host accepts them.
    std::atomic<vst::int32> mPendingRestart{0};
};
