// Knob, value field and fader gestures: geared and fine drags, the format's default key, the wheel, steps, value
// prompts and value boxes.
#include "framework/graphics/TextEntryView.h"
#include "library/controls/IBKnobMultiControlKr.h"
#include "library/controls/IBParameterControlKr.h"
#include "library/controls/IBSliderControlKr.h"
#include "tests/framework/graphics/TestEditor.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace
{
const IMouseMod kLeft(true);
const IMouseMod kShift(true, false, true);
const IMouseMod kCtrl(true, false, false, true);
const IMouseMod kAlt(true, false, false, false, true);

IBitmap Bitmap(IGraphics* g, int w, int h, int n)
{
    const std::string name = "k" + std::to_string(w) + "x" + std::to_string(h) + "_" + std::to_string(n) + ".png";
    // The image has to be registered before LoadBitmap asks for it by the same name, and both get
    // n so that they agree on the number of frames.
    TestResources::Get().AddPng(name, w, h, n);
    return g->LoadBitmap(name.c_str(), n);
}

// A 40 x 40 knob at (10, 10) with gearing 4, bound to parameter 0.
IBKnobMultiControlKr* Knob(TestEditor& e, bool promptDisabled = false, int direction = kVertical)
{
    // The bitmap's 40 pixels of height times the gearing of 4 give 160 pixels of travel for the
    // whole range, which the drag tests below count on. The 6 is the number of digits in the value
    // box, and the 2 puts the box at the bottom.
    return e.Attach(new IBKnobMultiControlKr(10, 10, 0, Bitmap(e.g, 40, 40, 5), IText(14, COLOR_WHITE, "sans"),
                                             IColor(255, 0, 0, 0), 6, direction, 4.0, promptDisabled, true, true, 2,
                                             false, true));
}
} // namespace

TEST(Knob, GearingSetsTheTravelAndTheFormatsKeyMakesItFine)
{
    struct Case
    {
        EAPI api;
        IMouseMod mod;
        float pixels; // upward drag from 0 to 1
    };
    // 160 is 40 x 4, and the fine key makes the travel ten times as long, hence 1600. The fine key
    // depends on the format: Ctrl in AAX, Shift in VST3.
    for (const Case& c : {Case{EAPI::kAAX, kLeft, 160}, Case{EAPI::kAAX, kCtrl, 1600}, Case{EAPI::kVST3, kShift, 1600},
                          Case{EAPI::kVST3, kLeft, 160}})
    {
        TestEditor e(c.api);
        auto* knob = Knob(e);
        e.Drag(30, 30, 0, -c.pixels / 2, c.mod, 8);
        EXPECT_NEAR(knob->GetValue(), 0.5, 1e-9);
        // This drag starts from 0.5 and covers the whole travel, so it would end at 1.5 without
        // the clamp.
        e.Drag(30, 30, 0, -c.pixels, c.mod, 8);
        EXPECT_NEAR(knob->GetValue(), 1.0, 1e-9) << "clamped at the top";
        EXPECT_NEAR(e.plugin.GetParam(0)->GetNormalized(), 1.0, 1e-9);
    }
    TestEditor e;
    auto* down = Knob(e, false, kVerticalInverted);
    e.Drag(30, 30, 0, 80, kLeft);
    EXPECT_NEAR(down->GetValue(), 0.5, 1e-9) << "the inverted direction turns up when dragged down";
}

TEST(Knob, TheFormatsDefaultKeySetsTheDefaultAndHoldsTheDrag)
{
    for (auto [api, key] : {std::pair{EAPI::kAAX, kAlt}, std::pair{EAPI::kVST3, kCtrl}})
    {
        TestEditor e(api);
        e.plugin.GetParam(0)->SetDefault(0.3);
        auto* knob = Knob(e);
        e.Drag(30, 30, 0, -80, kLeft);
        e.g->OnMouseDown(30, 30, key);
        EXPECT_NEAR(knob->GetValue(), 0.3, 1e-9);
        // The button is still down from the press above. Without the hold, 50 pixels up would add
        // 50 / 160 = 0.31.
        e.g->OnMouseDrag(30, 30, 0, -50, key);
        EXPECT_NEAR(knob->GetValue(), 0.3, 1e-9);
        e.g->OnMouseUp(30, 30, key);
        EXPECT_NEAR(e.plugin.GetParam(0)->Value(), 0.3, 1e-9);
    }
}

