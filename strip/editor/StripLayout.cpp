// The channel strip's layout: tables of rows, one control each (twins made in a loop), in the order of creation,
// which is also the drawing order. The panels drawn in the artwork carry every title, label, mark and unit around
// these rectangles.
#include "framework/graphics/EditorFactory.h"
#include "framework/graphics/IGraphics.h"
#include "library/UpdateCheck.h"
#include "library/controls/IBBitmapControlKr.h"
#include "library/controls/IBClickButtonControlKr.h"
#include "library/controls/IBCornerResizerControlKr.h"
#include "library/controls/IBInfoMenuKr.h"
#include "library/controls/IBKnobMultiControlKr.h"
#include "library/controls/IBParameterControlKr.h"
#include "library/controls/IBPopupMenuKr.h"
#include "library/controls/IBPresetMenuKr.h"
#include "library/controls/IBRadioButtonsControl.h"
#include "library/controls/IBSliderControlKr.h"
#include "library/controls/IBSwitchControlKr.h"
#include "library/controls/IBUpdateControlKr.h"
#include "library/controls/IVHiddenControls.h"
#include "library/controls/IVTextControlKr.h"
#include "strip/core/PellanV2.h"
#include "strip/editor/IVPeakLevelControlKr.h"
#include "strip/editor/IVScopeControlKrExt.h"
#include "strip/editor/IVSpectrumControlKr.h"
#include "strip/editor/StripEditor.h"

#include <algorithm>
#include <memory>
#include <string>

using namespace strip;

