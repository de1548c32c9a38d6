// The page logic: which pages and controls show, recomputed whole from the plug-in's cached values, and the
// settings handed to the three displays.
#include "framework/graphics/IGraphics.h"
#include "library/controls/IBKnobMultiControlKr.h"
#include "library/controls/IBSliderControlKr.h"
#include "strip/core/PellanV2.h"
#include "strip/editor/IVPeakLevelControlKr.h"
#include "strip/editor/IVScopeControlKrExt.h"
#include "strip/editor/IVSpectrumControlKr.h"
#include "strip/editor/StripEditor.h"

using namespace strip;

namespace
{
constexpr int kProTools = 2; // host code

// Values of kDisplayConfiguration. UpdateMeterDisplay tests the same parameter against a literal 0
// for the VU page, so kDisplayVu must stay 0.
enum Display
{
    kDisplayVu = 0,
    kDisplayScope = 1,
    kDisplaySpectrum = 2,
    kDisplayPeak = 3
};
// The reference knob of each meter mode: PEAK, RMS, EBU ML, EBU SL, VU.
constexpr int kModeReference[] = {kPeakReference, kRmsReference, kEbuMlReference, kEbuSlReference, kVuReference};
// The same five knobs as kModeReference, used to hide them all before one is shown; the order has
// no effect here.
constexpr int kReferences[] = {kVuReference, kEbuSlReference, kEbuMlReference, kRmsReference, kPeakReference};
constexpr int kSaturationClassic = 3;
// The preset name is printed on the panel itself: light grey on the dark themes, the panel's ink on the two light
// ones (white and gold), where grey would not read.
const IColor kPresetNameOnDark(255, 159, 160, 161);
const IColor kPresetNameOnLight[2] = {IColor(255, 37, 40, 44), IColor(255, 42, 34, 20)};
// Theme numbers as kTheme counts them, which are also the indices into mThemeBackgroundIdx.
constexpr int kWhiteTheme = 5, kGoldTheme = 8;
constexpr int kSmartSilenceCustom = 4;

// Trace colours of IN, SC and OUT; the previous sweep and the peak lines are the same, fainter.
const IColor kTraceColors[3] = {IColor(192, 255, 64, 0), IColor(192, 0, 255, 64), IColor(192, 0, 64, 255)};
constexpr int kScopeOldAlpha = 32;
constexpr int kSpectrumOldAlpha = 64;
// Indexed by the kSpectrumTilt value: 3 selects 4.5. The speeds below work the same way, in
// milliseconds: 1 selects 50.
constexpr float kSpectrumTilts[] = {0.f, 1.5f, 3.f, 4.5f, 6.f};
constexpr float kSpectrumSpeeds[] = {10.f, 50.f, 100.f};
constexpr int kPeakSpeedEndless = 4;
// Row indices into the peak display's mLineColor, mFillColor and mRowVisible arrays.
constexpr size_t kRowOutput = 0, kRowInput = 1, kRowUnity = 2, kRowSpare = 3, kRowCeiling = 4;

IColor WithAlpha(const IColor& c, int alpha)
{
    return IColor(alpha, c.R, c.G, c.B);
}

// The module pages by "Module Display Mode".
constexpr StripEditor::Group kModulePages[] = {
    StripEditor::kGate0Page, StripEditor::kGate1Page,  StripEditor::kDees0Page,
    StripEditor::kDees1Page, StripEditor::kComp0Page,  StripEditor::kComp1Page,
    StripEditor::kSatPage,   StripEditor::kLimit0Page, StripEditor::kLimit1Page};
// Positions in kModulePages: 2 and 3 are the de-esser pages and 6 is saturation. The routing
// slots' table uses the same page numbers, so reordering the pages means changing all three
// places.
constexpr int kDeesPageFirst = 2;
constexpr int kSaturationPage = 6;
} // namespace

