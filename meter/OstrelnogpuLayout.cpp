// The meter's editor, built once at every opening: five themes of meter controls, the header and the config page.
#include "art/OstrelnogpuResources.h"
#include "framework/graphics/EditorFactory.h"
#include "framework/graphics/IGraphics.h"
#include "library/UpdateCheck.h"
#include "library/controls/IBBitmapControlKr.h"
#include "library/controls/IBCornerResizerControlKr.h"
#include "library/controls/IBInfoMenuKr.h"
#include "library/controls/IBKnobMultiControlKr.h"
#include "library/controls/IBParameterControlKr.h"
#include "library/controls/IBPopupMenuKr.h"
#include "library/controls/IBPresetMenuKr.h"
#include "library/controls/IBSwitchControlKr.h"
#include "library/controls/IBUpdateControlKr.h"
#include "library/controls/IVHiddenControls.h"
#include "library/controls/IVTextControlKr.h"
#include "meter/IBBitmapControlRotateKr.h"
#include "meter/IBPushControlKr.h"
#include "meter/NeedleScale.h"
#include "meter/Ostrelnogpu.h"

#include <cstdio>

using namespace meter;

namespace
{

constexpr int kTheme_Deluxe = 4;
constexpr int kTitleHeight = 36;
constexpr int kRightMeterX = 472;

// Fonts by the names the text styles ask for.
constexpr const char* kFontRoboto = "Roboto-Regular";
constexpr const char* kFontVerdana = "Verdana Normal";
constexpr const char* kFontVerdanaBold = "Verdana Bold";

constexpr IColor kThemeReadoutDark(178, 0, 0, 0);
constexpr IColor kThemeReadoutLight(178, 255, 255, 255);
constexpr IColor kAlert(255, 186, 40, 37);
constexpr IColor kPreGainValueBox(127, 36, 36, 36);

// The preset bar in the dual and the single layout.
struct PresetBarPlacement
{
    IRECT bounds, text;
    int previousX, nextX, buttonY;
};
constexpr PresetBarPlacement kPresetBars[2] = {
    {IRECT(377, 9, 606, 25), IRECT(377, 9, 553, 25), 558, 582, 6},
    {IRECT(235, 9, 464, 25), IRECT(235, 9, 411, 25), 418, 442, 6},
};
constexpr int kPresetNameLength = 22;
constexpr int kTrackLabelLength = 16;

// A plain colour under everything.
class PanelControl : public IControl
{
public:
    PanelControl(const IRECT& bounds, const IColor& colour) : IControl(bounds), mColour(colour)
    {
        SetIgnoreMouse(true);
    }
    void Draw(IGraphics& g) override { g.FillRect(mColour, mRECT); }

private:
    IColor mColour;
};

// "bg01.png" for White, "frame05_add.png" for Deluxe.
std::string ThemeFile(const char* stem, int theme, const char* tail = "")
{
    char name[64];
    std::snprintf(name, sizeof name, "%s%02d%s.png", stem, theme + 1, tail);
    return name;
}

int Append(IGraphics& g, IControl* control, int tag = kNoTag)
{
    g.AttachControl(std::unique_ptr<IControl>(control), tag);
    return g.NControls() - 1;
}

} // namespace

std::unique_ptr<IGraphics> Ostrelnogpu::MakeGraphics(IEditorDelegate& delegate)
{
    mConfig.width = EditorWidth();
    return ::MakeGraphics(delegate, EditorWidth(), kEditorHeight, static_cast<float>(mGuiScale.load()),
                          OstrelnogpuResources());
}