namespace
{
// Used for each knob, the silence threshold field and the scope's loop length field; the four
// volume faders take kFaderGearing instead.
constexpr double kKnobGearing = 4.0;
constexpr double kFaderGearing = 1.0;
constexpr int kKnobTextLength = 6;
constexpr int kFaderTextLength = 8;
constexpr int kValueBoxMiddle = 1;
constexpr int kPresetNameLength = 18;
// Displays() replaces this in the scope with the plugin's own rate right after attaching it. The
// spectrum control is built with this value and gets no such call there, and the peak display
// takes no rate at all.
constexpr float kDisplayRate = 44100.f; // until the first record or the host's rate says otherwise
constexpr const char* kChangelogSlug = "pel-lan";

// Channels run alpha, red, green, blue: 191 of 255 leaves the box about 75 % opaque over the
// artwork, while the smart-silence box below is fully opaque.
const IColor kValueBox(191, 36, 36, 36);
const IColor kSspValueBox(255, 127, 127, 127);

// The position in this list is the theme's number: entry k becomes element k of
// mThemeBackgroundIdx. Backgrounds() loads exactly kThemes names, so a shorter list would leave
// null names at its end.
const char* const kThemeBackgrounds[StripEditor::kThemes] = {"BG_default.png", "BG_amber.png",     "BG_black.png",
                                                             "BG_red.png",     "BG_purple.png",    "BG_white.png",
                                                             "BG_blue.png",    "BG_turquoise.png", "BG_gold.png"};

// The shapes of control a page row can make.
enum class Kind
{
    // Make() turns each kind into a control class. A new kind needs a case there, and one in
    // IsKnob() too if it shows a knob's value text.
    Switch,
    KnobA, // value text A
    KnobB, // value text B, for small knobs
    Menu,  // the wheel steps the value
    MenuNoWheel,
    Panel, // a bitmap without a parameter
};

// A row of a page: one control per instance at the same place. `param` gives the instance's parameter.
struct PageRow
{
    Kind kind;
    // Rows() combines this with the family and the instance in DynParam() to get the real
    // parameter. The saturation table is the exception: there the value is used directly as the
    // parameter.
    int offset; // into the family's parameters; -1 for a panel
    const char* bitmap;
    // Images in the bitmap strip, passed to LoadBitmap(), which needs the right count to cut the
    // strip: 2 for a switch, 6 for the slope menus with their 6 slopes, 51 or 101 for most knobs.
    int frames;
    int x, y;
    // Rows() prefixes the module's name, so "threshold" on a compressor page becomes "Comp
    // threshold". A shared row's text is taken whole, and nullptr leaves the control without a
    // tooltip.
    const char* tooltip; // after the module's name and a blank, or whole when the row's name is empty
    // The default lets ordinary rows leave this out. With true, instance 0 is used for both pages,
    // so the link buttons on the two pages edit one parameter and cannot disagree.
    bool shared = false; // both instances show the first instance's parameter (the pair link)
};

// The head of every dynamics page: switches and placement.
const PageRow kPageHead[] = {
    {Kind::Switch, kDynOnOff, "button_onoff.png", 2, 279, 260, "off/on"},
    {Kind::Switch, kDynSolo, "button_solo.png", 2, 379, 253, "solo"},
    {Kind::Menu, kDynPlacement, "drop_chmode.png", 5, 419, 265, "stereo placement: stereo/left/right/mid/side"},
};

// Below the head, the side-chain filters.
const PageRow kSideChain[] = {
    {Kind::Panel, -1, "overlay_SC.png", 1, 268, 305, nullptr},
    {Kind::Switch, kDynScMode, "button_SC_INT_EXT.png", 2, 444, 316, "SC mode: internal/external"},
    {Kind::Switch, kDynScMonitor, "button_SC_mon.png", 2, 444, 340, "SC monitor off/on"},
    {Kind::Switch, kDynScLcOn, "button_SC_LC.png", 2, 322, 307, "LC off/on"},
    {Kind::MenuNoWheel, kDynScLcSlope, "drop_slopes.png", 6, 283, 336, "LC slope 6/12/16/24/36/48dB"},
    {Kind::KnobB, kDynScLcFreq, "knob_small_black.png", 101, 311, 319, "LC frequency"},
    {Kind::Switch, kDynScHcOn, "button_SC_HC.png", 2, 377, 307, "HC off/on"},
    {Kind::MenuNoWheel, kDynScHcSlope, "drop_slopes.png", 6, 415, 336, "HC slope 6/12/16/24/36/48dB"},
    {Kind::KnobB, kDynScHcFreq, "knob_small_black.png", 101, 365, 319, "HC frequency"},
    {Kind::Switch, kDynScLcHcLink, "button_link.png", 2, 350, 306, "link LC/HC"},
};

// Below the head of the pages without a side chain.
const PageRow kNoSideChain[] = {
    {Kind::Panel, -1, "overlay_SC1.png", 1, 268, 305, nullptr},
};

// The panel row has to stay first. Rows() attaches in table order and later controls are drawn on
// top, so a panel placed further down would cover the knobs listed before it.
const PageRow kCompBody[] = {
    {Kind::Panel, -1, "overlay_compressor.png", 1, 268, 369, nullptr},
    {Kind::Switch, kDynLink, "button_link.png", 2, 280, 283, "Comp1/comp2 link", true},
    {Kind::Switch, kCompAutoRelease, "button_autorelease.png", 2, 466, 560, "autorelease off/on"},
    {Kind::MenuNoWheel, kCompType, "drop_comp_type.png", 4, 422, 394, "type: VCA/FET/OPTO/FET 1"},
    {Kind::KnobA, kCompThreshold, "knob_large_grey.png", 51, 294, 420, "threshold"},
    {Kind::KnobA, kCompAttack, "knob_med_black.png", 51, 310, 546, "attack"},
    {Kind::KnobA, kCompRelease, "knob_med_black.png", 51, 402, 546, "release"},
    {Kind::KnobA, kCompRatio, "knob_med_red.png", 51, 419, 445, "ratio"},
    {Kind::KnobA, kCompMakeUpGain, "knob_med_blue.png", 51, 402, 648, "makeup gain"},
    {Kind::KnobA, kCompMix, "knob_med_blue.png", 51, 310, 648, "mix"},
};

// Same build as the compressor's table: the panel first, then the link switch shared by both
// gates, then the controls that lie on the panel.
const PageRow kGateBody[] = {
    {Kind::Panel, -1, "overlay_gate_exp.png", 1, 268, 369, nullptr},
    {Kind::Switch, kDynLink, "button_link.png", 2, 280, 283, "Gate1/gate2 link", true},
    {Kind::KnobA, kGateThreshold, "knob_large_grey.png", 51, 349, 410, "threshold "},
    {Kind::KnobA, kGateAttack, "knob_med_black.png", 51, 310, 536, "attack"},
    {Kind::KnobA, kGateHold, "knob_med_black.png", 51, 402, 536, "hold"},
    {Kind::KnobA, kGateRelease, "knob_med_black.png", 51, 310, 638, "release"},
    {Kind::Switch, kGateRangeMode, "button_switch.png", 2, 298, 424, "range mode: gate/expander"},
    {Kind::KnobA, kGateRange, "knob_med_red.png", 51, 402, 638, "range"},
};

// No panel row here, unlike the other module bodies: this page has two alternative panels, which
// Modules() attaches itself before it runs these rows, so that the controls still end up on top.
const PageRow kDeesBody[] = {
    {Kind::Switch, kDynLink, "button_link.png", 2, 280, 283, "Dees1/dees2 link", true},
    {Kind::MenuNoWheel, kDeesType, "drop_deesser_eq_type.png", 3, 418, 383, "filter type: lowshelf/bell/highshelf"},
    {Kind::Switch, kDeesWideBand, "button_switch.png", 2, 417, 421, "filter mode: narrow/wide band"},
    {Kind::KnobA, kDeesFrequency, "knob_small_black.png", 101, 428, 485, "filter frequency"},
    {Kind::KnobA, kDeesQ, "knob_small_black.png", 101, 428, 572, "filter Q"},
    {Kind::KnobA, kDeesThreshold, "knob_small_red.png", 101, 296, 398, "threshold"},
    {Kind::KnobA, kDeesRatio, "knob_small_black.png", 101, 296, 659, "comp ratio: >1:compressor / <1:expander"},
    {Kind::KnobA, kDeesAttack, "knob_small_black.png", 101, 296, 485, "comp attack"},
    {Kind::KnobA, kDeesRelease, "knob_small_black.png", 101, 296, 572, "comp release"},
    {Kind::KnobA, kDeesRange, "knob_small_black.png", 101, 428, 659, "comp max. GR"},
    {Kind::KnobB, kDeesGain, "knob_small_white.png", 101, 362, 525, "filter gain"},
    {Kind::KnobB, kDeesOutput, "knob_small_white.png", 101, 362, 612, "output gain"},
    {Kind::MenuNoWheel, kDeesListen, "drop_deesser_listenmode.png", 3, 367, 693, "listen: off/delta/band"},
};

// The limiter has no side-chain filters, so its page gets kNoSideChain from Head() before these
// rows.
const PageRow kLimitBody[] = {
    {Kind::Panel, -1, "overlay_limiter.png", 1, 268, 369, nullptr},
    {Kind::Switch, kDynLink, "button_link.png", 2, 280, 283, "Limiter1/limiter2 link", true},
    {Kind::KnobA, kLimitGain, "knob_large_grey.png", 51, 349, 410, "input gain"},
    {Kind::KnobA, kLimitRelease, "knob_med_blue.png", 51, 310, 536, "release"},
    {Kind::Switch, kLimitAutoRelease, "button_autorelease.png", 2, 295, 434, "auto release off/on"},
    {Kind::KnobA, kLimitCeiling, "knob_med_red.png", 51, 402, 536, "ceiling"},
};

// The saturation page, one instance: offsets are its parameters themselves.
const PageRow kSaturationRows[] = {
    {Kind::Switch, kSat_offon, "button_onoff.png", 2, 279, 260, "off/on"},
    {Kind::Switch, kSat_Solo, "button_solo.png", 2, 379, 253, "solo"},
    {Kind::Menu, kSat_ProcMode, "drop_chmode.png", 5, 419, 265, "stereo placement: stereo/left/right/mid/side"},
    {Kind::Panel, -1, "overlay_SC1.png", 1, 268, 305, nullptr},
    {Kind::Panel, -1, "overlay_saturation.png", 1, 268, 369, nullptr},
    {Kind::MenuNoWheel, kSat_mode, "drop_sat_tube.png", 4, 358, 381, "mode: clear/warm/crisp"},
    {Kind::KnobA, kSat_stages, "knob_sat_stage.png", 5, 310, 433, "stages 1 to 5"},
    {Kind::KnobA, kSat_driveodd, "knob_med_blue.png", 51, 310, 536, "drive odd harmonics"},
    {Kind::KnobA, kSat_driveeven, "knob_med_red.png", 51, 402, 536, "drive even harmonics"},
    {Kind::KnobA, kSat_fluctuation, "knob_med_black.png", 51, 402, 433, "fluctuation"},
    {Kind::KnobA, kSat_mix, "knob_small_white1.png", 101, 368, 500, "mix"},
};

// An equaliser row: EQ1's and EQ2's parameters lie kEqStride apart.
struct EqRow
{
    Kind kind;
    // Relative to one equaliser; EqPair() passes it to EqParam() with 0 and then 1 to reach EQ1's
    // and EQ2's parameter.
    int offset;
    const char* bitmap;
    int frames;
    int x, y;
    // Used unchanged on both equaliser pages, so the text should not name one of the two
    // equalisers.
    const char* tooltip;
};
// The head of both equaliser pages, before the bands.
const EqRow kEqHead[] = {
    {Kind::Switch, kEqSolo, "button_solo.png", 2, 104, 49, "Filter solo"},
    {Kind::Menu, kEqPlacement, "drop_chmode.png", 5, 180, 56, "Filter stereo placement: stereo/left/right/mid/side"},
};

// A band's column of controls: the same x for every band, y below the band's top; a shelving band adds its type
// switch.
struct EqBandRow
{
    // Gives access to the band's parameter offsets (on, type, freq, gain, q, solo), which are kept
    // in the layout entry and not in this row.
    int band; // into kEqBandLayout
    const char* name;
    // The on/off button has a y of its own because it does not follow the band's top exactly: for
    // LF it lies at 519 while the band begins at 520.
    int onY, top;
    const char* typeBitmap; // nullptr: a bell only
    // Read only when typeBitmap is set; the 0 of the bell bands places nothing.
    int typeY;
};
// These must agree with the order of entries in kEqBandLayout, because Equalisers() uses them as
// its index. They run from high to low, whereas the rows below start with the two shelving bands;
// the order of creation and the index are independent.
constexpr int kHf = 0, kHmf = 1, kMf = 2, kLmf = 3, kLf = 4;
// The bands in the order of creation.
const EqBandRow kEqBandRows[] = {
    {kHf, "HF", 100, 100, "button_HF.png", 101}, {kLf, "LF", 519, 520, "button_LF.png", 521},
    {kHmf, "HMF", 205, 205, nullptr, 0},         {kMf, "MF", 310, 310, nullptr, 0},
    {kLmf, "LMF", 415, 415, nullptr, 0},
};
constexpr int kBandOnX = 240, kBandTypeX = 74, kBandFreqX = 23, kBandGainX = 101, kBandQX = 192, kBandSoloX = 10;
// Added to a band's top. HMF with top 205 gets its frequency and Q knobs at y 229, its gain knob
// at 216 and its monitor button at 219.
constexpr int kBandKnobDy = 24, kBandGainDy = 11, kBandSoloDy = 14;

// The cut filters, after the bands.
const EqRow kEqCuts[] = {
    {Kind::Switch, kEqHpOn, "button_onoff.png", 2, 13, 697, "LC off/on"},
    {Kind::KnobA, kEqHpFreq, "knob_med_blue.png", 51, 55, 652, "LC frequency"},
    {Kind::MenuNoWheel, kEqHpSlope, "drop_slopes.png", 6, 15, 628, "LC slope 6/12/16/24/36/48dB"},
    {Kind::Switch, kEqLpOn, "button_onoff.png", 2, 240, 697, "HC off/on"},
    {Kind::KnobA, kEqLpFreq, "knob_med_blue.png", 51, 159, 652, "HC frequency"},
    {Kind::MenuNoWheel, kEqLpSlope, "drop_slopes.png", 6, 233, 628, "HC slope 6/12/16/24/36/48dB"},
};

// A row of a display page or its configuration strip.
struct DisplayRow
{
    Kind kind;
    // A complete parameter index, not an offset: these pages exist once, so no instance has to be
    // worked in. Make() does not read it for a panel.
    int param; // -1: a panel
    const char* bitmap;
    int frames;
    int x, y;
    const char* tooltip;
};

// The group StripEditor::kScopeConfig has the same name. Inside the builder the plain name is this
// table and the qualified name is the group; the spectrum and peak tables follow the same pattern.
const DisplayRow kScopeConfig[] = {
    {Kind::Panel, -1, "overlay_SCOPEConfig.png", 1, 276, 181, nullptr},
    {Kind::Switch, kScopePause, "scope_button_pause.png", 2, 610, 189, "Pause oscilloscope"},
    {Kind::Switch, kScopeShowIn, "scope_button_inputdispin.png", 2, 354, 189, "Show input signal"},
    {Kind::Switch, kScopeShowSc, "scope_button_inputdispsc.png", 2, 382, 189, "Show side-chain signal"},
    {Kind::Switch, kScopeShowOut, "scope_button_inputdispout.png", 2, 410, 189, "Show output signal"},
    {Kind::Menu, kScopeSignalMode, "scope_menu_signalmode.png", 5, 354, 209,
     "Select signal type (stereo/left/right/mid/side)"},
};

// The three configuration strips occupy the same pixels, from 276, 181, and reuse several button
// positions. Only their groups tell them apart, so a row attached with the wrong group would
// appear on top of another display's strip.
const DisplayRow kSpectrumConfig[] = {
    {Kind::Panel, -1, "overlay_SPECConfig.png", 1, 276, 181, nullptr},
    {Kind::Switch, kSpectrumShowIn, "scope_button_inputdispin.png", 2, 354, 189, "Show input spectrum"},
    {Kind::Switch, kSpectrumShowSc, "scope_button_inputdispsc.png", 2, 382, 189, "Show side-chain spectrum"},
    {Kind::Switch, kSpectrumShowOut, "scope_button_inputdispout.png", 2, 410, 189, "Show output spectrum"},
    {Kind::Menu, kSpectrumSignalMode, "scope_menu_signalmode.png", 5, 354, 209,
     "Select signal type (stereo/left/right/mid/side)"},
    {Kind::Menu, kSpectrumTilt, "scope_menu_tilt.png", 5, 497, 189, "Spectrum tilt"},
    {Kind::Menu, kSpectrumSpeed, "scope_menu_speed.png", 3, 497, 209, "Analyzer speed"},
    {Kind::Switch, kSpectrumShowRtMax, "spec_button_max.png", 2, 630, 189, "Show realtime Max"},
    {Kind::Switch, kSpectrumShowBars, "spec_button_bar.png", 2, 658, 189, "Show spectrum as bars"},
    {Kind::Switch, kSpectrumPause, "scope_button_pause.png", 2, 610, 189, "Pause spectrum analyzer"},
    {Kind::Switch, kSpectrumShowEq, "spec_button_dispeq.png", 2, 686, 189, "Show EQ response curve"},
};

// There is no side-chain button here, so the output button takes the place at x 382 that the other
// two strips give to the side chain.
const DisplayRow kPeakConfig[] = {
    {Kind::Panel, -1, "overlay_PDConfig.png", 1, 276, 181, nullptr},
    {Kind::Switch, kPeakShowIn, "scope_button_inputdispin.png", 2, 354, 189, "Show input"},
    {Kind::Switch, kPeakShowOut, "scope_button_inputdispout.png", 2, 382, 189, "Show output"},
    {Kind::Menu, kPeakSignalMode, "scope_menu_signalmode.png", 5, 354, 209,
     "Select signal type (stereo/left/right/mid/side)"},
    {Kind::Menu, kPeakSpeed, "pdspeed.png", 5, 497, 209, "Display speed"},
    {Kind::Menu, kPeakMeterScale, "pdmeterscale.png", 5, 497, 189, "Peak display meter scale"},
    {Kind::Switch, kPeakPause, "scope_button_pause.png", 2, 610, 189, "Pause peak display"},
};

// The five calibration knobs lie on one spot, in this order.
const int kReferenceKnobs[] = {kVuReference, kEbuSlReference, kEbuMlReference, kRmsReference, kPeakReference};
// Paired by position with kReferenceKnobs; VuPage() walks both with one index, so a knob added or
// moved there needs the same change here.
const char* const kReferenceTips[] = {"VU calibration", "EBU SL calibration", "EBU ML calibration", "RMS calibration",
                                      "PEAK calibration"};
// Menu-only parameters: a control of their own that draws nothing.
const int kHiddenParams[] = {
    kGuiScale,      kToggleTooltips, kOnlineUpdateCheck,     kEQ_Tolerances,       kHideKnobOverlayText,
    kForceMonoMode, kClipPosition,   kQvrnLiteStartPosition, kQvrnLiteEndPosition, kAnalogueNoiseLevelMode,
    kQvrnLiteGain};
} // namespace