TEST(Knob, ASteppedParameterSnapsTowardZero)
{
    TestEditor e;
    e.plugin.GetParam(0)->InitDouble("Steps", 0.0, -5.0, 5.0, 0.5, "", kFlagStepped);
    auto* knob = Knob(e);
    // From the middle (0.0), 2.8 units up is 0.28 of the range: 0.28 x 160 pixels.
    e.Drag(30, 30, 0, -0.28f * 160, kLeft);
    // The drag ends at 2.8, between the steps 2.5 and 3.0. Rounding to the nearest step would give
    // 3.0, so 2.5 shows that the value is cut toward zero.
    EXPECT_DOUBLE_EQ(e.plugin.GetParam(0)->Value(), 2.5);
    // Back to the middle, so that the downward drag mirrors the first one. It ends at -2.8, where
    // rounding down would give -3.0 instead of -2.5.
    knob->SetValueFromDelegate(0.5);
    e.Drag(30, 30, 0, 0.28f * 160, kLeft);
    EXPECT_DOUBLE_EQ(e.plugin.GetParam(0)->Value(), -2.5);
}

TEST(Knob, TheWheelStepsByTheFormatsKeysAndByOneStep)
{
    struct Case
    {
        EAPI api;
        IMouseMod mod;
        double step;
    };
    for (const Case& c : {Case{EAPI::kAAX, IMouseMod(), 0.01}, Case{EAPI::kAAX, kCtrl, 0.1},
                          Case{EAPI::kVST3, kShift, 0.001}, Case{EAPI::kVST3, IMouseMod(), 0.01}})
    {
        TestEditor e(c.api);
        auto* knob = Knob(e);
        e.g->OnMouseWheel(30, 30, c.mod, 2.f);
        EXPECT_NEAR(knob->GetValue(), 2 * c.step, 1e-12);
        EXPECT_EQ(e.plugin.edits.front().what, "begin");
        EXPECT_EQ(e.plugin.edits.back().what, "end");
        EXPECT_EQ(knob->GetPressModifiers(), IMouseMod());
    }
    TestEditor e;
    e.plugin.GetParam(0)->InitInt("Count", 0, 0, 10);
    auto* knob = Knob(e);
    e.g->OnMouseWheel(30, 30, IMouseMod(), 5.f);
    EXPECT_EQ(e.plugin.GetParam(0)->Int(), 1) << "one step whatever the delta";
    // One step is already made, so these twelve would lead to 13; the value stops at the maximum
    // of 10.
    for (int i = 0; i < 12; ++i) e.g->OnMouseWheel(30, 30, IMouseMod(), 1.f);
    EXPECT_EQ(e.plugin.GetParam(0)->Int(), 10);
    (void)knob;
}