void Ostrelnogpu::Layout(IGraphics* graphics)
{
    if (!graphics || graphics->NControls() > 0) return;
    // The delegate holds the editor only once it is laid out; until it closes, this is the one.
    mGraphics = graphics;
    IGraphics& g = *graphics;
    g.LoadFont(kFontRoboto, "Roboto-Regular.ttf");
    g.LoadFont(kFontVerdana, "verdana.ttf");
    g.LoadFont(kFontVerdanaBold, "verdanab.ttf");
    const IParam& scale = *GetParam(kGuiScale);
    g.SetScaleLimits(static_cast<float>(std::min(scale.GetMin(), scale.GetMax())),
                     static_cast<float>(std::max(scale.GetMin(), scale.GetMax())));

    Append(g, new PanelControl(IRECT(0, 0, kEditorWidth, kEditorHeight), COLOR_BLACK));
    for (int param : {kGuiScale, kToggleTooltips, kOnlineUpdateCheck, kFps})
        Append(g, new IVParameterControlHiddenKr(param));
    for (int theme = 0; theme < kNumThemes; ++theme) LayoutTheme(g, theme);
    LayoutHeaderAndConfigPage(g);

    // A scale-only corner: a drag sets the scale (36), a double click puts it back to 1 (37).
    const IBitmap resizer = g.LoadBitmap("button_resize.png", 2);
    g.AttachCornerResizer(
        new IBCornerResizerControlKr(g.GetBounds(), resizer, -1, -1, kActionScaleFromEditor, kActionResetScale),
        EUIResizerMode::Scale, false);

    for (int i = 0; i < g.NControls(); ++i)
        if (const IParam* param = g.GetControl(i)->GetParam()) g.GetControl(i)->SetTooltip(param->GetName());
    mLayoutDone = true;
    UpdateLayout();
}