// Creates the controls section by section; each table row becomes a control, stored where the row says.
class StripLayoutBuilder
{
public:
    // Borrows all three objects and owns none. Layout() uses the builder up within its own scope,
    // so nothing that outlives Layout() may keep a pointer to the builder.
    StripLayoutBuilder(StripEditor& editor, PellanV2& plugin, IGraphics& graphics) : e(editor), p(plugin), g(graphics)
    {
    }

    // Order is part of the result here: it decides what covers what, and which control lies on top
    // and takes the mouse. Moving a section also shifts the stored indices, which is harmless only
    // because each is taken from Add() and not written as a number.
    void Build()
    {
        // First because the backgrounds start at 0, 0 and would cover whatever had been attached
        // before them.
        Backgrounds();
        Header();
        InputOutput();
        VuPage();
        Displays();
        Routing();
        Equalisers();
        Modules();
    }

    // The corner lies above everything and is no control of the tables.
    void Corner()
    {
        // The parameter's range may run in either direction, and the limits are wanted with the
        // smaller first: a range from 2 down to 0.5 would give 0.5 and 2.
        const IParam& scale = *p.GetParam(kGuiScale);
        g.SetScaleLimits(static_cast<float>(std::min(scale.GetMin(), scale.GetMax())),
                         static_cast<float>(std::max(scale.GetMin(), scale.GetMax())));
        // Goes in through its own attach call and not through Add(), so it has no stored index and
        // belongs to no page group.
        g.AttachCornerResizer(new IBCornerResizerControlKr(g.GetBounds(), g.LoadBitmap("button_resize.png", 2), -1, -1,
                                                           PellanV2::kActionScaleFromEditor,
                                                           PellanV2::kActionScaleReset),
                              EUIResizerMode::Scale, true);
    }

private:
    // Attaches, sets the tooltip and appends to the groups; returns the index.
    int Add(IControl* control, const char* tooltip = nullptr, std::initializer_list<StripEditor::Group> groups = {},
            int tag = kNoTag)
    {
        // Ownership passes to the graphics here, so callers hand over a freshly made control and
        // must not delete it. The raw pointer stays usable afterwards because the graphics keep
        // the control alive.
        g.AttachControl(std::unique_ptr<IControl>(control), tag);
        // A new control is appended at the end, so the last position is its index. The editor's
        // tables hold such indices instead of pointers; removing or inserting a control later
        // would make them point at the wrong ones.
        const int index = g.NControls() - 1;
        if (tooltip) control->SetTooltip(tooltip);
        // The group's enumerator is the position in mGroups. A control may join several groups: a
        // VU calibration knob is in kVuPage for its page and in kKnobOverlay as a knob. With no
        // group given, it belongs to no page.
        for (StripEditor::Group group : groups) e.mGroups[static_cast<size_t>(group)].push_back(index);
        return index;
    }

    IBitmap Bitmap(const char* name, int frames) { return g.LoadBitmap(name, frames); }

    // Creates the control but does not attach it; the result has to go to Add(), which gives it an
    // owner. For a panel, param is ignored, which is why the tables can carry -1.
    IControl* Make(Kind kind, int param, const IBitmap& bitmap, int x, int y)
    {
        switch (kind)
        {
        case Kind::Switch:
            return new IBSwitchControlKr(x, y, param, bitmap);
        case Kind::KnobA:
        case Kind::KnobB:
            // The two knob kinds differ only in the value text, 13 points for A and 12 for B.
            return Knob(x, y, param, bitmap, kind == Kind::KnobA ? mKnobTextA : mKnobTextB);
        case Kind::Menu:
        case Kind::MenuNoWheel:
            // Both menu kinds make the same class; the last argument is the wheel switch, true for
            // Kind::Menu alone.
            return new IBPopupMenuKr(x, y, param, bitmap, kind == Kind::Menu);
        case Kind::Panel:
            break;
        }
        return new IBBitmapControlKr(x, y, bitmap);
    }

