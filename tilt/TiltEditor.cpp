// The tilt equaliser's editor layout and the plug-in's link to the open editor.
#include "tilt/TiltEditor.h"

#include "framework/graphics/EditorFactory.h"
#include "framework/graphics/IBSwitchControl.h"
#include "library/UpdateCheck.h"
#include "library/controls/IBBitmapControlKr.h"
#include "library/controls/IBCornerResizerControlKr.h"
#include "library/controls/IBInfoMenuKr.h"
#include "library/controls/IBKnobMultiControlKr.h"
#include "library/controls/IBParameterControlKr.h"
#include "library/controls/IBPopupMenuKr.h"
#include "library/controls/IBUpdateControlKr.h"
#include "library/controls/IVHiddenControls.h"
#include "tilt/RambethV2.h"

namespace
{
using namespace tilt;

constexpr double kGearing = 4.0;
constexpr float kValueTextSize = 14.f;
// The clip protection and unit gain switches below sit on the same row with a literal 57, so
// moving the row means changing those too.
constexpr int kSelectorY = 57; // every selector of the top row
constexpr const char* kChangelogSlug = "rambeth";

// Lets the plug-in's idle and parameter code act on the open editor without knowing IGraphics. The
// plug-in owns the link but the link only refers to the graphics, which must therefore outlive it;
// OnUIClose drops it.
class GraphicsLink : public TiltEditorLink
{
public:
    explicit GraphicsLink(IGraphics& graphics) : mGraphics(graphics) {}
    // While this is true, OnIdle leaves a requested resize pending and looks again on its next
    // call.
    bool IsMenuOpen() const override { return mGraphics.IsPopupMenuOpen(); }
    // Read when the corner resizer sends kActionScaleFromEditor; the result becomes the plug-in's
    // scale and the "GUI Scale" parameter.
    float DrawScale() const override { return mGraphics.GetDrawScale(); }
    void EnableTooltips(bool enable) override
    {
        // UpdateControlStates also runs when only the filter mode changed, so an unchanged tooltip
        // state is passed over here.
        if (mGraphics.TooltipsEnabled() != enable) mGraphics.EnableTooltips(enable);
    }
    void SetParamControlsDisabled(int paramIdx, bool disabled) override
    {
        // Goes through the whole list without stopping at the first match, so several controls
        // bound to one parameter change together, and a parameter with no control is simply no
        // work.
        for (int i = 0; i < mGraphics.NControls(); ++i)
            if (IControl* control = mGraphics.GetControl(i); control->GetParamIdx() == paramIdx)
                control->SetDisabled(disabled);
    }
    void ShowMessage(const std::string& title, const std::string& text) override
    {
        // The message box takes the text before the title, the reverse of this method's own order.
        mGraphics.ShowMessageBox(text.c_str(), title.c_str(), EMsgBoxType::OK);
    }

private:
    IGraphics& mGraphics;
};

// Runs once for each editor that opens. Controls are stacked in the order they are attached, so
// the background has to come before whatever is drawn on it, and the tooltip loop has to follow
// the controls it names.
void Layout(RambethV2& plugin, IGraphics& g)
{
    // Comes first because SetEditorLink also clears the layout-complete flag: until the end of
    // this function UpdateControlStates returns early and does not touch a half-built control
    // list.
    plugin.SetEditorLink(std::make_unique<GraphicsLink>(g));

    g.LoadFont("Roboto-Regular", "Roboto-Regular.ttf");
    g.LoadFont("Verdana Normal", "verdana.ttf");
    g.LoadFont("Verdana Bold", "verdanab.ttf");
    // The number after each file name is the count of frames in that image, for example 1 for a
    // still picture, 2 for an on/off switch and 3 for the filter mode button. It must change along
    // with the artwork.
    const IBitmap background = g.LoadBitmap("background.png", 1);
    const IBitmap active = g.LoadBitmap("led_active.png", 2);
    const IBitmap clipProtection = g.LoadBitmap("clip_protection.png", 2);
    const IBitmap unitGain = g.LoadBitmap("auto_gain.png", 2);
    const IBitmap limit = g.LoadBitmap("led_limit.png", 2);
    const IBitmap filterMode = g.LoadBitmap("DA_button.png", 3);
    const IBitmap quality = g.LoadBitmap("selector_filtermode.png", 5);
    const IBitmap channel = g.LoadBitmap("selector_chanmode.png", 5);
    const IBitmap field = g.LoadBitmap("simple_parameter.png", 1);
    const IBitmap slope = g.LoadBitmap("balance_gain.png", 31);
    const IBitmap mix = g.LoadBitmap("mix.png", 21);
    const IBitmap gain = g.LoadBitmap("gain.png", 49);
    const IBitmap clipLed = g.LoadBitmap("led_clip.png", 11);
    const IBitmap resize = g.LoadBitmap("button_resize.png", 2);

    const IParam& scale = *plugin.GetParam(kGuiScale);
    // The bounds are sorted first, so the limits hold even if the parameter declares its range
    // from high to low.
    g.SetScaleLimits(static_cast<float>(std::min(scale.GetMin(), scale.GetMax())),
                     static_cast<float>(std::max(scale.GetMin(), scale.GetMax())));
    const Config& config = plugin.GetConfig();
    g.SetSizeLimits(config.minWidth, config.maxWidth, config.minHeight, config.maxHeight);

    // A value wider than the frequency window ("22000 Hz") is drawn smaller until it fits.
    const IText valueText(kValueTextSize, COLOR_WHITE, "Verdana Normal");
    // Alpha comes first: black at 192 of 255, about 75 % opaque.
    const IColor valueBox(192, 0, 0, 0);

    // These three have no drawn control of their own; the info menu and the corner resizer change
    // them.
    g.AttachControl(new IVParameterControlHiddenKr(kGuiScale));
    g.AttachControl(new IVParameterControlHiddenKr(kToggleTooltips));
    g.AttachControl(new IVParameterControlHiddenKr(kOnlineUpdateCheck));
    g.AttachControl(new IBBitmapControlKr(0, 0, background));

    IBInfoMenuKr::Config menu;
    // The action numbers arrive in OnParamChange as parameter indices. They have to stay above the
    // last host parameter, because only an index for which GetParam finds nothing is treated as a
    // command.
    menu.aboutAction = RambethV2::kActionAbout;
    menu.checkNowAction = RambethV2::kActionUpdateNow;
    menu.dataFolder = plugin.DataPath();
    menu.changelogAddress = ChangelogAddress(BuiltInUpdateServer(), kChangelogSlug);
    menu.tooltipsParam = kToggleTooltips;
    menu.autoCheckParam = kOnlineUpdateCheck;
    menu.resetScaleAction = RambethV2::kActionScaleReset;
    menu.minScaleAction = RambethV2::kActionScaleMin;
    // Actions and texts are paired by position, so a new entry needs one in both lists.
    menu.extraActions = {RambethV2::kActionSaveDefault};
    menu.extraTexts = {"Save to default"};
    // Only raw pointers go into the menu; the plug-in keeps ownership in mExtraParams and must not
    // change that list while an editor is open.
    for (const auto& param : plugin.ExtraParams()) menu.privateParams.push_back(param.get());
    // InitParameters adds a single private parameter, "Fixed GUI Scale". On this action
    // OnParamChange reads its value as an index: choice 3 gives a scale of 1.25, shown as "125%".
    menu.firstPrivateAction = RambethV2::kActionFixedScale;
    g.AttachControl(new IBInfoMenuKr(plugin, 7, 7, g.LoadBitmap("pluginmenu.png", 2), std::move(menu)),
                    RambethV2::kTagInfoMenu)
        ->SetTooltip("Plugin info and options");
    // Bound to no parameter: OnIdle sends 1.0 or 0.0 through the tag when the update state
    // changes. It carries the same action as the menu's check entry.
    g.AttachControl(
        new IBUpdateControlKr(406, 8, g.LoadBitmap("iconupdateavailable.png", 2), RambethV2::kActionUpdateNow),
        RambethV2::kTagUpdateIndicator);

    // The picture is called active but the value is the bypass: 1 means that the equaliser is
    // bypassed.
    g.AttachControl(new IBSwitchControl(26, 129, active, kByPass));
    g.AttachControl(new IBSwitchControl(215, 57, clipProtection, kCProtection));
    g.AttachControl(new IBSwitchControl(151, 57, unitGain, kAutoGain));
    g.AttachControl(new IBSwitchControl(348, 129, limit, kLimitFreq));
    g.AttachControl(new IBSwitchControl(8, 368, filterMode, kDAMode));
    g.AttachControl(new IBPopupMenuKr(15, kSelectorY, kQuality, quality, false));
    g.AttachControl(new IBPopupMenuKr(279, kSelectorY, kChanMode, channel, false));
    g.AttachControl(new IBPopupMenuKr(343, kSelectorY, kChanMonitor, channel, false));
    g.AttachControl(
        new IBParameterControlKr(82, kSelectorY, kCFrequency, field, valueText, kVertical, kGearing, false, true));
    // The knobs carry their scales on the panel; their values show in the host's and the prompt's text.
    const auto knob = [&](int x, int y, int paramIdx, const IBitmap& bitmap)
    {
        g.AttachControl(new IBKnobMultiControlKr(x, y, paramIdx, bitmap, valueText, valueBox, 7, kVertical, kGearing,
                                                 true, false, false, 2, false, false));
    };
    knob(83, 131, kSlope, slope);
    knob(348, 219, kMix, mix);
    knob(20, 219, kGain, gain);
    // OnIdle drives this LED through its tag, and only when the clip value differs from the one
    // last shown.
    g.AttachControl(new IBBitmapControlKr(164, 100, clipLed), RambethV2::kTagClipLed);

    // Every control bound to a parameter is named by it.
    for (int i = 0; i < g.NControls(); ++i)
    {
        IControl* control = g.GetControl(i);
        // Controls without a parameter are skipped, so the info menu keeps the tooltip given to it
        // above; so are those with an empty rectangle, which have no area to point at.
        if (const IParam* param = control->GetParam(); param && !control->GetRECT().Empty())
            control->SetTooltip(param->GetName());
    }

    // The corner lies above everything; it rescales only, and names the new scale to the plug-in.
    g.AttachCornerResizer(new IBCornerResizerControlKr(g.GetBounds(), resize, -1, -1, RambethV2::kActionScaleFromEditor,
                                                       RambethV2::kActionScaleReset),
                          EUIResizerMode::Scale, true);

    // Has to precede the next call, which does nothing before the flag is set. That call gives the
    // new controls their first state: in a filter mode that is neither linear nor minimum phase,
    // quality, unit gain and limit start disabled.
    plugin.SetLayoutComplete();
    plugin.UpdateControlStates();
}
} // namespace

// Opens nothing yet, it only installs the factory. The lambdas keep references to the plug-in and
// the resource table, so both must live as long as the factory can be called.
void AttachTiltEditor(RambethV2& plugin, const ResourceTable& resources)
{
    IEditorDelegate::EditorFactory open = MakeEditorFactory(
        [&plugin, &resources](IEditorDelegate& delegate)
        {
            // The scale is read each time an editor opens, so a change made while none was open
            // counts for the next one.
            return MakeGraphics(delegate, RambethV2::kWidth, RambethV2::kHeight, static_cast<float>(plugin.GuiScale()),
                                resources);
        },
        [&plugin](IGraphics* graphics) { Layout(plugin, *graphics); });
    // An editor that cannot draw stays away: from then on the host is told that there is none.
    plugin.SetEditorFactory(
        [open = std::move(open), &plugin](IEditorDelegate& delegate, void* parent) -> std::unique_ptr<IEditorView>
        {
            std::unique_ptr<IEditorView> view = open(delegate, parent);
            // The empty view is still returned, so the caller sees the failure of this attempt as
            // well.
            if (!view) plugin.SetHasUI(false);
            return view;
        });
}
