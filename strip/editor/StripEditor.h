// The channel strip's open editor: it lays the controls out from the layout's tables, keeps the indices and groups
// that the page logic, the routing-slot actions and the meter display work through, and answers the plug-in's
// requests of its editor.
#pragma once

#include "framework/graphics/IControl.h"
#include "framework/plugin/Resources.h"
#include "strip/core/StripEditorLink.h"

#include <array>
#include <string>
#include <vector>

class IGraphics;
class PellanV2;

// Installs the editor on the plug-in: each opening makes the graphics at the cached "GUI Scale" and lays it out.
// Constructing thread. The resource table outlives every editor.
void AttachStripEditor(PellanV2& plugin, const ResourceTable& resources);

// A list of control indices that the page logic shows, hides or configures together.
using ControlGroup = std::vector<int>;

// The editor's own control, attached last and drawing nothing: the graphics owns it, so it lives exactly as long as
// the controls whose indices it keeps. UI thread only.
class StripEditor : public IControl, public StripEditorLink
{
public:
    enum Group
    {
        kKnobOverlay,
        kFaderOverlay,
        kVuPage,
        kScopePage,
        kScopeConfig,
        kSpectrumPage,
        kSpectrumConfig,
        kPeakPage,
        kPeakConfig,
        kRoutingOnOff,
        kRoutingSolo,
        kEq0Page,
        kEq1Page,
        kComp0Page,
        kComp1Page,
        kGate0Page,
        kGate1Page,
        kDees0Page,
        kDees1Page,
        kLimit0Page,
        kLimit1Page,
        kSatPage,
        kNumGroups
    };
    // The dynamics modules with gain-reduction meters, in the order of their followers (5 to 12).
    enum MeterModule
    {
        kMeterComp0,
        kMeterComp1,
        kMeterGate0,
        kMeterGate1,
        kMeterDees0,
        kMeterDees1,
        kMeterLimit0,
        kMeterLimit1,
        kNumMeterModules
    };
    // One VU meter's controls, in creation order where they have an index.
    struct VuMeterControlIndices
    {
        int base = -1, off = -1, needle = -1, secondNeedle = -1, lamp = -1, leftText = -1, middleText = -1,
            rightText = -1;
    };

    static constexpr int kThemes = 9;

    // Lays the whole editor out on `g` and attaches itself to the plug-in; nothing when `g` already holds controls.
    static void Layout(PellanV2& plugin, IGraphics& g);

    // The plug-in forgets the editor when it closes (OnUIClose), before the graphics and this control go; a plug-in
    // destroyed with its editor open takes both with it.
    StripEditor(PellanV2& plugin, IGraphics& g);
    void Draw(IGraphics&) override {}

    // StripEditorLink.
    void UpdateControlVisibility() override;
    void RefreshRoutingSlotIndicators() override;
    void UpdateMeterDisplay() override;
    void ShowStatus(bool silenced, bool canUndo, bool canRedo, bool updateAvailable) override;
    void ShowModulePageForSlot(int slot) override;
    void ToggleModuleInSlot(int slot, bool shift) override;
    bool ShiftHeld(ShiftControl which, int element) const override;
    int ParamUnderMouse() const override;
    bool IsMenuOpen() const override;
    float DrawScale() const override;
    void EnableTooltips(bool enable) override;
    std::string ChosenPresetPath() const override;
    void ShowMessage(const std::string& title, const std::string& text) override;

    // Sets a control's value and redraws it, as an edit when it is bound to a parameter; an equal value does nothing.
    void SetControlValue(int controlIndex, double value);

    // What the layout recorded.
    const ControlGroup& GetGroup(Group group) const { return mGroups[static_cast<size_t>(group)]; }
    int ThemeBackground(int theme) const { return mThemeBackgroundIdx[static_cast<size_t>(theme)]; }
    const VuMeterControlIndices& VuMeter(int meter) const { return mVuMeterIdx[static_cast<size_t>(meter)]; }
    int GrMeter(MeterModule m, bool second = false) const
    {
        return second ? mGrMeter2Idx[static_cast<size_t>(m)] : mGrMeterIdx[static_cast<size_t>(m)];
    }
    int DeesPanel(int dees, int expander) const
    {
        return mDeesPanelIdx[static_cast<size_t>(dees)][static_cast<size_t>(expander)];
    }
    int QvrnFreezeLed() const { return mQvrnFreezeLedIdx; }
    int QvrnFreezeButton() const { return mQvrnFreezeButtonIdx; }
    int ScopeLoopLength() const { return mScopeLoopLengthIdx; }
    int ScopeDawSyncTime() const { return mScopeDawSyncTimeIdx; }
    int SspThreshold() const { return mSspThresholdIdx; }
    int SspThresholdClick() const { return mSspThresholdClickIdx; }

private:
    friend class StripLayoutBuilder;

    IControl* Control(int index) const;
    void ShowGroup(Group group, bool show);
    void HideParamControls(int paramIdx, bool hide);
    void DisableParamControls(int paramIdx, bool disabled);
    bool Ready() const;
    // Stores a parameter's value as the plug-in's own change, with `undoable` as an edit of the editor.
    void Apply(int paramIdx, int value, bool undoable);
    void ConfigureDisplays();
    void SetText(int controlIndex, const char* text);

    PellanV2& mPlugin;
    IGraphics& mGraphics;
    bool mLayoutDone = false;

    std::array<ControlGroup, kNumGroups> mGroups;
    int mUndoButtonIdx = -1, mRedoButtonIdx = -1;
    std::array<int, kThemes> mThemeBackgroundIdx{};
    int mClipLedIdx = -1;
    int mQvrnFreezeLedIdx = -1, mQvrnFreezeButtonIdx = -1;
    int mSspStatusIdx = -1, mSspThresholdIdx = -1, mSspThresholdClickIdx = -1;
    std::array<VuMeterControlIndices, 2> mVuMeterIdx{};
    int mScopeLoopLengthIdx = -1, mScopeDawSyncTimeIdx = -1;
    std::array<int, 2> mEqSoloIdx{-1, -1};
    int mUpdateIndicatorIdx = -1;
    int mPresetMenuIdx = -1;
    std::array<int, kNumMeterModules> mGrMeterIdx{};
    std::array<int, kNumMeterModules> mGrMeter2Idx{};
    std::array<std::array<int, 2>, 2> mDeesPanelIdx{};
};
