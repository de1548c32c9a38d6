// The editor side of the meter: which controls show, the commands that need the open editor, and the idle handler.
#include "framework/graphics/EditorFactory.h"
#include "framework/graphics/IGraphics.h"
#include "library/AboutBox.h"
#include "library/UpdateCheck.h"
#include "library/controls/IBKnobMultiControlKr.h"
#include "library/controls/IBPresetMenuKr.h"
#include "library/controls/IVTextControlKr.h"
#include "meter/IBBitmapControlRotateKr.h"
#include "meter/Ostrelnogpu.h"

using namespace meter;

namespace
{
constexpr int kDeluxe = 4;
constexpr IRECT kTrackLabelRect(337, 282, 437, 297);
constexpr IRECT kTrackLabelRectDeluxe(337, 292, 437, 307);
} // namespace

IGraphics* Ostrelnogpu::Graphics() const
{
    return mGraphics;
}

void Ostrelnogpu::OnUIOpen()
{
    Plugin::OnUIOpen();
    mUIOpen = true;
}

void Ostrelnogpu::OnUIClose()
{
    mUIOpen = false;
    mGraphics = nullptr;
}

void Ostrelnogpu::OnParamChangeUI(int paramIdx, EParamSource /*source*/)
{
    if (const IParam* param = GetParam(paramIdx))
        SendParameterValueFromDelegate(paramIdx, param->GetNormalized(), true);
}

void Ostrelnogpu::SetControlValueIfChanged(int ctrlIdx, double value)
{
    IGraphics* g = Graphics();
    IControl* c = g ? g->GetControl(ctrlIdx) : nullptr;
    if (!c || c->GetValue() == value) return;
    c->SetValue(value);
    c->SetDirty(true, -1);
}

void Ostrelnogpu::ShowControl(bool show, int ctrlIdx)
{
    IGraphics* g = Graphics();
    if (IControl* c = g ? g->GetControl(ctrlIdx) : nullptr) c->Hide(!show);
}

// ---- Visibility

void Ostrelnogpu::UpdateLayout()
{
    IGraphics* g = Graphics();
    if (!g || !mLayoutDone || g->NControls() == 0) return;
    g->EnableTooltips(MemberInt(kToggleTooltips) > 0);
    for (int theme = 0; theme < kNumThemes; ++theme) HideThemeControls(theme);
    const int theme = std::clamp(MemberInt(kTheme), 0, kNumThemes - 1);
    PlaceHeaderControls(theme);
    ShowThemeControls(theme);
}

void Ostrelnogpu::RequestLayout(EParamSource source)
{
    if (source == kUI)
        UpdateLayout();
    else
        mLayoutPending = true;
}

void Ostrelnogpu::HideThemeControls(int theme)
{
    const MeterThemeControls& t = mThemes[static_cast<size_t>(theme)];
    for (int idx :
         {t.titleDual,        t.titleSingle,        t.faceLeft,          t.faceRight,          t.facePpmLeft,
          t.facePpmRight,     t.vuScaleLeft,        t.vuScaleRight,      t.redNeedleLeft,      t.redNeedleRight,
          t.needleLeft,       t.needleRight,        t.frameLeft,         t.frameRight,         t.frameOverlay,
          t.modeSwitchLeft,   t.modeSwitchRight,    t.modeMenuLeft,      t.modeMenuRight,      t.ledLeft,
          t.ledRight,         t.currentValueLeft,   t.currentValueRight, t.maxValueLeft,       t.maxValueRight,
          t.currentLabelLeft, t.currentLabelRight,  t.maxLabelLeft,      t.maxLabelRight,      t.resetAreaLeft,
          t.resetAreaRight,   t.preGainLeft,        t.preGainRight,      t.processingModeMenu, t.processingMode1Menu,
          t.layoutSwitch,     t.gainLinkSwitch,     t.gainMatchButton,   t.themeMenu,          t.buttonSwitch,
          t.readoutSwitch,    t.redNeedleModeSwitch})
        ShowControl(false, idx);
    ShowControl(false, mTrackLabelIndex);
    ShowControl(false, mPresetBarIndex[0]);
    ShowControl(false, mPresetBarIndex[1]);
    ShowControl(false, mInfoMenuIndex);
}

void Ostrelnogpu::PlaceHeaderControls(int theme)
{
    IGraphics* g = Graphics();
    if (IControl* label = g->GetControl(mTrackLabelIndex))
    {
        const IRECT& r = theme == kDeluxe ? kTrackLabelRectDeluxe : kTrackLabelRect;
        if (!(label->GetRECT() == r))
        {
            g->MarkAreaDirty(label->GetRECT());
            label->SetTargetAndDrawRECTs(r);
            label->OnMouseOut();
            label->OnResize();
            label->SetDirty(false);
        }
    }
}