void Ostrelnogpu::LayoutTheme(IGraphics& g, int theme)
{
    MeterThemeControls& t = mThemes[static_cast<size_t>(theme)];
    const bool deluxe = theme == kTheme_Deluxe;
    const bool light = theme == 2 || theme == 3; // "Black" and "Retro" carry light readouts
    t.readoutColour = light ? kThemeReadoutLight : kThemeReadoutDark;
    t.alertColour = kAlert;
    const IText readout(28.f, t.readoutColour, kFontVerdanaBold, EAlign::Far, EVAlign::Middle);
    const IText preGainValue(16.f, COLOR_WHITE, kFontVerdanaBold, EAlign::Center, EVAlign::Middle);

    auto bitmap = [&](const char* stem, int frames = 1, const char* tail = "")
    { return g.LoadBitmap(ThemeFile(stem, theme, tail).c_str(), frames); };
    const IBitmap title2 = bitmap("tadouble"), title1 = bitmap("tasingle"), face = bitmap("bg"),
                  facePpm = bitmap("bgppm"), vu = bitmap("bgvu"), led = bitmap("peakled", 51),
                  current = bitmap("current"), max = bitmap("max"), mode = bitmap("metermode", kNumMeterModes),
                  ghost = bitmap("needleghost"), needle = bitmap("needle"), frame = bitmap("frame"),
                  frameAdd = bitmap("frame", 1, "_add"), processing = bitmap("processingmode", 5),
                  processing1 = bitmap("processingmode", 2, "1"), onoff = bitmap("onoff", 2),
                  redMode = bitmap("redneedlemode", 3), preGain = bitmap("pregain", 31), link = bitmap("linkgain", 2),
                  match = bitmap("gainmatch", 2);
    const IBitmap themes = g.LoadBitmap("themes.png", kNumThemes), layout = g.LoadBitmap("layout.png", 2);
    const int y0 = kTitleHeight, xr = kRightMeterX;

    t.titleDual = Append(g, new IBBitmapControlKr(0, 0, title2));
    t.titleSingle = Append(g, new IBBitmapControlKr(0, 0, title1));
    t.faceLeft = Append(g, new IBBitmapControlKr(0, y0, face));
    t.faceRight = Append(g, new IBBitmapControlKr(xr, y0, face));
    t.facePpmLeft = Append(g, new IBBitmapControlKr(0, y0, facePpm));
    t.facePpmRight = Append(g, new IBBitmapControlKr(xr, y0, facePpm));
    t.vuScaleLeft = Append(g, new IBBitmapControlKr(73, 112, vu));
    t.vuScaleRight = Append(g, new IBBitmapControlKr(xr + 73, 112, vu));
    t.ledLeft = Append(g, new IBBitmapControlKr(393, 142, led));
    t.ledRight = Append(g, new IBBitmapControlKr(xr + 393, 142, led));
    t.currentLabelLeft = Append(g, new IBBitmapControlKr(27, 201, current));
    t.currentLabelRight = Append(g, new IBBitmapControlKr(xr + 27, 201, current));
    t.maxLabelLeft = Append(g, new IBBitmapControlKr(343, 201, max));
    t.maxLabelRight = Append(g, new IBBitmapControlKr(xr + 343, 201, max));
    t.currentValueLeft = Append(g, new IVTextControlKr(IRECT(36, 226, 120, 256), readout, "-144.0", true));
    t.currentValueRight = Append(g, new IVTextControlKr(IRECT(xr + 36, 226, xr + 120, 256), readout, "-144.0", true));
    t.maxValueLeft = Append(g, new IVTextControlKr(IRECT(352, 226, 436, 256), readout, "-144.0", true));
    t.maxValueRight = Append(g, new IVTextControlKr(IRECT(xr + 352, 226, xr + 436, 256), readout, "-144.0", true));
    t.modeSwitchLeft = Append(g, new IBSwitchControlKr(179, 166, kMeterMode, mode));
    t.modeSwitchRight = Append(g, new IBSwitchControlKr(xr + 179, 166, kMeterMode, mode));
    t.redNeedleLeft = Append(g, new IBBitmapControlRotateKr(0, y0, ghost, kNeedleMinAngle, kNeedleMaxAngle));
    t.redNeedleRight = Append(g, new IBBitmapControlRotateKr(xr, y0, ghost, kNeedleMinAngle, kNeedleMaxAngle));
    t.needleLeft = Append(g, new IBBitmapControlRotateKr(0, y0, needle, kNeedleMinAngle, kNeedleMaxAngle));
    t.needleRight = Append(g, new IBBitmapControlRotateKr(xr, y0, needle, kNeedleMinAngle, kNeedleMaxAngle));
    t.frameLeft = Append(g, new IBBitmapControlKr(0, y0, frame));
    t.frameRight = Append(g, new IBBitmapControlKr(xr, y0, frame));
    t.frameOverlay = Append(g, new IBBitmapControlKr(0, y0, frameAdd));
    // The invisible menus over the mode switches take the clicks.
    t.modeMenuLeft = Append(g, new IBPopupMenuKr(179, 166, kMeterMode, mode, false, nullptr, true));
    t.modeMenuRight = Append(g, new IBPopupMenuKr(xr + 179, 166, kMeterMode, mode, false, nullptr, true));
    // Over the maximum readouts: a click there restarts the meters.
    t.resetAreaLeft = Append(g, new IBPushControlHiddenKr(IRECT(352, 226, 436, 256), meter::kReset));
    t.resetAreaRight = Append(g, new IBPushControlHiddenKr(IRECT(xr + 352, 226, xr + 436, 256), meter::kReset));
    auto knob = [&](int x, int param)
    {
        return new IBKnobMultiControlKr(x, 249, param, preGain, preGainValue, kPreGainValueBox, 9, 0, 4.0, false, true,
                                        true, 1, false, true, 0.f);
    };
    t.preGainLeft = Append(g, knob(207, kPreGainLeft));
    t.preGainRight = Append(g, knob(xr + 207, kPreGainRight));
    t.processingModeMenu = Append(g, new IBPopupMenuKr(377, 66, kProcessingMode, processing, false));
    t.processingMode1Menu = Append(g, new IBPopupMenuKr(377, 66, kProcessingMode1, processing1, false));
    t.themeMenu = Append(g, new IBPopupMenuKr(58, 36, kTheme, themes, false));
    const int optionX = deluxe ? 453 : 452;
    t.buttonSwitch = Append(g, new IBSwitchControlKr(optionX, 73, kButtonOnOff, onoff));
    t.readoutSwitch = Append(g, new IBSwitchControlKr(optionX, 233, kReadoutOnOff, onoff));
    t.redNeedleModeSwitch = Append(g, new IBSwitchControlKr(optionX, 153, kRedNeedleMode, redMode));
    t.layoutSwitch = Append(g, new IBSwitchControlKr(442, deluxe ? 290 : 280, kGuiLayout, layout));
    t.gainLinkSwitch = Append(g, new IBSwitchControlKr(277, deluxe ? 288 : 275, kGainLink, link));
    t.gainMatchButton = Append(g, new IBPushControlKr(309, deluxe ? 288 : 275, kGainMatch, match));
}