    // Holds the settings that ordinary knobs have in common, so that knobs from tables and those
    // placed by hand behave alike. It does not register the knob in kKnobOverlay; each caller has
    // to do that.
    static IControl* Knob(int x, int y, int param, const IBitmap& bitmap, const IText& text)
    {
        return new IBKnobMultiControlKr(x, y, param, bitmap, text, kValueBox, kKnobTextLength, kVertical, kKnobGearing,
                                        false, true, false, kValueBoxMiddle, false, true);
    }
    // Tells the table loops which controls must also join kKnobOverlay, in addition to the group
    // of their page.
    static bool IsKnob(Kind kind) { return kind == Kind::KnobA || kind == Kind::KnobB; }

    void Backgrounds()
    {
        // These eleven come first and take indices 0 to 10, since Layout() starts only with empty
        // graphics. The plain background is then 11 and the nine themes are 12 to 20.
        for (int param : kHiddenParams) Add(new IVParameterControlHiddenKr(param));
        // Lies beneath the theme pictures. Its index is not kept, so the editor's theme list
        // covers only the nine attached after it.
        Add(new IBBitmapControlKr(0, 0, Bitmap("BG_default.png", 1)));
        IBitmap themes[StripEditor::kThemes];
        for (int k = 0; k < StripEditor::kThemes; ++k) themes[k] = Bitmap(kThemeBackgrounds[k], 1);
        for (int k = 0; k < StripEditor::kThemes; ++k)
            e.mThemeBackgroundIdx[static_cast<size_t>(k)] = Add(new IBBitmapControlKr(0, 0, themes[k]));
    }

    void Header()
    {
        // The name's area lies inside the menu's area and ends 18 units before its right edge (481
        // against 499).
        const IRECT menuArea(320, 5, 499, 28), nameArea(325, 5, 481, 28);
        const IBPresetMenuKr::Button previous{504, 5, Bitmap("button_previous.png", 2)};
        const IBPresetMenuKr::Button next{530, 5, Bitmap("button_next.png", 2)};
        // The preset control is a single control with several active parts. The graphics deliver
        // the mouse only inside a control's rectangle, so it has to enclose the menu, the name and
        // both arrow buttons. The positions 504 and 530 repeat those of the two buttons above and
        // must change with them.
        const IRECT bar =
            menuArea.Union(nameArea)
                .Union(IRECT::MakeXYWH(504, 5, previous.bitmap.FrameWidth(), previous.bitmap.FrameHeight()))
                .Union(IRECT::MakeXYWH(530, 5, next.bitmap.FrameWidth(), next.bitmap.FrameHeight()));
        IBPresetMenuKr::Actions actions;
        actions.load = PellanV2::kActionLoadPreset;
        actions.save = PellanV2::kActionSavePreset;
        actions.saveDefault = PellanV2::kActionSaveDefault;
        actions.rescan = PellanV2::kActionRescanPresets;
        actions.afterLoad = PellanV2::kActionClearUndo;
        // The menu gets the fixed tag 3 and the info menu below gets 1. Tags identify a control
        // independently of its index, so they must stay distinct from each other and from those of
        // the displays.
        e.mPresetMenuIdx =
            Add(new IBPresetMenuKr(p, bar, menuArea, nameArea, mPresetText, previous, next, actions, p.Presets(),
                                   p.Paths().DataPath(), "qxs", "qxs", kPresetNameLength, true, false),
                "Preset menu", {}, 3);

        IBInfoMenuKr::Config menu;
        menu.aboutAction = PellanV2::kActionInfoBox;
        menu.checkNowAction = PellanV2::kActionUpdateCheck;
        menu.dataFolder = p.Paths().DataPath();
        menu.changelogAddress = ChangelogAddress(BuiltInUpdateServer(), kChangelogSlug);
        menu.tooltipsParam = kToggleTooltips;
        menu.autoCheckParam = kOnlineUpdateCheck;
        menu.resetScaleAction = PellanV2::kActionScaleReset;
        menu.minScaleAction = PellanV2::kActionScaleMinimum;
        menu.params = {kHideKnobOverlayText, kEQ_Tolerances,         kAnalogueNoiseLevelMode, kForceMonoMode,
                       kClipPosition,        kQvrnLiteStartPosition, kQvrnLiteEndPosition};
        // Matched by position with extraTexts: three actions, three captions. An entry added to
        // one list needs its partner at the same place in the other.
        menu.extraActions = {PellanV2::kActionCopyEq1ToEq2, PellanV2::kActionCopyEq2ToEq1,
                             PellanV2::kActionSmartSilenceAll};
        menu.extraTexts = {"Copy EQ1 settings to EQ2", "Copy EQ2 settings to EQ1",
                           "Set smart silence processing globally"};
        // The menu receives the address of a parameter that belongs to the plugin, so the plugin
        // has to outlive the menu.
        menu.privateParams = {&p.FixedGuiScale()};
        menu.firstPrivateAction = PellanV2::kActionFixedGuiScale;
        // The configuration is moved into the control; menu must not be read after this line.
        Add(new IBInfoMenuKr(p, 7, 5, Bitmap("pluginmenu.png", 2), std::move(menu)), "Plugin info and options", {}, 1);
        e.mUpdateIndicatorIdx =
            Add(new IBUpdateControlKr(818, 7, Bitmap("iconupdateavailable.png", 2), PellanV2::kActionUpdateCheck));
        Add(new IBPopupMenuKr(215, 4, kTheme, Bitmap("button_themes.png", 2), true, nullptr, false, true),
            "Change theme");

        // Two buttons serve three values, off, 2x and 4x, so off has no button of its own. This is
        // also the one radio row built with true as its last argument; the others have a button
        // for each value.
        const IBitmap os2 = Bitmap("button_2xOS.png", 2), os4 = Bitmap("button_2xOS1.png", 2);
        const std::array<RadioButton, 2> osButtons{RadioButton{Frame(596, 257, os2), os2},
                                                   RadioButton{Frame(596, 289, os4), os4}};
        Add(new IBRadioButtonsControl2(osButtons[0].rect.Union(osButtons[1].rect), kOversampling, osButtons, true),
            "Oversampling off/2x/4x");
        Add(new IBSwitchControlKr(667, 277, kByPass, Bitmap("button_bypass.png", 2)), "Bypass off/on");
        constexpr const char* kQvrnTip = "QV-RN Lite perceptual loudness matching: off/fast/slow";
        Add(new IBBitmapControlKr(744, 39, Bitmap("overlay_qvrn.png", 1)), kQvrnTip);
        const IBitmap lamp = Bitmap("button_routeoffon.png", 2);
        std::array<RadioButton, 3> qvrn;
        // The lamps stand 24 apart, at x 751, 775 and 799. As they form one straight row, the
        // union of the first and last rectangles below also takes in the middle one.
        for (int k = 0; k < 3; ++k) qvrn[static_cast<size_t>(k)] = {Frame(751 + 24 * k, 75, lamp), lamp};
        Add(new IBRadioButtonsControl3(qvrn[0].rect.Union(qvrn[2].rect), kQvrnLiteMode, qvrn, false), kQvrnTip);
        e.mQvrnFreezeButtonIdx =
            Add(new IBClickButtonControlKr(698, 334, PellanV2::kActionFreezeMatch, Bitmap("gainmatch.png", 2), true),
                "Freeze QV-RN Lite gain and set QV-RN to off");
        e.mQvrnFreezeLedIdx = Add(new IBBitmapControlKr(717, 334, Bitmap("led_qvrngainactive.png", 2)),
                                  "The yellow LED is active if QV-RN Lite freeze gain active");
        e.mUndoButtonIdx =
            Add(new IBClickButtonControlKr(257, 4, PellanV2::kActionUndo, Bitmap("button_undo.png", 2), false),
                "Undo. Shift click to reset.");
        e.mRedoButtonIdx =
            Add(new IBClickButtonControlKr(289, 4, PellanV2::kActionRedo, Bitmap("button_redo.png", 2), false),
                "Redo. Shift click to reset.");
        // The lamp is only a picture. The menu attached next covers the same 20 by 32 area and
        // takes the clicks, so the two have to keep this order and position.
        e.mSspStatusIdx = Add(new IBBitmapControlKr(697, 183, Bitmap("ssp.png", 2)));
        Add(new IVPopupMenuKr(IRECT::MakeXYWH(697, 183, 20, 32), kSmartSilence, mDefaultText, false, false),
            "Smart silence processing status\nClick for options");
        // Starts at y 215, exactly where the lamp's area ends (183 + 32). It is built here and not
        // by Knob() because it uses its own text, its own box colour and a different flag.
        e.mSspThresholdIdx = Add(new IBKnobMultiControlKr(
            697, 215, kSspCustomThreshold, Bitmap("sspth.png", 6), mDefaultText, kSspValueBox, kKnobTextLength,
            kVertical, kKnobGearing, false, true, true, kValueBoxMiddle, false, true));
        // Lies over the threshold field and, attached later, takes its clicks while visible. Both
        // indices are stored so that the editor can reach the field and the click area separately.
        e.mSspThresholdClickIdx =
            Add(new IVClickControlHiddenKr(IRECT::MakeXYWH(697, 215, 20, 16), PellanV2::kActionThresholdFromInput),
                "Smart silence processing custom threshold\nClick to set");
    }