void Ostrelnogpu::ShowThemeControls(int theme)
{
    const MeterThemeControls& t = mThemes[static_cast<size_t>(theme)];
    const bool dual = GetLayout() == Layout::Dual;
    const MeterMode mode = Mode();
    auto show = [this](std::initializer_list<int> both, std::initializer_list<int> dualOnly, bool dualLayout)
    {
        for (int idx : both) ShowControl(true, idx);
        if (dualLayout)
            for (int idx : dualOnly) ShowControl(true, idx);
    };
    ShowControl(true, dual ? t.titleDual : t.titleSingle);
    if (mode == MeterMode::Ppm)
        show({t.facePpmLeft}, {t.facePpmRight}, dual);
    else
        show({t.faceLeft}, {t.faceRight}, dual);
    if (mode == MeterMode::Vu) show({t.vuScaleLeft}, {t.vuScaleRight}, dual);
    show({t.ledLeft}, {t.ledRight}, dual);
    if (MemberInt(kReadoutOnOff) == 1)
        show({t.currentLabelLeft, t.maxLabelLeft, t.currentValueLeft, t.maxValueLeft},
             {t.currentLabelRight, t.maxLabelRight, t.currentValueRight, t.maxValueRight}, dual);
    show({t.modeSwitchLeft, t.modeMenuLeft}, {t.modeSwitchRight, t.modeMenuRight}, dual);
    if (MemberInt(kRedNeedleMode) > 0) show({t.redNeedleLeft}, {t.redNeedleRight}, dual);
    show({t.needleLeft, t.frameLeft, t.frameOverlay, t.resetAreaLeft, t.preGainLeft},
         {t.needleRight, t.frameRight, t.resetAreaRight, t.preGainRight, t.gainLinkSwitch}, dual);
    if (MemberInt(kButtonOnOff) == 1) ShowControl(true, dual ? t.processingMode1Menu : t.processingModeMenu);
    for (int idx : {t.themeMenu, t.buttonSwitch, t.readoutSwitch, t.layoutSwitch, t.redNeedleModeSwitch,
                    mTrackLabelIndex, t.gainMatchButton, mInfoMenuIndex})
        ShowControl(true, idx);
    ShowControl(true, mPresetBarIndex[dual ? 0 : 1]);

    // The config page, the same in every theme and layout, over the meters.
    ShowControl(false, mConfigPageIndex);
    for (int idx : mRefLevelIndex) ShowControl(false, idx);
    for (int idx : {mDelayIndex, mConfigModeMenuIndex, mConfigLedModeMenuIndex, mOlLedLevelIndex, mHoldTimeIndex})
        ShowControl(false, idx);
    if (MemberInt(kShowConfigPage) != 0)
    {
        ShowControl(true, mConfigPageIndex);
        // Peak, EBU, RMS, VU, PPM
        const int ref = RefLevelParamOf(mode);
        const size_t which = ref == kRefLevelPeak  ? 0
                             : ref == kRefLevelEbu ? 1
                             : ref == kRefLevelRms ? 2
                             : ref == kRefLevelVu  ? 3
                                                   : 4;
        ShowControl(true, mRefLevelIndex[which]);
        for (int idx : {mDelayIndex, mConfigModeMenuIndex, mConfigLedModeMenuIndex, mOlLedLevelIndex, mHoldTimeIndex})
            ShowControl(true, idx);
    }
}

bool Ostrelnogpu::ControlHasCtrlModifier(int paramIdx) const
{
    IGraphics* g = Graphics();
    if (!g) return false;
    const MeterThemeControls& t = mThemes[static_cast<size_t>(std::clamp(MemberInt(kTheme), 0, kNumThemes - 1))];
    const auto* knob = dynamic_cast<const IBKnobMultiControlKr*>(
        g->GetControl(paramIdx == kPreGainLeft ? t.preGainLeft : t.preGainRight));
    return knob && knob->GetPressModifiers().C;
}

IBPresetMenuKr* Ostrelnogpu::VisiblePresetBar() const
{
    IGraphics* g = Graphics();
    return g ? dynamic_cast<IBPresetMenuKr*>(g->GetControl(PresetBarIndex(GetLayout()))) : nullptr;
}

// ---- Commands that need the editor

