// The meter display update: bypass, the frozen loudness-matching gain, a module's gain-reduction meter against the
// reduction measured at the output, and the equaliser curve against the response measured through the plug-in.
#include "framework/graphics/ITextControl.h"
#include "strip/editor/IVSpectrumControlKr.h"
#include "tests/strip/editor/EditorRig.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace strip;

namespace
{
// The index has to name a text control, because the result of the cast is used without a test for
// null; the callers pass the text indices of a VU meter.
std::string Text(const EditorRig& rig, int index)
{
    return dynamic_cast<const ITextControl*>(rig.Control(index))->GetStr();
}
} // namespace

TEST(MeterDisplay, BypassRestsTheMeters)
{
    EditorRig rig;
    rig.RenderSine(0.5, 1000.0, 0.5);
    rig.editor->UpdateMeterDisplay();
    // The needle must stand above zero before the bypass, or the zeros checked below would prove
    // nothing.
    ASSERT_GT(rig.Control(rig.editor->VuMeter(0).needle)->GetValue(), 0.0);
    rig.Set(kByPass, 1);
    rig.editor->UpdateMeterDisplay();
    for (int m = 0; m < 2; ++m)
    {
        const auto& vu = rig.editor->VuMeter(m);
        EXPECT_EQ(rig.Control(vu.needle)->GetValue(), 0.0);
        EXPECT_EQ(rig.Control(vu.secondNeedle)->GetValue(), 0.0);
        EXPECT_EQ(rig.Control(vu.lamp)->GetValue(), 0.0);
        EXPECT_EQ(Text(rig, vu.leftText), "-INF");
        EXPECT_EQ(Text(rig, vu.rightText), "-INF");
        // The middle text is blanked with four spaces rather than emptied, and the comparison is
        // exact.
        EXPECT_EQ(Text(rig, vu.middleText), "    ");
    }
}

TEST(MeterDisplay, TheFreezeLampTellsTheFrozenGainThatIsApplied)
{
    struct Case
    {
        int mode;
        double frozenDb;
        bool lit;
        const char* tooltip;
    };
    // The lamp needs mode 0 and a gain large enough to count: -3.2 dB and 4.0 dB light it and
    // appear in the tooltip with one decimal, while -0.05 dB leaves it dark with the default
    // tooltip. In mode 1 the same -3.2 dB leaves it dark too.
    for (const Case& c : {Case{0, -3.2, true, "Freeze gain: -3.2 dB"},
                          Case{0, -0.05, false, "Freeze QV-RN Lite gain and set QV-RN to off"},
                          Case{0, 4.0, true, "Freeze gain: 4.0 dB"},
                          Case{1, -3.2, false, "Freeze QV-RN Lite gain and set QV-RN to off"}})
    {
        EditorRig rig;
        rig.Set(kQvrnLiteGain, c.frozenDb);
        rig.Set(kQvrnLiteMode, c.mode);
        rig.RenderSine(0.2, 1000.0, 0.25);
        rig.editor->UpdateMeterDisplay();
        EXPECT_EQ(rig.Control(rig.editor->QvrnFreezeLed())->GetValue(), c.lit ? 1.0 : 0.0) << c.mode << c.frozenDb;
        EXPECT_EQ(std::string(rig.Control(rig.editor->QvrnFreezeButton())->GetTooltip()), c.tooltip);
    }
}

TEST(MeterDisplay, CompressorMeterReadsTheReductionMeasuredAtTheOutput)
{
    EditorRig rig;
    const double amplitude = 0.5;
    rig.RenderSine(1.0, 1000.0, amplitude);
    // The peak with the compressor still off is the reference, so a fixed gain in the path cancels
    // out of the ratio below.
    const double dry = rig.outputPeak;
    rig.Set(DynParam(kComp, 0, kDynOnOff), 1);
    rig.Set(DynParam(kComp, 0, kCompThreshold), -24.0);
    rig.Set(DynParam(kComp, 0, kCompRatio), 3.0);
    rig.RenderSine(2.0, 1000.0, amplitude);
    rig.editor->UpdateMeterDisplay();
    const double reductionDb = 20.0 * std::log10(rig.outputPeak / dry);
    // Without a real reduction, a meter at rest would agree with the output and the last check
    // would say nothing.
    ASSERT_LT(reductionDb, -3.0) << "the compressor works";
    const double meter = rig.Control(rig.editor->GrMeter(StripEditor::kMeterComp0))->GetValue();
    // The meter goes from 0 at rest to 1 at 15 dB of reduction: a measured -12 dB asks for 0.8,
    // since 0.8 x -15 = -12. Deeper reductions are compared as -15, so -18 dB asks for a full
    // meter. The tolerance of 1.5 dB is a tenth of that range.
    EXPECT_NEAR(meter * -15.0, std::max(reductionDb, -15.0), 1.5);
}