    // Sizes the rectangle from one frame, not from the whole strip, so a radio button's active
    // area follows its artwork when the bitmap changes.
    static IRECT Frame(int x, int y, const IBitmap& bitmap)
    {
        return IRECT::MakeXYWH(static_cast<float>(x), static_cast<float>(y), static_cast<float>(bitmap.FrameWidth()),
                               static_cast<float>(bitmap.FrameHeight()));
    }

    void InputOutput()
    {
        const IBitmap track = Bitmap("fadertrack.png", 1), handle = Bitmap("fader.png", 1);
        // Needed only by the loop below, which builds four sliders that differ in nothing but
        // parameter, x and tooltip.
        struct FaderRow
        {
            int param, x;
            const char* tooltip;
        };
        // The braced list lives until the loop ends, so the reference to each row stays valid. The
        // faders stand 50 apart from x 512. They join kFaderOverlay, a group separate from that of
        // the knobs.
        for (const FaderRow& f :
             {FaderRow{kInVolumeL, 512, "Input volume left"}, FaderRow{kInVolumeR, 562, "Input volume right"},
              FaderRow{kOutVolumeL, 612, "Ouput volume left"}, FaderRow{kOutVolumeR, 662, "Ouput volume right"}})
            Add(new IBSliderControlKr(static_cast<float>(f.x), 366.f, f.param, handle, track, mKnobTextA, kValueBox,
                                      kFaderTextLength, kVertical, kFaderGearing, true, true, kValueBoxMiddle, true,
                                      kValueBoxMiddle, true, false, true, false, -60.0, 0.0),
                f.tooltip, {StripEditor::kFaderOverlay});
        const IBitmap link = Bitmap("button_link.png", 2);
        // The link buttons sit between neighbouring faders: 557 between the two inputs, 607
        // between input and output, 657 between the two outputs. Moving a fader means moving these
        // as well.
        Add(new IBSwitchControlKr(557, 364, kLinkInVolume, link), "Link input left/right");
        Add(new IBSwitchControlKr(657, 364, kLinkOutVolume, link), "Link output left/right");
        Add(new IBSwitchControlKr(607, 364, kLinkInOutVolume, link), "Link output to input");
        const IBitmap phase = Bitmap("button_pol.png", 2);
        Add(new IBSwitchControlKr(513, 335, kPhase0Invert, phase), "Input left phase invert off/on");
        Add(new IBSwitchControlKr(594, 335, kPhase1Invert, phase), "Input right phase invert off/on");
        Add(new IBSwitchControlKr(534, 204, kMonitorMode1, Bitmap("button_mon_stereomono.png", 2)),
            "Monitor inplace/center");
        const IBitmap monitor = Bitmap("button_mon_mode.png", 2);
        std::array<RadioButton, 5> modes;
        // The buttons run in the order of the parameter's values, stereo, left, right, mid, side,
        // at x 575, 598, 621, 644 and 667.
        for (int k = 0; k < 5; ++k) modes[static_cast<size_t>(k)] = {Frame(575 + 23 * k, 182, monitor), monitor};
        Add(new IBRadioButtonsControl5(modes[0].rect.Union(modes[4].rect), kMonitorMode0, modes, false),
            "Monitor mode: stereo/left/right/mid/side");
        Add(new IBSwitchControlKr(507, 245, kClipOnOff, Bitmap("button_onoff.png", 2)), "Clip off/on");
        // Placed by hand, so it has to name kKnobOverlay itself; the table loops do this for their
        // knobs through IsKnob().
        Add(Knob(512, 271, kClipCeiling, Bitmap("knob_small_white.png", 101), mKnobTextB), "Clip ceiling",
            {StripEditor::kKnobOverlay});
        e.mClipLedIdx = Add(new IBBitmapControlKr(558, 282, Bitmap("lamp_clip.png", 2)), "Clip LED");
        Add(new IBPopupMenuKr(581, 4, kDisplayConfiguration, Bitmap("setup_button.png", 4), false),
            "VU meter/oscilloscope/spectrum analyzer/peak level display\nClick to change");
    }

    void VuPage()
    {
        Add(new IBBitmapControlKr(352, 184, Bitmap("overlay_VU.png", 1)), nullptr, {StripEditor::kVuPage});
        const IBitmap mode = Bitmap("button_meter.png", 2);
        std::array<RadioButton, 4> modes;
        // Four buttons, 31 apart, at x 358, 389, 420 and 451, one for each meter display mode.
        for (int k = 0; k < 4; ++k) modes[static_cast<size_t>(k)] = {Frame(358 + 31 * k, 182, mode), mode};
        Add(new IBRadioButtonsControl4(modes[0].rect.Union(modes[3].rect), kMeterDisplayMode, modes, false),
            "Meter display mode IN/GR/OUT/INOUT", {StripEditor::kVuPage});
        const IBitmap mini = Bitmap("knob_mini_black.png", 101);
        // All five calibration knobs share the place 487, 199. With all of them visible, the last
        // one attached, PEAK, would cover the rest and take the mouse, so which one is shown has
        // to be decided elsewhere.
        for (size_t k = 0; k < std::size(kReferenceKnobs); ++k)
            Add(Knob(487, 199, kReferenceKnobs[k], mini, mKnobTextB), kReferenceTips[k],
                {StripEditor::kVuPage, StripEditor::kKnobOverlay});

        const IBitmap base = Bitmap("VUbase.png", 1), off = Bitmap("VU_off.png", 1);
        const IBitmap second = Bitmap("VUneedle1.png", 51), needle = Bitmap("VUneedle.png", 51);
        const IBitmap lamp = Bitmap("lamp_vu.png", 2), glass = Bitmap("VUglass.png", 1);
        // Left edges of the two meters. A face is 199 wide, so the first ends at 489 and 19 units
        // remain before the second at 508. The other positions in the loop are relative to these.
        constexpr int kMeterX[2] = {290, 508};
        // Each meter is built as a stack of layers: face, texts, lamp, needles, glass, and finally
        // the areas that take clicks. Putting the glass earlier would draw the needles over it.
        for (size_t m = 0; m < 2; ++m)
        {
            const float x0 = static_cast<float>(kMeterX[m]);
            const int x = kMeterX[m];
            StripEditor::VuMeterControlIndices& vu = e.mVuMeterIdx[m];
            // An initializer list whose elements live as long as this variable, that is, for the
            // whole pass of the loop, so it can be handed to each Add() call.
            const auto page = {StripEditor::kVuPage};
            vu.base = Add(new IBBitmapControlKr(x, 53, base), nullptr, page);
            vu.off = Add(new IBBitmapControlKr(x, 53, off), nullptr, page);
            // The text given here is only the starting value. The index is kept in the meter's
            // record so the readout can be changed later; on the first meter this box spans x 308
            // to 344.
            vu.leftText =
                Add(new IVTextControlKr(IRECT(x0 + 18, 140, x0 + 54, 152), mVuReadout, "-144.0", true), nullptr, page);
            vu.middleText =
                Add(new IVTextControlKr(IRECT(x0 + 86, 142, x0 + 118, 154), mVuSmall, "-18.0", true), nullptr, page);
            // The mode menu is made twice on the same rectangle. This one lies under the needles
            // and the glass and has no tooltip; the reset area attached further down covers it, so
            // it cannot receive the clicks.
            Add(new IVPopupMenuKr(IRECT(x0 + 81, 128, x0 + 121, 144), kMeterMode, mVuMode, false, true), nullptr, page);
            vu.rightText = Add(new IVTextControlKr(IRECT(x0 + 138, 140, x0 + 174, 152), mVuReadout, "-144.0", true),
                               nullptr, page);
            vu.lamp = Add(new IBBitmapControlKr(x + 166, 71, lamp), nullptr, page);
            // Attached before the main needle so that the main needle is drawn over it where they
            // cross. Both bitmaps cover the face from its top left corner and show a position by
            // their frame, 51 in all.
            vu.secondNeedle = Add(new IBBitmapControlKr(x, 53, second), nullptr, page);
            vu.needle = Add(new IBBitmapControlKr(x, 53, needle), nullptr, page);
            Add(new IBBitmapControlKr(x, 53, glass), nullptr, page);
            // Covers the entire face, y 53 to 183, so a click anywhere on the meter resets it,
            // except where a control attached later lies on top.
            Add(new IVClickControlHiddenKr(IRECT::MakeXYWH(x0, 53, 199, 130), PellanV2::kActionMeterReset), nullptr,
                page);
            // The second copy of the mode menu, attached after the reset area so that clicks on
            // the mode text open the menu and do not reset the meter. It also carries the tooltip.
            Add(new IVPopupMenuKr(IRECT(x0 + 81, 128, x0 + 121, 144), kMeterMode, mVuMode, false, false),
                "Meter mode PEAK/RMS/EBU ML/EBU SL/VU", page);
        }
        // The one control of this section without a group, so the display page does not govern it.
        Add(new IBSwitchControlKr(292, 193, kAnalog_offon, Bitmap("button_switch.png", 2)), "Analoge noise off/on");
    }