void Ostrelnogpu::LayoutHeaderAndConfigPage(IGraphics& g)
{
    const IBitmap menu = g.LoadBitmap("menu01.png", 2), previous = g.LoadBitmap("prev01.png", 2),
                  next = g.LoadBitmap("next01.png", 2);
    const IText presetText(16.f, IColor(255, 129, 129, 129), kFontVerdanaBold, EAlign::Center, EVAlign::Middle);

    // The bar cannot move its buttons, so each layout has a bar of its own; one of them shows.
    IBPresetMenuKr::Actions actions;
    actions.load = kActionLoadPreset;
    actions.save = kActionSavePreset;
    actions.saveDefault = kActionSaveDefaultPreset;
    actions.rescan = kActionRescanPresets;
    for (int i = 0; i < 2; ++i)
    {
        const PresetBarPlacement& p = kPresetBars[i];
        auto* bar = new IBPresetMenuKr(*this, p.bounds, p.text, p.text, presetText, {p.previousX, p.buttonY, previous},
                                       {p.nextX, p.buttonY, next}, actions, mPresetLists, DataPath(), "qxs", "qxs",
                                       kPresetNameLength, true, false);
        mPresetBarIndex[static_cast<size_t>(i)] = Append(g, bar, i == 0 ? 3 : kNoTag);
        bar->SetTooltip("Preset menu");
    }

    IBInfoMenuKr::Config info;
    info.aboutAction = kActionAbout;
    info.checkNowAction = kActionCheckUpdate;
    info.dataFolder = DataPath();
    info.changelogAddress = ChangelogAddress(BuiltInUpdateServer(), "ostrel");
    info.tooltipsParam = kToggleTooltips;
    info.autoCheckParam = kOnlineUpdateCheck;
    info.resetScaleAction = kActionResetScale;
    info.minScaleAction = kActionMinScale;
    for (auto& extra : mExtraParams) info.privateParams.push_back(extra.get());
    info.firstPrivateAction = mFirstExtraAction;
    mInfoMenuIndex = Append(g, new IBInfoMenuKr(*this, 16, 8, menu, std::move(info)), 2);
    g.GetControl(mInfoMenuIndex)->SetTooltip("Plugin info and options");

    const IText labelText(15.f, IColor(255, 172, 172, 172), kFontVerdanaBold, EAlign::Center, EVAlign::Middle);
    const std::string label = GetTrackLabel();
    auto* field = new IVEditableTextControlKr(IRECT(337, 282, 437, 297), kActionTrackLabel, label.c_str(), labelText);
    mTrackLabelIndex = Append(g, field);
    field->SetTextEntryLength(kTrackLabelLength);
    field->SetTooltip("Track label");

    mUpdateIconIndex =
        Append(g, new IBUpdateControlKr(2, 6, g.LoadBitmap("iconupdateavailable.png", 2), kActionCheckUpdate));
    Append(g, new IBSwitchControlKr(210, 10, kShowConfigPage, g.LoadBitmap("setup_button.png", 2)));

    // The config page lies over the meters of every theme.
    mConfigPageIndex = Append(g, new IBBitmapControlKr(0, kTitleHeight, g.LoadBitmap("cfgpage.png")));
    const IBitmap modes = g.LoadBitmap("metermodeconfig.png", kNumMeterModes);
    mConfigModeMenuIndex = Append(g, new IBPopupMenuKr(245, 91, kMeterMode, modes, false));
    const IBitmap value = g.LoadBitmap("value.png");
    const IText valueText(16.f, IColor(255, 172, 172, 172), kFontVerdanaBold, EAlign::Far, EVAlign::Middle);
    auto field2 = [&](int y, int param)
    { return Append(g, new IBParameterControlKr(243, y, param, value, valueText, 0, 4.0, false, false)); };
    const int refs[] = {kRefLevelPeak, kRefLevelEbu, kRefLevelRms, kRefLevelVu, kRefLevelPpm};
    for (size_t i = 0; i < std::size(refs); ++i) mRefLevelIndex[i] = field2(124, refs[i]);
    mDelayIndex = field2(156, kDelay);
    const IBitmap ledModes = g.LoadBitmap("LEDpeakmodeconfig.png", 2);
    mConfigLedModeMenuIndex = Append(g, new IBPopupMenuKr(245, 187, kOlLedMode, ledModes, false));
    mOlLedLevelIndex = field2(219, kOlLedLevel);
    mHoldTimeIndex = field2(251, kNeedleHoldTime);
}