void Ostrelnogpu::OnEditorAction(int actionIdx)
{
    IGraphics* g = Graphics();
    if (!g) return;
    switch (actionIdx)
    {
    case kActionLoadPreset:
        if (IBPresetMenuKr* bar = VisiblePresetBar(); bar && !bar->GetChosenPath().empty())
        {
            std::string name;
            _LoadPresetXML(*this, bar->GetChosenPath(), name, false, false);
        }
        break;
    case kActionSavePreset:
        if (IBPresetMenuKr* bar = VisiblePresetBar(); bar && !bar->GetChosenPath().empty())
        {
            // The file's name without its extension names the preset.
            const std::string& path = bar->GetChosenPath();
            const size_t slash = path.find_last_of('/');
            std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
            if (const size_t dot = name.rfind('.'); dot != std::string::npos) name.erase(dot);
            SavePresetXML(*this, path, name);
        }
        break;
    case kActionSaveDefaultPreset:
        SaveDefaultPreset(*this, PresetPath());
        break;
    case kActionRescanPresets:
        RescanUserPresets(*this, *this, mPresetLists, DataPath());
        break;
    case kActionTrackLabel:
        if (const auto* field = dynamic_cast<const ITextControl*>(g->GetControl(mTrackLabelIndex)))
            SetTrackLabel(field->GetStr());
        break;
    case kActionScaleFromEditor:
        mGuiScale = static_cast<double>(g->GetDrawScale());
        SetParamAndNotify(kGuiScale, mGuiScale.load(), false);
        SetMember(kGuiScale, GetParam(kGuiScale)->Value());
        break;
    default:
        break;
    }
}

// ---- Idle

void Ostrelnogpu::ApplyDisplay(IGraphics& g, const DisplayFrame& frame)
{
    const MeterThemeControls& t = mThemes[static_cast<size_t>(std::clamp(MemberInt(kTheme), 0, kNumThemes - 1))];
    auto needle = [&g](int idx, double value)
    {
        if (auto* n = dynamic_cast<IBBitmapControlRotateKr*>(g.GetControl(idx))) n->SetNeedle(value);
    };
    auto readout = [&](int idx, const Readout& r)
    {
        auto* text = dynamic_cast<ITextControl*>(g.GetControl(idx));
        if (!text) return;
        const IColor& colour = r.alert ? t.alertColour : t.readoutColour;
        if (!(text->GetText().fgColor == colour))
        {
            IText style = text->GetText();
            style.fgColor = colour;
            text->SetText(style);
            text->SetDirty(false);
        }
        text->SetStr(r.text.c_str());
    };
    needle(t.needleLeft, frame.needle[0]);
    if (frame.redNeedleSet) needle(t.redNeedleLeft, frame.redNeedle[0]);
    SetControlValueIfChanged(t.ledLeft, frame.led[0]);
    readout(t.currentValueLeft, frame.currentLeft);
    readout(t.maxValueLeft, frame.maxLeft);
    if (!frame.dual) return;
    needle(t.needleRight, frame.needle[1]);
    if (frame.redNeedleSet) needle(t.redNeedleRight, frame.redNeedle[1]);
    SetControlValueIfChanged(t.ledRight, frame.led[1]);
    readout(t.currentValueRight, frame.currentRight);
    readout(t.maxValueRight, frame.maxRight);
}

void Ostrelnogpu::OnEditorIdle()
{
    IGraphics* g = Graphics();
    if (!g) return;
    if (mLayoutPending.exchange(false)) UpdateLayout();
    if (mResizePending && !g->IsPopupMenuOpen())
    {
        mResizePending = false;
        g->Resize(EditorWidth(), kEditorHeight, static_cast<float>(mGuiScale.load()));
    }
    UpdateCheckFlags& flags = ProcessUpdateFlags();
    if (MemberInt(kOnlineUpdateCheck) >= 1 && flags.ClaimAutomaticCheck())
        flags.updateAvailable = CheckOnlineVersion(kName, kVersion) == kUpdateAvailable;
    if (mInfoRequest.exchange(false))
    {
        ShowAboutBox(*this, *this);
    }
    if (mUpdateRequest.exchange(false)) flags.updateAvailable = ShowUpdateCheckResult(*this, kName, kVersion);
    std::string title, text;
    if (TakeMessage(title, text)) g->ShowMessageBox(text.c_str(), title.c_str(), EMsgBoxType::OK);
    if (!TakeDisplayTick()) return;
    ApplyDisplay(*g, UpdateMeterDisplay());
    if (IControl* icon = g->GetControl(mUpdateIconIndex))
    {
        const bool available = flags.updateAvailable;
        if (icon->GetValue() == 0.0 && available)
            SetControlValueIfChanged(mUpdateIconIndex, 1.0);
        else if (icon->GetValue() == 1.0 && !available)
            SetControlValueIfChanged(mUpdateIconIndex, 0.0);
    }
}

bool Ostrelnogpu::LoadPresetFile(const char* path)
{
    std::string name;
    if (!path || !_LoadPresetXML(*this, path, name, true, false)) return false;
    OnParamReset(kPresetRecall);
    InformHostOfAllParams();
    return true;
}