    // For pages that exist once: each row makes one control with its parameter taken as it stands.
    // It does not add to kKnobOverlay, so a knob row in these tables would need that step as well.
    void DisplayConfig(const DisplayRow* rows, size_t n, StripEditor::Group group)
    {
        for (size_t i = 0; i < n; ++i)
        {
            const DisplayRow& r = rows[i];
            Add(Make(r.kind, r.param, Bitmap(r.bitmap, r.frames), r.x, r.y), r.tooltip, {group});
        }
    }

    // A display's base takes no mouse: its lower edge lies over the monitor buttons and the smart-silence lamp (from
    // y 182), which stay clickable through it.
    static IControl* Screen(int x, int y, const IBitmap& bitmap)
    {
        auto* base = new IBBitmapControlKr(x, y, bitmap);
        // The monitor buttons and the lamp were attached earlier and therefore lie below this
        // base. Without this call, the base would take their clicks as the topmost control.
        base->SetIgnoreMouse(true);
        return base;
    }

    // Builds three displays on one spot, each as base, display, configuration button and
    // configuration strip. They overlap completely, so each control carries the group of its page
    // or strip.
    void Displays()
    {
        const IVStyle style = MakeDisplayStyle();
        constexpr int kBaseX = 274, kBaseY = 38;
        const IBitmap scopeBase = Bitmap("Scopebase2.png", 1);
        // Insets the drawing area in the frame of the base: 4 left and right, 10 above, 12 below.
        // A base 400 by 150 would give x 278 to 670 and y 48 to 176. All three displays use this
        // rectangle, so their bases need the same size.
        const IRECT display(kBaseX + 4.f, kBaseY + 10.f, static_cast<float>(kBaseX + 4 + scopeBase.FrameWidth() - 8),
                            static_cast<float>(kBaseY + 10 + scopeBase.FrameHeight() - 22));

        Add(Screen(kBaseX, kBaseY, scopeBase), nullptr, {StripEditor::kScopePage});
        // The typed pointer is kept because the sample rate is set after attaching; from Add() on,
        // the graphics own the control.
        auto* scope = new IVScopeControlKrExt(display, kScopeOffsetTime, kScopeZoomTime, kScopeZoomMag,
                                              "IVScopeControlKrExt", style, true, false, kDisplayRate);
        // The tag comes from the record type the scope displays, so sender and control agree on it
        // without knowing the control's index. The spectrum and the peak display are tagged in the
        // same way.
        Add(scope, nullptr, {StripEditor::kScopePage}, ScopeFrame::kTag);
        scope->SetSampleRate(static_cast<float>(p.GetSampleRate()));
        Add(new IBSwitchControlKr(702, 45, kScopeConfigPage, Bitmap("config_button.png", 2)),
            "Show oscilloscope configuration page", {StripEditor::kScopePage});
        Add(new IBPopupMenuKr(686, 160, kScopeTimeScale, Bitmap("scope_menu_timescale.png", 10), true),
            "Oscilloscope time scale: milliseconds or parts of the sweep", {StripEditor::kScopePage});
        DisplayConfig(kScopeConfig, std::size(kScopeConfig), StripEditor::kScopeConfig);
        // The loop length and the DAW sync menu after it share the place 610, 208. Both are in the
        // configuration group, so the group alone cannot choose between them; their indices are
        // stored for that purpose.
        e.mScopeLoopLengthIdx =
            Add(new IBParameterControlKr(610, 208, kScopeLoopLength, Bitmap("ovl_parameterbg.png", 1), mKnobTextA,
                                         kVertical, kKnobGearing, false, false),
                "Loop length in ms", {StripEditor::kScopeConfig});
        constexpr const char* kSyncTip = "DAW sync: locator,1/23,1/16,1/8,1/4,1/2,1 Bar, 2 Bar";
        e.mScopeDawSyncTimeIdx =
            Add(new IBPopupMenuKr(610, 208, kScopeDawSyncTime, Bitmap("scope_menu_dawsync.png", 8), true), kSyncTip,
                {StripEditor::kScopeConfig});
        Add(new IBSwitchControlKr(635, 189, kScopeDawSyncMode, Bitmap("scope_button_dawsync.png", 2)), kSyncTip,
            {StripEditor::kScopeConfig});

        Add(Screen(kBaseX, kBaseY, Bitmap("Scopebase2.png", 1)), nullptr, {StripEditor::kSpectrumPage});
        // The lambda below is kept by the spectrum control, which outlives this builder. It
        // therefore captures a copy of the plugin's pointer; capturing this, or using the member
        // p, would leave it with a dangling builder.
        PellanV2* plugin = &p;
        auto eq = [plugin](float f, float rate, int mode) { return plugin->EqResponseCallback(f, rate, mode); };
        // The parameters in the inner braces are taken by position: frequency offset and zoom,
        // level offset and zoom, then the zoom of the equaliser curve.
        Add(new IVSpectrumControlKr(
                display,
                {kSpectrumOffsetFreq, kSpectrumZoomFreq, kSpectrumOffsetMag, kSpectrumZoomMag, kSpectrumZoomEq}, eq,
                "IVSpectrumControlKr", style, true, false, kDisplayRate),
            nullptr, {StripEditor::kSpectrumPage}, SpectrumFrame::kTag);
        Add(new IBSwitchControlKr(702, 45, kSpectrumConfigPage, Bitmap("config_button.png", 2)),
            "Show spectrum analyzer configuration page", {StripEditor::kSpectrumPage});
        DisplayConfig(kSpectrumConfig, std::size(kSpectrumConfig), StripEditor::kSpectrumConfig);

        Add(Screen(kBaseX, kBaseY, Bitmap("Scopebase2.png", 1)), nullptr, {StripEditor::kPeakPage});
        Add(new IVPeakLevelControlKr(display, "IVScope1ControlKr", style, false),
            "Level display. Click to see level under the cursor.", {StripEditor::kPeakPage}, PeakLevelPoint::kTag);
        Add(new IBSwitchControlKr(702, 45, kPeakConfigPage, Bitmap("config_button.png", 2)),
            "Show peak display configuration page", {StripEditor::kPeakPage});
        DisplayConfig(kPeakConfig, std::size(kPeakConfig), StripEditor::kPeakConfig);
    }

