// Presses, drags, wheel and double clicks reach the right control; disabled controls and gestures for the host.
#include "framework/graphics/GestureRules.h"
#include "framework/graphics/ICornerResizerControl.h"
#include "tests/framework/graphics/TestEditor.h"

#include <gtest/gtest.h>

using namespace testing_support;

// Sends mouse events into an editor and checks which control receives them, what the host is told
// and how the editor changes size. Positions are in design units, so the same point hits the same
// control at any scale. ProbeControl counts what arrives, and the logs of TestPlugin show the
// gestures and resize requests. The rules for modifier keys are checked by calling the gesture
// functions directly, with no editor.
TEST(Input, APressOfABoundControlIsOneGestureForTheHost)
{
    TestEditor e;
    auto* probe = e.Attach(new ProbeControl(IRECT(10, 10, 50, 50), 2));
    e.g->OnMouseDown(20, 20, IMouseMod(true));
    probe->SetValue(0.25);
    // Reports the new value to the plug-in while the button is down, so its entry must fall
    // between "begin" and "end".
    probe->SetDirty(true);
    e.g->OnMouseUp(20, 20, IMouseMod(true));
    EXPECT_EQ(e.plugin.edits, (std::vector<Edit>{{"begin", 2, 0.0}, {"value", 2, 0.25}, {"end", 2, 0.0}}));
    EXPECT_EQ(e.plugin.mouseDowns, 1);
    EXPECT_EQ(e.plugin.mouseUps, 1);
    EXPECT_DOUBLE_EQ(e.plugin.GetParam(2)->Value(), 0.25);
}

TEST(Input, TheTopmostControlThatTakesTheMouseIsHit)
{
    TestEditor e;
    auto* below = e.Attach(new ProbeControl(IRECT(0, 0, 100, 100)));
    auto* above = e.Attach(new ProbeControl(IRECT(0, 0, 50, 50)));
    auto* passThrough = e.Attach(new ProbeControl(IRECT(0, 0, 100, 100)));
    passThrough->SetIgnoreMouse(true);
    auto* empty = e.Attach(new ProbeControl(IRECT()));
    // (10, 10) lies in all three rectangles that have an area and must go to the upper probe that
    // takes the mouse. (70, 70) lies outside that one and reaches the probe below.
    e.Click(10, 10);
    e.Click(70, 70);
    EXPECT_EQ(above->downs, 1);
    EXPECT_EQ(below->downs, 1);
    EXPECT_EQ(passThrough->downs + empty->downs, 0);
    EXPECT_EQ(e.g->GetMouseOver(), e.g->GetControlIdx(below));
}

TEST(Input, DisabledControlsTakeNoGesture)
{
    TestEditor e;
    auto* probe = e.Attach(new ProbeControl(IRECT(0, 0, 50, 50), 0));
    // The probe is bound to parameter 0, so a gesture that slipped through would show up in the
    // plug-in's edits as well as in the counters.
    probe->SetDisabled(true);
    e.Drag(10, 10, 0, -20);
    e.g->OnMouseWheel(10, 10, IMouseMod(), 1.f);
    e.g->OnMouseDblClick(10, 10, IMouseMod(true));
    EXPECT_EQ(probe->downs + probe->drags + probe->wheels, 0);
    EXPECT_TRUE(e.plugin.edits.empty());
}

TEST(Input, ModifierKeysFollowTheFormat)
{
    // The third, fourth and fifth flags are shift, control and alt.
    const IMouseMod alt(true, false, false, false, true), ctrl(true, false, false, true), shift(true, false, true);
    EXPECT_TRUE(gesture::SetsDefault(EAPI::kAAX, alt));
    EXPECT_FALSE(gesture::SetsDefault(EAPI::kAAX, ctrl));
    EXPECT_TRUE(gesture::IsFine(EAPI::kAAX, ctrl));
    EXPECT_TRUE(gesture::SetsDefault(EAPI::kVST3, ctrl));
    EXPECT_FALSE(gesture::SetsDefault(EAPI::kVST3, alt));
    EXPECT_TRUE(gesture::IsFine(EAPI::kVST3, shift));
    EXPECT_FALSE(gesture::IsFine(EAPI::kVST3, ctrl));
    IMouseMod both = ctrl;
    both.S = true;
    // On VST3 shift alone gives the fine step of 0.001, and adding control raises it to 0.1. On
    // AAX control is the fine key, so shift leaves the step at 0.01.
    EXPECT_DOUBLE_EQ(gesture::WheelStep(EAPI::kVST3, both), 0.1);
    EXPECT_DOUBLE_EQ(gesture::WheelStep(EAPI::kVST3, shift), 0.001);
    EXPECT_DOUBLE_EQ(gesture::WheelStep(EAPI::kAAX, shift), 0.01);
}