TEST(Knob, ADoubleClickPromptsInTheValueBoxAndCreditsTheKnob)
{
    TestEditor e;
    e.plugin.GetParam(0)->InitDouble("Gain", 0.0, -10.0, 10.0, 0.1, "dB");
    auto* other = e.Attach(new ProbeControl(IRECT(200, 100, 260, 160)));
    auto* knob = Knob(e);
    // Starts at a negative number, so the comparison with the knob's index also fails if onChange
    // is not called.
    int overAtChange = -2;
    e.plugin.onChange = [&](int) { overAtChange = e.g->GetMouseOver(); };
    e.g->OnMouseMove(30, 30, IMouseMod());
    e.g->OnMouseDblClick(30, 30, kLeft);
    e.g->OnMouseUp(30, 30, kLeft);
    ASSERT_TRUE(e.g->IsTextEntryOpen());
    e.g->OnMouseMove(230, 130, IMouseMod()); // the mouse wanders off while typing
    IKeyPress key;
    key.key = EKey::Text;
    for (const char* c : {"3", ".", "5"})
    {
        key.utf8 = c;
        e.g->OnKeyDown(key);
    }
    key.key = EKey::Enter;
    e.g->OnKeyDown(key);
    EXPECT_DOUBLE_EQ(e.plugin.GetParam(0)->Value(), 3.5);
    // While the typed value is applied, GetMouseOver has to name the knob, although the pointer
    // moved to the middle of the other control before the first key.
    EXPECT_EQ(overAtChange, e.g->GetControlIdx(knob));
    (void)other;

    TestEditor quiet;
    Knob(quiet, true);
    quiet.g->OnMouseDblClick(30, 30, kLeft);
    EXPECT_FALSE(quiet.g->IsTextEntryOpen());
}

TEST(Knob, TheValueBoxIsAsWideAsItsZerosAndShowsOnHover)
{
    TestEditor e;
    auto* knob = Knob(e);
    const IRECT zeros = e.g->MeasureText(IText(14, COLOR_WHITE, "sans"), "000000", IRECT());
    const IRECT box = knob->GetValueBox();
    EXPECT_FLOAT_EQ(box.W(), zeros.W());
    EXPECT_FLOAT_EQ(box.MW(), knob->GetRECT().MW());
    EXPECT_FLOAT_EQ(box.B, knob->GetRECT().B) << "position 2: bottom-aligned";
    const int x = static_cast<int>(knob->GetRECT().L) + 2, y = static_cast<int>(box.T) + 1; // above the digits
    // The box's fill colour is opaque black, so this exact pixel value means that the box is
    // painted, and a different one that it is not.
    EXPECT_NE(e.Pixel(x, y), 0xFF000000u) << "the knob shows through";
    e.g->OnMouseMove(30, 30, IMouseMod());
    EXPECT_EQ(e.Pixel(x, y), 0xFF000000u) << "the filled box while hovered";
    e.g->OnMouseOut();
    EXPECT_NE(e.Pixel(x, y), 0xFF000000u);

    // Same bottom position, now with offsets of 0 and 3 as the last two arguments; the second one
    // shifts the box down past the knob's own edge.
    auto* lowered =
        e.Attach(new IBKnobMultiControlKr(100, 10, 1, Bitmap(e.g, 40, 40, 5), IText(14, COLOR_WHITE, "sans"), IColor(),
                                          6, kVertical, 4.0, false, true, true, 2, false, true, 0.f, 3.f));
    EXPECT_FLOAT_EQ(lowered->GetValueBox().B, lowered->GetRECT().B + 3.f) << "a bottom box moved by its offset";
}

TEST(ValueField, DragsLikeAKnobAndRoundsTheWheelToThreeDecimals)
{
    TestEditor e;
    e.plugin.GetParam(0)->InitDouble("Ref", 0.0, 0.0, 3.0, 0.7, "", kFlagStepped);
    auto* field = e.Attach(new IBParameterControlKr(0, 0, 0, Bitmap(e.g, 60, 20, 1), IText(12, COLOR_WHITE, "sans"),
                                                    kHorizontal, 1.0, false, true));
    e.g->OnMouseWheel(10, 10, IMouseMod(), 1.f);
    e.g->OnMouseWheel(10, 10, IMouseMod(), 1.f);
    // Two steps of 0.7 make 1.4, which is 0.46667 of the range. A value left at three decimals,
    // 0.467, would be off by far more than the tolerance, so it has to land on a step after the
    // rounding.
    EXPECT_NEAR(field->GetValue(), 1.4 / 3.0, 1e-9);
    e.Drag(10, 10, 30, 0, kLeft); // half the width at gearing 1: +0.5
    EXPECT_NEAR(field->GetValue(), (1.4 + 1.4) / 3.0, 1e-9) << "0.4667 + 0.5 = 2.9 units, down to 2.8";
}

