// The tilt equaliser as a plug-in: parameters and their handler, state and default preset, idle work and audio.
#pragma once

#include "framework/os/RecursiveLock.h"
#include "framework/plugin/Plugin.h"
#include "library/ICMessageBox.h"
#include "library/IExtPDCHandler.h"
#include "library/IMPlugPaths.h"
#include "library/IXMLPreset.h"
#include "library/PresetLists.h"
#include "tilt/TiltEditorLink.h"
#include "tilt/TiltParameters.h"
#include "tilt/engine/TiltSignalPath.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

class RambethV2 : public Plugin, public IMPlugPaths, public IExtPDCHandler, public IXMLPreset, public ICMessageBox
{
public:
    // Editor commands, sent to OnParamChange above the host parameters.
    enum EActions
    {
        kActionAbout = 16,
        kActionUpdateNow = 17,
        kActionSaveDefault = 21,
        kActionScaleFromEditor = 23, // the corner resizer rescaled the editor
        kActionScaleReset = 24,
        kActionScaleMin = 25,
        kActionFixedScale = 26, // "Fixed GUI Scale" chosen
    };
    // Control tags the idle handler sets values through.
    enum ETags
    {
        kTagInfoMenu = 1,
        kTagClipLed = 5,
        kTagUpdateIndicator = 6,
    };

    static constexpr int kWidth = 420;
    static constexpr int kHeight = 400;
    static constexpr const char* kVersionText = "2.3.7";
    static constexpr const char* kFixedScaleTexts[] = {"50%",  "75%",  "100%", "125%", "150%", "175%",
                                                       "200%", "225%", "250%", "275%", "300%"};

    static Config MakeConfig();

    // Constructing thread: parameters, the signal path for the framework's rate, then the default preset when the
    // preset folder holds one.
    explicit RambethV2(const InstanceInfo& info);
    ~RambethV2() override;

    // Any thread (the change's own: audio for automation, UI for the editor and its commands, a host thread for
    // a reset or a restore). Writers of the signal path take the plug-in lock.
    void OnParamChange(int paramIdx, EParamSource source, int sampleOffset) override;

    // UI thread, every 20 ms while the editor is open: latency report, resize, update check, boxes, indicators.
    void OnIdle() override;
    void OnUIOpen() override;
    void OnUIClose() override;
    // UI thread: the scale the next editor opens at, so that the host's window has its size from the start.
    float GetEditorScale() const override { return static_cast<float>(GuiScale()); }

    bool SerializeState(IByteChunk& chunk) const override;
    // The position after the state, or -1 with nothing changed when it does not read.
    int UnserializeState(const IByteChunk& chunk, int startPos) override;

    // Host thread, never during ProcessBlock: rebuilds the signal path when the rate or the block size changed.
    void OnReset() override;
    // Audio thread.
    void ProcessBlock(sample** inputs, sample** outputs, int nFrames) override;

    // UI thread: the layout hands over its link to the editor (nullptr when it goes) and says when it is done.
    void SetEditorLink(std::unique_ptr<TiltEditorLink> link);
    void SetLayoutComplete() { mLayoutComplete = true; }
    // UI thread: the editor's state that follows parameters (tooltips; the controls "ZD" leaves without effect).
    void UpdateControlStates();
    // UI thread: sets "GUI Scale" as the plug-in's own change: host and editor hear of it, the handler does not.
    void SetGuiScaleParam(double scale);

    // The parameters the host never sees: "Fixed GUI Scale".
    const std::vector<std::unique_ptr<IParam>>& ExtraParams() const { return mExtraParams; }
    IParam* GetExtraParam(int index) const
    {
        return index >= 0 && index < static_cast<int>(mExtraParams.size()) ? mExtraParams[index].get() : nullptr;
    }
    PresetLists& GetPresetLists() { return mPresetLists; }
    double GuiScale() const { return mGuiScale.load(std::memory_order_relaxed); }
    // Any thread: what the signal path runs with.
    TiltSettings Settings() const;
    // Any thread: FIR kernel designs the audio thread made itself, as no change had designed them before; for
    // inspection.
    int KernelDesignsInBlocks() const;

private:
    void InitParameters();
    void InitDspConstants();
    void SetupDsp();
    // The signal path's latency becomes the plug-in's and, when it changed, the host's.
    void LatencyTail();
    void RequestResize(double scale);
    // UI thread, under mDesignLock: the kernels the path will want once a processing parameter has this value, into
    // mDesigned; false when the change leaves the kernels as they are.
    bool DesignAhead(int paramIdx, double value);

    mutable RecursiveLock mLock;
    double mSampleRate = 0.0;
    int mBlockSize = 0;

    // Cached parameters: the processing ones as the signal path takes them, the editor's apart.
    TiltSettings mSettings;
    std::atomic<double> mGuiScale{1.0};
    std::atomic<int> mTooltips{1};
    std::atomic<int> mOnlineUpdateCheck{1};

    TiltSignalPath mPath;
    std::atomic<int> mPathLatency{0};

    // The editor's changes design their FIR kernels here before they reach the signal path, so that the audio
    // thread only takes them. Under mDesignLock, which is taken before the plug-in lock and never by the audio thread.
    std::mutex mDesignLock;
    TiltKernelDesigner mDesigner;
    TiltKernels mDesigned;

    // Raised by any thread, served by the idle handler.
    std::atomic<bool> mResizePending{false};
    std::atomic<bool> mControlStatesPending{false};
    std::atomic<bool> mInfoRequest{false};
    std::atomic<bool> mUpdateCheckRequest{false};

    // The editor, UI thread.
    std::unique_ptr<TiltEditorLink> mEditor;
    bool mUIOpen = false;
    bool mLayoutComplete = false;
    bool mUpdateShown = false;
    double mClipShown = 0.0;

    std::vector<std::unique_ptr<IParam>> mExtraParams;
    PresetLists mPresetLists;
};
