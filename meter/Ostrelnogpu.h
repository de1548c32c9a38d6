// The needle meter plug-in: parameters and presets, the change handler and editor commands, the audio road, the idle
// handler and the saved state with its track label.
#pragma once

#include "framework/os/RecursiveLock.h"
#include "framework/plugin/Plugin.h"
#include "library/ICMessageBox.h"
#include "library/IExtPDCHandler.h"
#include "library/IExtSerializer.h"
#include "library/IMPlugPaths.h"
#include "library/IXMLParameters.h"
#include "library/IXMLPreset.h"
#include "library/PresetLists.h"
#include "meter/MeterDisplay.h"
#include "meter/MeterParams.h"
#include "meter/MeterSignalPath.h"
#include "meter/MeterThemeControls.h"
#include "meter/engine/Decibels.h"

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class IGraphics;
class IBPresetMenuKr;

class Ostrelnogpu : public Plugin,
                    public IXMLParameters,
                    public IExtSerializer,
                    private IMPlugPaths,
                    private IExtPDCHandler,
                    private IXMLPreset,
                    private ICMessageBox
{
public:
    static constexpr const char* kName = "Ostrelnogpu";
    static constexpr const char* kVersion = "2.5.11";
    static constexpr int kVendorVersion = 0x0002050B;
    static constexpr int kEditorWidth = 944;
    static constexpr int kEditorHeight = 308;
    static constexpr double kFrameRate = 120.0;
    // Track labels come from the editor (16 characters) and from saved state, which is not trusted further than this.
    static constexpr std::size_t kMaxTrackLabelBytes = 255;
    static constexpr const char* kDefaultTrackLabel = "----------";

    // Host thread that creates the instance.
    explicit Ostrelnogpu(const InstanceInfo& info);
    ~Ostrelnogpu() override;

    // Audio thread: passes the input through with the pre-gain and meters it, under the plug-in lock.
    void ProcessBlock(sample** inputs, sample** outputs, int nFrames) override;
    // Set-up thread, never during a block: restarts the meters when the rate or the block size changed.
    void OnReset() override;

    // Any thread the framework calls it from (audio thread for automation, UI thread for the editor, host threads
    // for restores); indices 27 to 39 are editor commands.
    void OnParamChange(int paramIdx, EParamSource source, int sampleOffset = -1) override;
    // UI thread, after an edit in the editor: every theme's controls of that parameter show the new value.
    void OnParamChangeUI(int paramIdx, EParamSource source) override;

    // Host threads (state save and restore) or the UI thread (presets).
    bool SerializeState(IByteChunk& chunk) const override;
    int UnserializeState(const IByteChunk& chunk, int startPos) override;

    // UI thread.
    void OnIdle() override;
    void OnUIOpen() override;
    void OnUIClose() override;
    float GetEditorScale() const override { return static_cast<float>(mGuiScale.load()); }
    bool HasPresetFiles() const override { return true; }
    bool LoadPresetFile(const char* path) override;

    // The editor, UI thread: the graphics at the layout's width and the GUI scale, and the one-time building of every
    // theme's controls, all but the current theme's hidden.
    std::unique_ptr<IGraphics> MakeGraphics(IEditorDelegate& delegate);
    void Layout(IGraphics* graphics);
    // Shows the controls of the current theme that the layout and the options call for. UI thread.
    void UpdateLayout();
    // From the editor at once; from any other source at the next idle tick, as controls belong to the UI thread.
    void RequestLayout(EParamSource source);
    IGraphics* Graphics() const;
    const MeterThemeControls& ThemeControls(int theme) const { return mThemes[static_cast<size_t>(theme)]; }
    int TrackLabelIndex() const { return mTrackLabelIndex; }
    int ConfigPageIndex() const { return mConfigPageIndex; }
    int UpdateIconIndex() const { return mUpdateIconIndex; }
    int PresetBarIndex(meter::Layout layout) const { return mPresetBarIndex[layout == meter::Layout::Dual ? 0 : 1]; }

    // Plug-in code setting one of its own parameters: the host and the editor follow, OnParamChange is not called.
    // SetParamAndCache then mirrors the parameter into its member. UI thread.
    void SetParamAndCache(double value, int paramIdx);
    void SetParamAndNotify(int paramIdx, double value, bool normalized);
    bool IsInParamRange(double value, int paramIdx) const;

    // The cached members, one per host parameter; the audio thread reads them once a block.
    double Member(int paramIdx) const
    {
        return mMembers[static_cast<size_t>(paramIdx)].load(std::memory_order_relaxed);
    }
    int MemberInt(int paramIdx) const { return static_cast<int>(Member(paramIdx)); }
    meter::MeterMode Mode() const { return static_cast<meter::MeterMode>(MemberInt(meter::kMeterMode)); }
    meter::Layout GetLayout() const { return static_cast<meter::Layout>(MemberInt(meter::kGuiLayout)); }
    // The reference level of the current meter mode, dB.
    double ReferenceDb() const { return Member(meter::RefLevelParamOf(Mode())); }

    std::string GetTrackLabel() const;
    void SetTrackLabel(std::string_view label);

    // The readings the editor shows now; also keeps the held maxima for gain matching. UI thread.
    meter::DisplayFrame UpdateMeterDisplay();
    std::array<double, 2> HeldMaxima() const { return {mHeldMax[0].load(), mHeldMax[1].load()}; }

    const meter::MeterSignalPath& SignalPath() const { return mPath; }
    const PresetLists& GetPresetLists() const { return mPresetLists; }
    PresetLists& GetPresetLists() { return mPresetLists; }
    IParam* ExtraParam(int actionIdx);
    double GuiScale() const { return mGuiScale; }
    float LayoutWidthFactor() const { return mLayoutWidth; }
    bool TakeDisplayTick() { return mDisplayTick.exchange(false, std::memory_order_acquire); }
    bool ResizePending() const { return mResizePending.load(std::memory_order_relaxed); }
    int EditorWidth() const { return static_cast<int>(mLayoutWidth.load() * static_cast<float>(kEditorWidth)); }
    using IMPlugPaths::DataPath;
    using IMPlugPaths::PresetPath;

private:
    void InitDefaults();
    void InitParameters();
    int MakeFactoryPresets();
    void SetMember(int paramIdx, double value)
    {
        mMembers[static_cast<size_t>(paramIdx)].store(value, std::memory_order_relaxed);
    }
    bool Changed(int paramIdx, double value) const { return Member(paramIdx) != value; }

    void SetupMeters();
    void SetupTiming();
    void ResetMeters();
    void OnPreGainChange(int paramIdx, EParamSource source);
    void GainMatch();
    void OnAction(int actionIdx);
    void SetGuiScale(double scale, bool resize);
    meter::MeterSignalPath::Settings BlockSettings() const;

    // Editor side; these do nothing while no editor is open. UI thread.
    bool ControlHasCtrlModifier(int paramIdx) const;
    void OnEditorAction(int actionIdx);
    void OnEditorIdle();
    void ApplyDisplay(IGraphics& g, const meter::DisplayFrame& frame);
    void SetControlValueIfChanged(int ctrlIdx, double value);
    void ShowControl(bool show, int ctrlIdx);
    void LayoutTheme(IGraphics& g, int theme);
    void LayoutHeaderAndConfigPage(IGraphics& g);
    void HideThemeControls(int theme);
    void PlaceHeaderControls(int theme);
    void ShowThemeControls(int theme);
    IBPresetMenuKr* VisiblePresetBar() const;

    mutable RecursiveLock mLock;
    std::array<std::atomic<double>, meter::kNumParams> mMembers{};
    double mSampleRate = 0.0;
    int mBlockSize = 0;
    meter::MeterSignalPath mPath;
    // Written by the display and the reset commands, read by gain matching.
    std::array<std::atomic<double>, 2> mHeldMax{kSilenceDb, kSilenceDb};

    std::atomic<bool> mInfoRequest{false};
    std::atomic<bool> mUpdateRequest{false};
    std::atomic<bool> mGainMatchRequest{false};
    std::atomic<bool> mDisplayTick{false};
    std::atomic<bool> mResizePending{false};
    // Set by changes from any thread, read by the editor side.
    std::atomic<float> mLayoutWidth{1.0f};
    std::atomic<double> mGuiScale{1.0};
    std::atomic<bool> mLayoutPending{false};
    bool mUIOpen = false;

    mutable std::mutex mLabelMutex;
    std::string mTrackLabel;

    std::vector<std::unique_ptr<IParam>> mExtraParams;
    int mFirstExtraAction = -1;
    PresetLists mPresetLists;

    // Control indices of the editor, the same at every opening.
    std::array<MeterThemeControls, meter::kNumThemes> mThemes{};
    std::array<int, 2> mPresetBarIndex{-1, -1}; // dual, single placement
    int mInfoMenuIndex = -1, mTrackLabelIndex = -1, mUpdateIconIndex = -1, mConfigPageIndex = -1;
    int mConfigModeMenuIndex = -1, mDelayIndex = -1, mConfigLedModeMenuIndex = -1, mOlLedLevelIndex = -1;
    int mHoldTimeIndex = -1;
    std::array<int, 5> mRefLevelIndex{-1, -1, -1, -1, -1}; // Peak, EBU, RMS, VU, PPM
    bool mLayoutDone = false;
    IGraphics* mGraphics = nullptr; // the open editor's, owned by the delegate
};