TEST(MeterDisplay, EqualiserCurveMatchesTheMeasuredResponse)
{
    EditorRig rig;
    const int mf = EqParam(0, kEqBandLayout[2].on);
    rig.Set(EqParam(0, kEqOnOff), 1);
    rig.Set(mf, 1);
    rig.Set(EqParam(0, kEqBandLayout[2].freq), 1000.0);
    rig.Set(EqParam(0, kEqBandLayout[2].gain), 9.0);
    rig.Set(kDisplayConfiguration, 2);
    rig.Set(kSpectrumShowEq, 1);
    auto* spectrum = dynamic_cast<IVSpectrumControlKr*>(rig.g->GetControlWithTag(SpectrumFrame::kTag));
    ASSERT_TRUE(spectrum && spectrum->mShowEQ);
    rig.RenderSine(0.3, 1000.0, 0.1);
    spectrum->SetDirty(false);
    rig.g->Paint();
    const IRECT& p = spectrum->PlotRect();
    for (double f : {100.0, 700.0, 1000.0, 1500.0, 6000.0})
    {
        // The cast drops the fraction of the pixel position, so the column stands for a frequency
        // slightly off `f`. The next step inverts the logarithmic axis to find it, and the sine is
        // rendered at that frequency. On an axis from 20 to 20000 Hz and 300 pixels wide, column
        // 100 would be 200 Hz.
        const int column = static_cast<int>(spectrum->FreqPosition(static_cast<float>(f)) * p.W());
        const double columnHz =
            std::pow(10.0, std::log10(spectrum->FreqVisMin()) +
                               column / p.W() * std::log10(spectrum->FreqVisMax() / spectrum->FreqVisMin()));
        // The plot covers 140 dB, from -70 at its bottom edge to +70 at its top, with y growing
        // downwards. A gain of 9 dB lies 79 / 140, or about 0.56, of the height above the bottom.
        const double drawnDb = (p.B - spectrum->EqCurveY(column)) / p.H() * 140.0 - 70.0;
        rig.RenderSine(0.5, columnHz, 0.1);
        const double measuredDb = 20.0 * std::log10(rig.outputPeak / 0.1);
        EXPECT_NEAR(drawnDb, measuredDb, 0.3) << f << " Hz";
    }
}

TEST(MeterDisplay, ADragSwitchesItsModuleOnAndUndoTakesBothBack)
{
    EditorRig rig;
    const int on = DynParam(kComp, 0, kDynOnOff), threshold = DynParam(kComp, 0, kCompThreshold);
    ASSERT_EQ(rig.Value(on), 0.0);
    const double before = rig.Value(threshold);
    int knob = -1;
    for (int index : rig.editor->GetGroup(StripEditor::kComp0Page))
        if (rig.Control(index)->GetParamIdx() == threshold) knob = index;
    const IRECT r = rig.Control(knob)->GetRECT();
    rig.g->OnMouseMove(r.MW(), r.MH(), IMouseMod());
    rig.g->OnMouseDown(r.MW(), r.MH(), IMouseMod(true));
    // The movement is passed as a difference of 10 units per call while the position stays at the
    // knob's centre.
    for (int i = 0; i < 4; ++i) rig.g->OnMouseDrag(r.MW(), r.MH(), 0.f, 10.f, IMouseMod(true));
    rig.g->OnMouseUp(r.MW(), r.MH(), IMouseMod(true));
    rig.plugin->OnIdle();
    EXPECT_NE(rig.Value(threshold), before);
    EXPECT_EQ(rig.Value(on), 1.0) << "the drag switched the compressor on";
    // The drag's steps and the switch's own step, undone click by click on the undo button.
    rig.g->OnMouseMove(269, 16, IMouseMod());
    // Undoing until the history is empty keeps the test independent of how many steps the drag
    // made; the limit of 8 ends the loop in any case.
    for (int click = 0; click < 8 && rig.plugin->UndoHistory().CanUndo(); ++click)
    {
        rig.g->OnMouseDown(269, 16, IMouseMod(true));
        rig.g->OnMouseUp(269, 16, IMouseMod(true));
        rig.plugin->OnIdle();
    }
    EXPECT_EQ(rig.Value(threshold), before);
    EXPECT_EQ(rig.Value(on), 0.0);
}