TEST(Input, DraggingTheCornerRescalesTheEditorAndTellsTheHost)
{
    TestEditor e(EAPI::kAAX, 200, 100);
    auto* corner = e.Attach(new ICornerResizerControl(e.g->GetBounds(), 10.f));
    e.g->SetResizerMode(EUIResizerMode::Scale);
    e.g->OnMouseDown(195, 95, IMouseMod(true));
    EXPECT_TRUE(e.g->GetResizingInProcess());
    // The corner goes from 200 x 100 to 300 x 150. Both sides give the same factor, 300 / 200 =
    // 150 / 100 = 1.5, which becomes the draw scale.
    e.g->OnMouseDrag(300, 150, 105, 55, IMouseMod(true));
    e.g->OnMouseUp(300, 150, IMouseMod(true));
    EXPECT_FLOAT_EQ(e.g->GetDrawScale(), 1.5f);
    EXPECT_EQ(e.g->Width(), 300);
    EXPECT_EQ(e.plugin.resizes.back(), std::make_pair(300, 150));
    EXPECT_FALSE(e.g->GetResizingInProcess());
    EXPECT_EQ(corner->GetRECT(), IRECT(190, 90, 200, 100)) << "design units do not change with the scale";

    e.g->SetResizerMode(EUIResizerMode::Size);
    // The scale is still 1.5, but the corner is pressed at the same design position as before. In
    // Size mode the design grows to 250 x 120 and the scale stays, hence a width of 250 * 1.5 =
    // 375.
    e.g->OnMouseDown(195, 95, IMouseMod(true));
    e.g->OnMouseDrag(250, 120, 55, 25, IMouseMod(true));
    e.g->OnMouseUp(250, 120, IMouseMod(true));
    EXPECT_EQ(e.g->DesignWidth(), 250);
    EXPECT_EQ(e.g->Width(), 375);
    EXPECT_EQ(corner->GetRECT(), IRECT(240, 110, 250, 120));
}

TEST(Input, TheHostSetsTheScaleWithoutBeingAskedBack)
{
    TestEditor e(EAPI::kVST3, 200, 100);
    EXPECT_TRUE(e.g->SetScale(2.f));
    EXPECT_EQ(e.g->Width(), 400);
    EXPECT_EQ(e.g->Height(), 200);
    EXPECT_FALSE(e.g->SetScale(0.f));
}

TEST(Input, TheCornerResizerLiesAboveEverythingAndCanLayTheEditorOutAnew)
{
    // Declared ahead of the editor, because the layout callback refers to it and runs again later.
    int layouts = 0;
    TestEditor e(EAPI::kAAX, 200, 100, 1.f,
                 [&](IGraphics* g)
                 {
                     ++layouts;
                     const IRECT b = g->GetBounds();
                     // Attached before a probe that covers the same corner, so (195, 95) lies in
                     // both and plain attachment order would favour the probe.
                     g->AttachCornerResizer(new ICornerResizerControl(b, 10.f), EUIResizerMode::Size, true);
                     g->AttachControl(new ProbeControl(IRECT(b.R - 50, b.B - 50, b.R, b.B)));
                 });
    EXPECT_EQ(e.g->GetResizerMode(), EUIResizerMode::Size);
    e.g->OnMouseDown(195, 95, IMouseMod(true));
    EXPECT_TRUE(e.g->GetResizingInProcess()) << "hit before the control attached above it";
    e.g->OnMouseDrag(260, 130, 65, 35, IMouseMod(true));
    e.g->OnMouseUp(260, 130, IMouseMod(true));
    EXPECT_EQ(layouts, 1) << "not while the resizer's own gesture runs";
    e.Ticks(1);
    EXPECT_EQ(layouts, 2);
    // Two controls and not four: the new layout replaces the old controls. In bounds of 260 x 130
    // the probe starts at 260 - 50 = 210 and 130 - 50 = 80.
    ASSERT_EQ(e.g->NControls(), 2);
    EXPECT_EQ(e.g->GetControl(1)->GetRECT(), IRECT(210, 80, 260, 130));
}