    // Builds column by column and not slot by slot. Within kRoutingOnOff and kRoutingSolo, element
    // i is therefore the button of slot i.
    void Routing()
    {
        constexpr int kSlotStep = 40;
        const IBitmap menu = Bitmap("drop_route.png", 13);
        // Parameter and action are both found by adding i, so their enumerators must be
        // consecutive and in slot order. The tooltip counts from 1: slot 0 lies at y 167 and reads
        // "Routing pos 1".
        for (int i = 0; i < kRoutingSlots; ++i)
        {
            const std::string tip = "Routing pos " + std::to_string(i + 1) + ", click to change, shift click to call";
            Add(new IBPopupMenuPellanRoutingKr(740, 167 + kSlotStep * i, kRoutingPos0 + i,
                                               PellanV2::kActionShowSlotPage + i, menu),
                tip.c_str());
        }
        const IBitmap onOff = Bitmap("button_routeoffon.png", 2);
        for (int i = 0; i < kRoutingSlots; ++i)
            Add(new IBClickButtonControlKr(793, 169 + kSlotStep * i, PellanV2::kActionToggleSlot + i, onOff, false),
                "Module off/on, click to activate, shift click to call", {StripEditor::kRoutingOnOff});
        const IBitmap solo = Bitmap("button_routesolo.png", 2);
        for (int i = 0; i < kRoutingSlots; ++i)
            Add(new IBClickButtonControlKr(809, 169 + kSlotStep * i, PellanV2::kActionSoloSlot + i, solo, false),
                "Module solo, shift click to add to solo group", {StripEditor::kRoutingSolo});
        const IBitmap show = Bitmap("showmodule.png", 2);
        // Runs over y 189, 229 and so on to 669, which gives 13 buttons, each 22 below a slot's
        // menu. The bound 709 is written out and does not follow kRoutingSlots, so a change in the
        // number of slots has to be made here too.
        for (int y = 189, action = PellanV2::kActionShowSlotPage2; y < 709; y += kSlotStep, ++action)
            Add(new IBClickButtonControlKr(738, y, action, show, false), "Show module");
    }

    void Equalisers()
    {
        Add(new IBSwitchControlKr(46, 52, kEqDisplayMode, Bitmap("drop_EQ_12.png", 2)),
            "Filter display mode, click to change");
        const IBitmap onOff = Bitmap("button_onoff.png", 2);
        // Written as a loop of its own because the two tooltips differ, which a row for EqPair()
        // cannot express.
        for (int eq = 0; eq < 2; ++eq)
            Add(new IBSwitchControlKr(17, 55, EqParam(eq, kEqOnOff), onOff),
                eq == 0 ? "Filter1 toggle group off/on" : "Filter2 toggle group off/on", {EqGroup(eq)});
        for (const EqRow& r : kEqHead) EqPair(r);
        for (const EqBandRow& b : kEqBandRows)
        {
            // The row says where the band's controls lie, the layout entry which parameters they
            // have; both are needed for the calls below.
            const EqBandLayout& band = kEqBandLayout[b.band];
            const std::string name = std::string(b.name) + " ";
            // The rows passed to EqPair() hold only pointers to characters. These named strings
            // own the text and live until the end of the pass, after the last of the six calls.
            const std::string on = name + "off/on", type = name + "filter type shelf/bell", freq = name + "frequency",
                              gain = name + "gain", q = name + "Q", solo = name + "monitor";
            EqPair({Kind::Switch, band.on, "button_onoff.png", 2, kBandOnX, b.onY, on.c_str()});
            // Only HF and LF have a type bitmap, so they get six pairs of controls and the three
            // bell bands get five.
            if (b.typeBitmap) EqPair({Kind::Switch, band.type, b.typeBitmap, 2, kBandTypeX, b.typeY, type.c_str()});
            EqPair({Kind::KnobA, band.freq, "knob_med_red.png", 51, kBandFreqX, b.top + kBandKnobDy, freq.c_str()});
            EqPair({Kind::KnobA, band.gain, "knob_large_grey.png", 51, kBandGainX, b.top + kBandGainDy, gain.c_str()});
            EqPair({Kind::KnobA, band.q, "knob_med_black.png", 51, kBandQX, b.top + kBandKnobDy, q.c_str()});
            EqPair({Kind::Switch, band.solo, "button_solo_EQ.png", 2, kBandSoloX, b.top + kBandSoloDy, solo.c_str()});
        }
        for (const EqRow& r : kEqCuts) EqPair(r);
    }

    // One row on both equaliser pages: EQ1's control, then EQ2's.
    void EqPair(const EqRow& r)
    {
        // Loaded once and given to both twins, which lie on the same place and differ only in
        // parameter and group.
        const IBitmap bitmap = Bitmap(r.bitmap, r.frames);
        for (int eq = 0; eq < 2; ++eq)
        {
            const int index = Add(Make(r.kind, EqParam(eq, r.offset), bitmap, r.x, r.y), r.tooltip, {EqGroup(eq)});
            // Added after the page group, so a knob's index is found both under its equaliser and
            // among all knobs.
            if (IsKnob(r.kind)) e.mGroups[StripEditor::kKnobOverlay].push_back(index);
            // Picks out the solo switch of the whole equaliser from the head rows by its offset.
            // The monitor switches of the bands have offsets of their own and are not recorded
            // here.
            if (r.offset == kEqSolo) e.mEqSoloIdx[static_cast<size_t>(eq)] = index;
        }
    }

    // Chosen by comparison, so the two equaliser groups need not be neighbours, unlike the module
    // pages, where the group is found by addition.
    static StripEditor::Group EqGroup(int eq) { return eq == 0 ? StripEditor::kEq0Page : StripEditor::kEq1Page; }

    // The rows of a twin page pair: each row's bitmap once, the first instance's control, then the second's.
    void Rows(const PageRow* rows, size_t n, DynFamily family, const char* name, StripEditor::Group first)
    {
        for (size_t i = 0; i < n; ++i)
        {
            const PageRow& r = rows[i];
            const IBitmap bitmap = Bitmap(r.bitmap, r.frames);
            // Three results are possible: "Comp threshold" for an ordinary row, "Comp1/comp2 link"
            // for a shared one, and an empty string for a panel, which is not passed on.
            const std::string tip =
                r.tooltip ? (r.shared ? std::string(r.tooltip) : name + (" " + std::string(r.tooltip))) : std::string();
            for (int instance = 0; instance < 2; ++instance)
            {
                // A panel gets no parameter. Otherwise the instance selects the parameter, except
                // that a shared row uses instance 0 on both pages.
                const int param =
                    r.kind == Kind::Panel ? kNoParameter : DynParam(family, r.shared ? 0 : instance, r.offset);
                // Requires the second page's enumerator to follow the first directly: kComp0Page +
                // 1 must be the page of the second compressor. The same holds for the gates,
                // de-essers and limiters.
                const auto group = static_cast<StripEditor::Group>(first + instance);
                // The test on r.tooltip makes a panel receive nullptr, which Add() skips, where
                // tip.c_str() would set an empty tooltip.
                const int index =
                    Add(Make(r.kind, param, bitmap, r.x, r.y), r.tooltip ? tip.c_str() : nullptr, {group});
                if (IsKnob(r.kind)) e.mGroups[StripEditor::kKnobOverlay].push_back(index);
            }
        }
    }

    // The head of a twin page pair, then its side-chain filters or the plate that stands for them.
    void Head(bool sideChain, DynFamily family, const char* name, StripEditor::Group first)
    {
        Rows(kPageHead, std::size(kPageHead), family, name, first);
        // Either branch begins with a panel at 268, 305, so the strip between the head and the
        // module's body is filled on each page.
        if (sideChain)
            Rows(kSideChain, std::size(kSideChain), family, name, first);
        else
            Rows(kNoSideChain, std::size(kNoSideChain), family, name, first);
    }

