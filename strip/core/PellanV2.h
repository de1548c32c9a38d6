// The channel strip as a plug-in: its parameters and their rules, commands, presets, state, idle work and the
// processing it feeds.
//
// Threads. ProcessBlock is the audio thread and holds the plug-in lock for the block. Host automation arrives on the
// audio thread between blocks; editor edits, commands, undo and the idle tick on the UI thread; state restores on a
// host thread. A change runs its rules on the cached values without the lock, then takes the lock only to store the
// changed values into the processing's settings and run their set-ups ("commit"); the equalisers' designs are
// worked out between two short holds of it. A change from the audio thread never touches a control, the host or the
// undo history: the idle tick serves what it flags. Rebuilding the processing (oversampling, rate or block size)
// allocates, so it is prepared outside the lock and swapped in, and never runs on the audio thread: an oversampling
// change automated there is rebuilt by the registry's service thread within one service period, unless another
// caller (the idle tick, a reset, a state save or restore, an editor edit) comes first.
#pragma once

#include "framework/os/RecursiveLock.h"
#include "framework/plugin/Plugin.h"
#include "library/CMUndoRedo.h"
#include "library/ICMessageBox.h"
#include "library/IExtPDCHandler.h"
#include "library/IMPlugPaths.h"
#include "library/IXMLPreset.h"
#include "library/PresetLists.h"
#include "strip/core/InstanceRegistry.h"
#include "strip/core/ParamLinkPair.h"
#include "strip/core/SettingsBinding.h"
#include "strip/core/ShapeLinearCustom.h"
#include "strip/core/StripEditorLink.h"
#include "strip/core/StripParams.h"
#include "strip/dsp/DisplayRecords.h"
#include "strip/dsp/RoutingTable.h"
#include "strip/dsp/StripProcessor.h"
#include "strip/dsp/StripSettings.h"

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class PellanV2 : public Plugin, public RegistryMember
{
public:
    // Editor commands above the host parameters.
    enum EActions : int
    {
        kActionInfoBox = 314,
        kActionUpdateCheck = 315,
        kActionPresetSource = 317,
        kActionLoadPreset = 318,
        kActionSavePreset = 319,
        kActionSaveDefault = 320,
        kActionRescanPresets = 321,
        kActionClearUndo = 322,
        kActionScaleFromEditor = 325,
        kActionScaleReset = 326,
        kActionScaleMinimum = 327,
        kActionMeterReset = 328,
        kActionShowSlotPage = 329, // 329..341
        kActionToggleSlot = 342,   // 342..354
        kActionSoloSlot = 355,     // 355..367
        kActionFreezeMatch = 368,
        kActionUndo = 369,
        kActionRedo = 370,
        kActionSmartSilenceAll = 371,
        kActionThresholdFromInput = 372,
        kActionCopyEq1ToEq2 = 373,
        kActionCopyEq2ToEq1 = 374,
        kActionShowSlotPage2 = 375, // 375..387
        kActionFixedGuiScale = 388,
        kLastAction = 395,
    };

    static constexpr int kWidth = 836;
    static constexpr int kHeight = 740;
    static constexpr const char* kVersionText = "2.7.15";

    static Config MakeConfig();
    explicit PellanV2(const InstanceInfo& info);
    ~PellanV2() override;

    // Framework overrides.
    void ProcessBlock(sample** inputs, sample** outputs, int nFrames) override;
    void OnReset() override;
    void OnParamChange(int index, EParamSource source, int sampleOffset = -1) override;
    void OnIdle() override;
    void OnUIOpen() override;
    void OnUIClose() override;
    void OnUIMouseUp() override { mUndo.OnMouseUp(); }
    bool SerializeState(IByteChunk& chunk) const override;
    int UnserializeState(const IByteChunk& chunk, int startPos) override;
    float GetEditorScale() const override { return static_cast<float>(Cached(strip::kGuiScale)); }
    bool HasPresetFiles() const override { return true; }
    bool LoadPresetFile(const char* path) override;

    // The GUI scale a choice of "Fixed GUI Scale" stands for: 0 and 10 the ends of "GUI Scale", 1 to 9 the steps
    // 0.75 to 2.75, anything else its default.
    double GuiScaleForChoice(int choice) const;

    // RegistryMember.
    void ApplyMessage(int parameter, double value) override;
    // While it is still being built the registry, which knows it from the start, leaves its messages waiting too.
    bool ServesOwnInbox() const override { return !mBuilt.load() || mUIOpen.load(std::memory_order_relaxed); }
    // The registry's service thread: a rebuild the audio thread left waiting is made within one service period,
    // with or without an editor.
    bool NeedsService() const override { return mRebuildPending.load() && mPrepared.load(); }
    void Serve() override { ServeDeferred(); }

    // The editor's layout attaches itself, and detaches before it goes. UI thread.
    void AttachEditor(StripEditorLink* link) { mEditor = link; }

    // The cached value of a host parameter: what the processing, the page logic and the idle tick read. Any thread.
    double Cached(int index) const { return mCached[static_cast<size_t>(index)].load(std::memory_order_relaxed); }
    int CachedInt(int index) const { return static_cast<int>(Cached(index)); }

    // Sets a parameter and tells the host and the editor, without running the change handler. From the audio
    // thread the host is not told and the editor hears at the next idle tick.
    void SetIntParamAndNotify(int index, int value);
    void SetDoubleParamAndNotify(int index, double value, bool normalized);

    // Shared queries of the rules.
    bool AnyModuleSolo() const;
    bool AnyExternalSideChain() const;
    bool IsStereoOutput() const;
    double GainReductionDb() const;
    // The spectrum display's equaliser curve at `frequency` for a display at `rate` and channel mode `mode`.
    float EqResponseCallback(float frequency, float rate, int mode);

    // Readings and feeds for the editor. UI thread.
    const StripProcessor& Processor() const { return *mProcessorView.load(std::memory_order_acquire); }
    const ShapeLinearCustom& MeterScale() const { return mMeterScale; }
    const CMUndoRedo& UndoHistory() const { return mUndo; }
    PresetLists& Presets() { return mPresetLists; }
    const IMPlugPaths& Paths() const { return mPaths; }
    ICMessageBox& Messages() { return mMessages; }
    const char* InstanceId() const { return mInstanceId.c_str(); }
    // The settings the processing runs on, copied under the lock. Any thread but the audio thread.
    StripSettings SettingsSnapshot() const;
    bool ResizePending() const { return mResizePending.load(); }
    // The private "Fixed GUI Scale" choice the plug-in menu sets before it sends kActionFixedGuiScale. UI thread.
    IParam& FixedGuiScale() { return mFixedGuiScale; }

private:
    struct ChangeContext
    {
        EParamSource source;
        bool fromEditor;
        bool onAudioThread;
    };

    // Construction steps.
    void InitDefaults();
    void RebuildProcessor();

    // The change handler's parts.
    bool OnAudioThread() const;
    void HostParamCase(int index, const ChangeContext& c);
    void Command(int index, const ChangeContext& c);
    void Tail(const ChangeContext& c);
    // `audio`: the change came from the audio thread, which must neither wait nor allocate.
    void Commit(bool audio);
    // The set-ups the equaliser plan leaves, under the lock; `designed`: the equalisers that took new designs.
    void RunSetups(const strip::SetupRequests& setups, bool routing, int designed, bool audio);
    void ServeDeferred();

    // Cached values and their change tests.
    void SetCached(int index, double value);
    bool IntParamChanged(int index);
    bool DoubleParamChanged(int index);
    bool ParamChanged(int index);
    double ParamValue(int index) const { return GetParam(index)->Value(); }

    // Cases by family.
    void RoutingCase();
    void ModuleOnOffCase(int onIndex, int soloIndex, const ChangeContext& c);
    void ModuleSoloCase(int onIndex, int soloIndex, const ChangeContext& c);
    void EqCase(int eq, int offset, int index, const ChangeContext& c);
    void DynamicsCase(int family, int instance, int offset, int index, const ChangeContext& c);
    void SideChainCase(int family, int instance, int index, const ChangeContext& c);
    void SettingsCase(int family, int instance, int index, const ChangeContext& c);
    void VolumeCase(int index, const ChangeContext& c);

    // Rules shared by the cases.
    int AutoEnableModuleSwitch(int editedIndex, int onIndex, const ChangeContext& c);
    void SetModuleSolo(int soloIndex, int value, bool addToGroup);
    void SetSideChainMonitor(int monitorIndex, int value);
    void SetDoubleParamAndReadBack(double value, int index);
    // Whether a change runs the link rules: editor edits, never the application of an undo step.
    bool LinksFollow(const ChangeContext& c) const;
    // Whether an edit of the family's settings reaches the twin: as above, with the link on.
    bool LinkFollows(int family, const ChangeContext& c) const;
    bool LinkPairChanged(ParamLinkPair& pair, int index);
    bool LinkPairFollow(ParamLinkPair& pair, int index);
    void LinkPairWrite(ParamLinkPair& pair, int index, double value);
    bool ShiftHeld(StripEditorLink::ShiftControl control, int element) const;
    void NotifyParam(int index);
    bool EditorOpen() const;

    // Commands.
    void CopyEqualiser(int from, int to);
    void FreezeMatch();
    void SoloFromSlot(int slot);
    void SetGuiScale(double scale, bool resize);
    void LoadChosenPreset();
    void SaveChosenPreset();
    void WritePresetSource() const;
    void HandOverDisplays();

    // Flags for the idle tick.
    void RequestPageLogic() { mPageLogicPending.store(true, std::memory_order_relaxed); }
    void RequestSlotIndicators() { mSlotIndicatorsPending.store(true, std::memory_order_relaxed); }

    IMPlugPaths mPaths;
    IExtPDCHandler mLatencyReport;
    IXMLPreset mPresetReader;
    CMUndoRedo mUndo;
    ICMessageBox mMessages;

    mutable RecursiveLock mLock;
    StripSettings mSettings;                    // under mLock: what the audio thread runs on
    std::uint64_t mSettingsGeneration = 0;      // under mLock: counts the commits into mSettings
    std::unique_ptr<StripProcessor> mProcessor; // under mLock; swapped whole when rebuilt
    std::uint64_t mProcessorSwaps = 0;          // under mLock: a plan made for a replaced processor is dropped
    // Equaliser designs are worked out in these, outside the lock: one for the audio thread's automation, one for
    // every other thread, taken in turn.
    std::unique_ptr<StripProcessor::EqPlan> mAudioEqPlan;
    std::unique_ptr<StripProcessor::EqPlan> mEqPlan;
    std::mutex mEqPlanLock;
    // What the editor reads: the processor in use, published at each swap; the one a swap replaced stays alive
    // until the next idle tick while an editor is open.
    std::atomic<StripProcessor*> mProcessorView{nullptr};
    std::mutex mRetiredLock;
    std::mutex mRebuildLock; // one rebuild at a time, whichever thread asks
    std::unique_ptr<StripProcessor> mRetired;
    std::atomic<bool> mRebuildPending{false};
    std::atomic<bool> mPrepared{false}; // the processing was built for a format (written under mLock)
    double mPreparedRate = 0.0;         // the format the processing was last built for
    int mPreparedBlock = 0;
    std::atomic<std::thread::id> mAudioThread{};
    // Blocks processed, and whether any came in the last idle period: while they come, each block's end shows the
    // equalisers' new designs to the curve, and a change need not copy them under the lock.
    std::atomic<std::uint64_t> mBlocks{0};
    std::uint64_t mBlocksAtTick = 0;
    std::atomic<bool> mAudioRunning{false};
    std::atomic<bool> mCurveStale{false}; // new designs left to a block that has not come yet
    std::atomic<std::thread::id> mUiThread{};

    std::array<std::atomic<double>, strip::kNumParams> mCached{};
    std::array<std::atomic<bool>, strip::kNumParams> mDirty{};
    std::atomic<bool> mAnyDirty{false};
    // Parameters whose controls (and, for registry messages, host) the idle tick still has to tell.
    std::array<std::atomic<bool>, strip::kNumParams> mEditorDirty{};
    std::array<std::atomic<bool>, strip::kNumParams> mHostDirty{};

    RoutingTable mRouting; // the cached routing, UI side
    LinkFamilies mLinks;
    // Set while a link writes a twin: the twin's own case then follows no link, so nothing travels back.
    bool mLinkWriting = false;
    ShapeLinearCustom mMeterScale;

    std::atomic<bool> mBuilt{false}; // the constructor has finished
    std::atomic<bool> mUIOpen{false};
    std::atomic<bool> mUIRefresh{false};
    std::atomic<bool> mResizePending{false};
    std::atomic<bool> mPageLogicPending{false};
    std::atomic<bool> mSlotIndicatorsPending{false};
    bool mInfoBoxRequest = false;
    bool mUpdateCheckRequest = false;
    StripEditorLink* mEditor = nullptr;

    // The editor's copies of the display records.
    std::unique_ptr<ScopeFrame> mScopeStage;
    std::unique_ptr<SpectrumFrame> mSpectrumStage;
    PeakLevelPoint mPeakStage{};

    // The private "Fixed GUI Scale" parameter, answering to kActionFixedGuiScale.
    IParam mFixedGuiScale;
    int mPrivateParamBase = -1;

    std::string mInstanceId;
    PresetLists mPresetLists;
};

// Builds one instance; every construction in the process runs under one lock.
std::unique_ptr<Plugin> MakePlug(const InstanceInfo& info);