// Works from coarse to fine: hide every page, show the chosen one, then adjust single controls
// within it. The order matters because showing a group would undo an earlier hide of one of its
// members.
void StripEditor::UpdateControlVisibility()
{
    if (!Ready()) return;
    const PellanV2& p = mPlugin;
    EnableTooltips(p.CachedInt(kToggleTooltips) > 0);
    if (p.GetHost() == kProTools) HideParamControls(kLinkInOutVolume, true);

    // The parameter says "hide", hence the inverted test. The casts below skip group members of
    // another type as well as missing controls.
    const bool valueTexts = p.CachedInt(kHideKnobOverlayText) != 1;
    for (int index : GetGroup(kKnobOverlay))
        if (auto* knob = dynamic_cast<IBKnobMultiControlKr*>(Control(index))) knob->SetShowValueOnHover(valueTexts);
    for (int index : GetGroup(kFaderOverlay))
        if (auto* fader = dynamic_cast<IBSliderControlKr*>(Control(index))) fader->SetShowValueOnHover(valueTexts);

    const int theme = p.CachedInt(kTheme);
    // A theme number outside the range hides every background.
    for (int k = 0; k < kThemes; ++k)
        if (IControl* background = Control(mThemeBackgroundIdx[static_cast<size_t>(k)])) background->Hide(k != theme);
    if (IControl* presets = Control(mPresetMenuIdx))
    {
        IText text = presets->GetText();
        text.fgColor = theme == kWhiteTheme  ? kPresetNameOnLight[0]
                       : theme == kGoldTheme ? kPresetNameOnLight[1]
                                             : kPresetNameOnDark;
        // Only a real colour change sets the text and asks for a redraw, as this method runs over
        // the whole panel each time. SetDirty(false) redraws without triggering the control's
        // action.
        if (!(text.fgColor == presets->GetText().fgColor))
        {
            presets->SetText(text);
            presets->SetDirty(false);
        }
    }

    for (Group g : {kVuPage, kScopePage, kScopeConfig, kSpectrumPage, kSpectrumConfig, kPeakPage, kPeakConfig})
        ShowGroup(g, false);
    // All display pages are hidden by now, so an unknown value leaves the area empty.
    switch (p.CachedInt(kDisplayConfiguration))
    {
    case kDisplayVu:
    {
        ShowGroup(kVuPage, true);
        // Showing the VU page has revealed all five reference knobs; hide them again and bring
        // back the one for the meter mode. Mode 2, for example, leaves kEbuMlReference. An unknown
        // mode leaves none.
        for (int reference : kReferences) HideParamControls(reference, true);
        const int mode = p.CachedInt(kMeterMode);
        if (mode >= 0 && mode < static_cast<int>(std::size(kModeReference)))
            HideParamControls(kModeReference[mode], false);
        for (const VuMeterControlIndices& vu : mVuMeterIdx)
        {
            if (IControl* base = Control(vu.base)) base->Hide(true);
            if (IControl* off = Control(vu.off)) off->Hide(true);
        }
        const bool bypassed = p.CachedInt(kByPass) == 1 || p.GetBypassed();
        // Stereo shows both bases, mono shows the left base with the right meter off, and bypass
        // shows both as off.
        const bool monoRight = p.CachedInt(kForceMonoMode) > 0 || p.NOutChansConnected() < 2;
        if (IControl* c = Control(bypassed ? mVuMeterIdx[0].off : mVuMeterIdx[0].base)) c->Hide(false);
        if (IControl* c = Control(bypassed || monoRight ? mVuMeterIdx[1].off : mVuMeterIdx[1].base)) c->Hide(false);
        break;
    }
    case kDisplayScope:
        ShowGroup(kScopePage, true);
        if (p.CachedInt(kScopeConfigPage) == 1) ShowGroup(kScopeConfig, true);
        // Must follow ShowGroup(kScopePage), which reveals both controls. With DAW sync on, the
        // loop length is hidden; otherwise the sync time is, so one of the two stays.
        if (IControl* c = Control(p.CachedInt(kScopeDawSyncMode) == 1 ? mScopeLoopLengthIdx : mScopeDawSyncTimeIdx))
            c->Hide(true);
        break;
    case kDisplaySpectrum:
        ShowGroup(kSpectrumPage, true);
        if (p.CachedInt(kSpectrumConfigPage) == 1) ShowGroup(kSpectrumConfig, true);
        break;
    case kDisplayPeak:
        ShowGroup(kPeakPage, true);
        if (p.CachedInt(kPeakConfigPage) == 1) ShowGroup(kPeakConfig, true);
        break;
    default:
        break;
    }
    // Runs whichever display is on show, so a hidden one already has current settings when its
    // page opens.
    ConfigureDisplays();

    for (Group g : {kEq0Page, kEq1Page, kComp0Page, kComp1Page, kGate0Page, kGate1Page, kDees0Page, kDees1Page,
                    kLimit0Page, kLimit1Page, kSatPage})
        ShowGroup(g, false);
    const int eqPage = p.CachedInt(kEqDisplayMode);
    // The equaliser page and the module page come from separate parameters, so one of each can be
    // visible together.
    if (eqPage == 0 || eqPage == 1) ShowGroup(eqPage == 0 ? kEq0Page : kEq1Page, true);
    const int page = p.CachedInt(kModuleDisplayMode);
    if (page >= 0 && page < static_cast<int>(std::size(kModulePages)))
    {
        ShowGroup(kModulePages[page], true);
        if (page == kDeesPageFirst || page == kDeesPageFirst + 1)
        {
            const int d = page - kDeesPageFirst;
            const auto module = static_cast<MeterModule>(kMeterDees0 + d);
            // The page group has just shown both panels and both gain-reduction meters of this
            // de-esser. Hide all four, then show the one panel and one meter that fit the ratio.
            for (int index : {DeesPanel(d, 0), DeesPanel(d, 1), GrMeter(module), GrMeter(module, true)})
                if (IControl* c = Control(index)) c->Hide(true);
            // A ratio of exactly 1 counts as compressor. 2.0 shows panel 0 with the first meter,
            // 0.5 shows panel 1 with the second.
            const bool compressor = p.Cached(DynParam(kDees, d, kDeesRatio)) >= 1.0;
            if (IControl* c = Control(DeesPanel(d, compressor ? 0 : 1))) c->Hide(false);
            if (IControl* c = Control(GrMeter(module, !compressor))) c->Hide(false);
        }
        else if (page == kSaturationPage)
        {
            // Starts from all four disabled, so a change of mode leaves nothing over from the last
            // one. Classic then enables only the odd drive, the other modes all four.
            for (int param : {kSat_stages, kSat_driveeven, kSat_driveodd, kSat_fluctuation})
                DisableParamControls(param, true);
            if (p.CachedInt(kSat_mode) == kSaturationClassic)
                DisableParamControls(kSat_driveodd, false);
            else
                for (int param : {kSat_stages, kSat_driveeven, kSat_driveodd, kSat_fluctuation})
                    DisableParamControls(param, false);
        }
    }

    // Read from the parameter itself, not from the cached values used elsewhere in this method.
    // The threshold controls can be used only in the custom setting.
    const bool custom = static_cast<int>(mPlugin.GetParam(kSmartSilence)->Value()) == kSmartSilenceCustom;
    for (int index : {mSspThresholdIdx, mSspThresholdClickIdx})
        if (IControl* c = Control(index)) c->SetDisabled(!custom);

    RefreshRoutingSlotIndicators();
}