    // Background and meter of each instance: base, meter (first), base, meter (second).
    void Meters(int x, int y, const char* meter, const char* tooltip, StripEditor::Group first,
                StripEditor::MeterModule module)
    {
        // The moving part is a strip of 31 frames, laid over a fixed base at the same position;
        // base and bar must be attached in this order or the base would hide the reading.
        const IBitmap base = Bitmap("gr_meter_base.png", 1), bar = Bitmap(meter, 31);
        for (int instance = 0; instance < 2; ++instance)
        {
            const auto group = static_cast<StripEditor::Group>(first + instance);
            Add(new IBBitmapControlKr(x, y, base), nullptr, {group});
            // The twin's meter is found by adding the instance, so the enumerators of the two
            // meters of a module must be consecutive, as with the page groups.
            e.mGrMeterIdx[static_cast<size_t>(module) + static_cast<size_t>(instance)] =
                Add(new IBBitmapControlKr(x, y, bar), tooltip, {group});
        }
    }

    void Modules()
    {
        // The menu has nine frames, in keeping with the nine pages built below: two each for
        // compressor, gate, de-esser and limiter, and one for saturation.
        Add(new IBPopupMenuKr(307, 257, kModuleDisplayMode, Bitmap("drop_multi.png", 9), true),
            "Module display mode, click to change");

        // Each module goes head, body, meter. The meter comes last because its place lies on the
        // body's panel, which would otherwise cover it.
        Head(true, kComp, "Comp", StripEditor::kComp0Page);
        Rows(kCompBody, std::size(kCompBody), kComp, "Comp", StripEditor::kComp0Page);
        Meters(374, 404, "gr_meter.png", "Comp gain reduction", StripEditor::kComp0Page, StripEditor::kMeterComp0);

        Head(true, kGate, "Gate", StripEditor::kGate0Page);
        Rows(kGateBody, std::size(kGateBody), kGate, "Gate", StripEditor::kGate0Page);
        Meters(445, 404, "gr_meter1.png", "Gate attenuation", StripEditor::kGate0Page, StripEditor::kMeterGate0);

        Head(true, kDees, "Dees", StripEditor::kDees0Page);
        const IBitmap compPanel = Bitmap("overlay_deesser.png", 1), expPanel = Bitmap("overlay_deesser1.png", 1);
        // Both panels of a de-esser lie on the same place and in the same group. Their indices,
        // compressor panel at 0 and expander panel at 1, let the editor choose the one that shows.
        for (size_t d = 0; d < 2; ++d)
        {
            const auto group = static_cast<StripEditor::Group>(StripEditor::kDees0Page + static_cast<int>(d));
            e.mDeesPanelIdx[d][0] = Add(new IBBitmapControlKr(268, 369, compPanel), nullptr, {group});
            e.mDeesPanelIdx[d][1] = Add(new IBBitmapControlKr(268, 369, expPanel), nullptr, {group});
        }
        // Has to follow the panels above, which start at the same 268, 369 as the panels of the
        // other bodies and would hide these controls.
        Rows(kDeesBody, std::size(kDeesBody), kDees, "Dees", StripEditor::kDees0Page);
        const IBitmap base = Bitmap("gr_meter_base.png", 1), comp = Bitmap("gr_meter.png", 31),
                      exp = Bitmap("gr_meter2.png", 31);
        // Meters() keeps one bar per instance, but a de-esser has two on a common base, so this is
        // written out.
        for (int d = 0; d < 2; ++d)
        {
            const auto group = static_cast<StripEditor::Group>(StripEditor::kDees0Page + d);
            // One number serves both arrays: the first bar is stored in mGrMeterIdx and the second
            // in mGrMeter2Idx under the same position.
            const size_t m = static_cast<size_t>(StripEditor::kMeterDees0) + static_cast<size_t>(d);
            Add(new IBBitmapControlKr(368, 391, base), nullptr, {group});
            e.mGrMeterIdx[m] = Add(new IBBitmapControlKr(368, 391, comp), "Dees gain meter", {group});
            e.mGrMeter2Idx[m] = Add(new IBBitmapControlKr(368, 391, exp), "Dees gain meter", {group});
        }

        // The only page pair built without side-chain filters, hence false.
        Head(false, kLimit, "Limiter", StripEditor::kLimit0Page);
        Rows(kLimitBody, std::size(kLimitBody), kLimit, "Limiter", StripEditor::kLimit0Page);
        Meters(445, 404, "gr_meter.png", "Limiter gain reduction", StripEditor::kLimit0Page, StripEditor::kMeterLimit0);

        // Does the work of Rows() for a page that exists once: no second instance, no DynParam(),
        // and a single fixed group.
        for (const PageRow& r : kSaturationRows)
        {
            const std::string tip = r.tooltip ? "Saturation " + std::string(r.tooltip) : std::string();
            // The row's offset is passed on as the parameter itself. Sending this table through
            // Rows() would treat it as a position within a family and select other parameters.
            const int index =
                Add(Make(r.kind, r.kind == Kind::Panel ? kNoParameter : r.offset, Bitmap(r.bitmap, r.frames), r.x, r.y),
                    r.tooltip ? tip.c_str() : nullptr, {StripEditor::kSatPage});
            if (IsKnob(r.kind)) e.mGroups[StripEditor::kKnobOverlay].push_back(index);
        }
    }

    StripEditor& e;
    PellanV2& p;
    IGraphics& g;

    // The last entry of each style is a font's name, which must match a name given to LoadFont()
    // in Layout(). The fonts are loaded there before the builder is created.
    const IText mPresetText{16.f, IColor(255, 159, 160, 161), "Verdana Bold"};
    const IText mKnobTextA{13.f, IColor(255, 255, 255, 255), "Verdana Normal"};
    const IText mKnobTextB{12.f, IColor(255, 255, 255, 255), "Verdana Normal"};
    const IText mVuReadout{12.f, IColor(255, 90, 90, 85), "Verdana Bold"};
    const IText mVuSmall{11.f, IColor(255, 90, 90, 85), "Verdana Normal"};
    const IText mVuMode{13.f, IColor(255, 90, 90, 85), "Verdana Bold"};
    const IText mDefaultText{14.f, IColor(255, 0, 0, 0), "Roboto-Regular"};
};

// Fonts first, then the controls, then the editor itself, and only then the link to the plugin, so
// the plugin gets an editor whose index tables are complete.
void StripEditor::Layout(PellanV2& plugin, IGraphics& g)
{
    // Graphics that already hold controls are left as they are. The layout function can be called
    // again for the same graphics, and a second run would attach a duplicate of each control.
    if (g.NControls() > 0) return;
    g.LoadFont("Roboto-Regular", "Roboto-Regular.ttf");
    g.LoadFont("Verdana Normal", "verdana.ttf");
    g.LoadFont("Verdana Bold", "verdanab.ttf");
    // Created before the controls because the builder fills its index tables, but attached after
    // them. It is heap allocated, so its address stays the same when ownership moves.
    auto editor = std::make_unique<StripEditor>(plugin, g);
    StripLayoutBuilder builder(*editor, plugin, g);
    builder.Build();
    builder.Corner();
    // Taken before the move below, which leaves editor empty; the calls after it need this
    // pointer.
    StripEditor* link = editor.get();
    // As the editor is attached after the other controls, it does not shift the indices already
    // stored in it.
    g.AttachControl(std::move(editor));
    plugin.AttachEditor(link);
    // Raised only when all indices are stored and the plugin has its link; the first visibility
    // pass then sorts out the overlapping pages, which have all been attached on top of each
    // other.
    link->mLayoutDone = true;
    link->UpdateControlVisibility();
}

// Registers two functions, one that makes the graphics and one that fills them; nothing is drawn
// or laid out by this call's own code.
void AttachStripEditor(PellanV2& plugin, const ResourceTable& resources)
{
    // Both functions refer to plugin, and the first also to resources, without copying them. The
    // caller has to keep both objects alive for as long as the editor can be opened.
    AttachEditor(
        plugin,
        [&plugin, &resources](IEditorDelegate& delegate)
        {
            // The window starts at the scale held in the plugin's cached parameter, so a size
            // chosen earlier is used when the graphics are made again.
            return MakeGraphics(delegate, PellanV2::kWidth, PellanV2::kHeight,
                                static_cast<float>(plugin.Cached(kGuiScale)), resources);
        },
        [&plugin](IGraphics* graphics) { StripEditor::Layout(plugin, *graphics); });
}