namespace
{
// A vertical fader: a 100-pixel track at (0, 0), a 20 x 10 handle.
IBSliderControlKr* Fader(TestEditor& e, double gearing = 1.0)
{
    return e.Attach(new IBSliderControlKr(0, 0, 0, Bitmap(e.g, 20, 10, 1), Bitmap(e.g, 20, 100, 1),
                                          IText(12, COLOR_WHITE, "sans"), IColor(), 5, kVertical, gearing, true, true,
                                          1, true, 1, true, false, false));
}
} // namespace

TEST(Fader, DraggingTheWholeTrackWithShiftAndCtrl)
{
    struct Case
    {
        IMouseMod mod;
        double change;
    };
    for (const Case& c : {Case{kLeft, 1.0}, Case{kShift, 0.1}, Case{kCtrl, 0.05}})
    {
        TestEditor e;
        auto* fader = Fader(e);
        // The drag begins in the middle of the handle, because a press elsewhere on the track
        // would make the value jump before the drag.
        const IRECT handle = fader->HandleRect(0.0);
        e.Drag(handle.MW(), handle.MH(), 0, -100, c.mod);
        EXPECT_NEAR(fader->GetValue(), c.change, 1e-9);
    }
}

TEST(Fader, AClickOnTheTrackJumpsUnlessStepped)
{
    TestEditor e;
    auto* fader = Fader(e);
    e.Click(10, 33.3f);
    // The top of the track is 1, so the click gives 1 - 33.3 / 100. The float 33.3f is not exact,
    // yet the result has to equal 0.667 as a double, so the jump must round it.
    EXPECT_DOUBLE_EQ(fader->GetValue(), 0.667);
    e.Click(10, 90.f, kAlt);
    EXPECT_DOUBLE_EQ(fader->GetValue(), 0.1) << "Alt away from the handle still jumps";
    const IRECT handle = fader->HandleRect(fader->GetValue());
    e.Click(handle.MW(), handle.MH(), kAlt);
    EXPECT_DOUBLE_EQ(fader->GetValue(), 0.0) << "Alt on the handle: the default";

    TestEditor stepped;
    stepped.plugin.GetParam(0)->InitInt("Steps", 0, 0, 4);
    auto* f = Fader(stepped);
    stepped.Click(10, 20.f);
    // A jump would have set 1 - 20 / 100 = 0.8 here.
    EXPECT_DOUBLE_EQ(f->GetValue(), 0.0);
}

TEST(Fader, ADisplayRangeMapsTheTrackOntoPartOfTheParameter)
{
    TestEditor e;
    e.plugin.GetParam(0)->InitDouble("Out", 0.0, -60.0, 12.0, 0.1, "dB");
    auto* fader = e.Attach(new IBSliderControlKr(0, 0, 0, Bitmap(e.g, 20, 10, 1), Bitmap(e.g, 20, 100, 1),
                                                 IText(12, COLOR_WHITE, "sans"), IColor(), 5, kVertical, 1.0, false,
                                                 true, 1, true, 1, true, false, false, true, -24.0, 12.0));
    e.Click(10, 50.f);
    // Normalized over the full -60 to 12 this is (60 - 6) / 72 = 0.75, although the click was at
    // half the track.
    EXPECT_NEAR(e.plugin.GetParam(0)->Value(), -6.0, 0.1) << "half way between -24 and 12";
    // HandleRect takes the normalized 0.75 and has to map it back through the display range: the
    // centre at 50, less half of the 10-pixel handle.
    EXPECT_NEAR(fader->HandleRect(fader->GetValue()).T, 45.f, 0.5f);
}

TEST(Fader, PromptsOnADoubleClickWhateverThePromptSetting)
{
    TestEditor e;
    Fader(e);
    e.g->OnMouseDblClick(10, 95, kLeft);
    EXPECT_TRUE(e.g->IsTextEntryOpen());
}