// Looks each display up by its tag and casts it, so one that is absent or of another type is
// skipped. Settings are rewritten in full on every call, except that an out-of-range tilt or speed
// keeps the previous one.
void StripEditor::ConfigureDisplays()
{
    const PellanV2& p = mPlugin;
    if (auto* scope = dynamic_cast<IVScopeControlKrExt*>(mGraphics.GetControlWithTag(ScopeFrame::kTag)))
    {
        const int shows[3] = {kScopeShowIn, kScopeShowSc, kScopeShowOut};
        for (size_t c = 0; c < 3; ++c)
        {
            scope->mTraceColor[c] = kTraceColors[c];
            scope->mTraceColorOld[c] = WithAlpha(kTraceColors[c], kScopeOldAlpha);
            scope->mShowTrace[c] = p.CachedInt(shows[c]) == 1;
        }
        scope->mTimeScale = p.CachedInt(kScopeTimeScale);
        // Passed again on every call, so the scope follows a change of sample rate at the next
        // update.
        scope->SetSampleRate(static_cast<float>(p.GetSampleRate()));
        scope->SetDirty(false);
    }
    if (auto* spectrum = dynamic_cast<IVSpectrumControlKr*>(mGraphics.GetControlWithTag(SpectrumFrame::kTag)))
    {
        const int shows[3] = {kSpectrumShowIn, kSpectrumShowSc, kSpectrumShowOut};
        for (size_t c = 0; c < 3; ++c)
        {
            spectrum->mTraceColor[c] = kTraceColors[c];
            spectrum->mTraceColorOld[c] = WithAlpha(kTraceColors[c], kSpectrumOldAlpha);
            spectrum->mShowTrace[c] = p.CachedInt(shows[c]) == 1;
        }
        const int tilt = p.CachedInt(kSpectrumTilt);
        if (tilt >= 0 && tilt < static_cast<int>(std::size(kSpectrumTilts)))
            spectrum->mTilt = kSpectrumTilts[static_cast<size_t>(tilt)];
        const int speed = p.CachedInt(kSpectrumSpeed);
        if (speed >= 0 && speed < static_cast<int>(std::size(kSpectrumSpeeds)))
        {
            spectrum->mSpeedMs = kSpectrumSpeeds[static_cast<size_t>(speed)];
            // Must come after mSpeedMs is written, so that the ballistics are set up with the new
            // speed.
            spectrum->SetupBallistics();
        }
        spectrum->mShowRTMax = p.CachedInt(kSpectrumShowRtMax) != 0;
        spectrum->mShowBars = p.CachedInt(kSpectrumShowBars) != 0;
        spectrum->mShowEQ = p.CachedInt(kSpectrumShowEq) != 0;
        spectrum->mSignalMode = p.CachedInt(kSpectrumSignalMode);
        spectrum->SetDirty(false);
    }
    if (auto* peak = dynamic_cast<IVPeakLevelControlKr*>(mGraphics.GetControlWithTag(PeakLevelPoint::kTag)))
    {
        // Output and input take the hues of the OUT and IN traces, opaque for the line and about
        // half transparent for the fill.
        peak->mLineColor[kRowOutput] = IColor(255, 0, 64, 255);
        peak->mLineColor[kRowInput] = IColor(255, 255, 64, 0);
        peak->mLineColor[kRowCeiling] = IColor(128, 255, 255, 0);
        peak->mFillColor[kRowOutput] = IColor(127, 0, 64, 255);
        peak->mFillColor[kRowInput] = IColor(127, 255, 64, 0);
        peak->mFillColor[kRowCeiling] = IColor(255, 0, 0, 0);
        peak->mRowVisible[kRowOutput] = p.CachedInt(kPeakShowOut) == 1;
        peak->mRowVisible[kRowInput] = p.CachedInt(kPeakShowIn) == 1;
        peak->mRowVisible[kRowUnity] = peak->mRowVisible[kRowSpare] = false;
        // The ceiling row is tied to the clipper's switch and has no show parameter of its own
        // here.
        peak->mRowVisible[kRowCeiling] = p.CachedInt(kClipOnOff) == 1;
        peak->SetScale(p.CachedInt(kPeakMeterScale));
        const bool endless = p.CachedInt(kPeakSpeed) == kPeakSpeedEndless;
        // History is reset only when endless mode is switched on or off. Without this test every
        // visibility update would wipe the recorded peaks. Changing between two other speeds keeps
        // them.
        if (endless != peak->mEndless)
        {
            peak->ResetHistory();
            peak->mEndless = endless;
        }
        peak->SetDirty(false);
    }
}
