// Radio strips and the popup selectors of enumerated parameters.
#include "library/controls/IBBitmapControlKr.h"
#include "library/controls/IBPopupMenuKr.h"
#include "library/controls/IBRadioButtonsControl.h"
#include "tests/framework/graphics/TestEditor.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace
{
// Drives real controls through a TestEditor: each test names the entries of parameter 0, attaches
// controls tied to it, sends clicks, mouse moves or wheel notches, then checks the parameter value
// and, where it matters, the popup state or single pixels. Bitmaps are generated with n frames,
// and FrameColor(k) is the colour expected where frame k shows, so one pixel tells which frame was
// drawn.
IBitmap Bitmap(IGraphics* g, int w, int h, int n)
{
    // All three numbers go into the name, as in s30x20_5.png, so bitmaps of different shape or
    // frame count cannot share a resource.
    const std::string name = "s" + std::to_string(w) + "x" + std::to_string(h) + "_" + std::to_string(n) + ".png";
    TestResources::Get().AddPng(name, w, h, n);
    return g->LoadBitmap(name.c_str(), n);
}

// Three 20 x 20 buttons at x = 0, 30, 60.
IBRadioButtonsControl3* Strip(TestEditor& e, bool toggleOff)
{
    const IBitmap b = Bitmap(e.g, 20, 20, 2);
    return e.Attach(
        new IBRadioButtonsControl3(IRECT(0, 0, 80, 20), 0,
                                   {RadioButton{IRECT(0, 0, 20, 20), b}, RadioButton{IRECT(30, 0, 50, 20), b},
                                    RadioButton{IRECT(60, 0, 80, 20), b}},
                                   toggleOff));
}
} // namespace

TEST(RadioStrip, EachButtonStandsForItsValue)
{
    TestEditor e;
    e.plugin.GetParam(0)->InitEnum("Mode", 0, {"A", "B", "C"});
    Strip(e, false);
    // x = 70 falls in the third button (60 to 80), and without toggle-off button i stands for
    // value i, hence 2.
    e.Click(70, 10);
    EXPECT_EQ(e.plugin.GetParam(0)->Int(), 2);
    EXPECT_EQ(e.Pixel(70, 10), FrameColor(1));
    EXPECT_EQ(e.Pixel(10, 10), FrameColor(0));
    e.Click(70, 10);
    EXPECT_EQ(e.plugin.GetParam(0)->Int(), 2);
    // x = 25 lies in the gap between the first button, ending at 20, and the second, starting at
    // 30.
    e.Click(25, 10);
    EXPECT_EQ(e.plugin.GetParam(0)->Int(), 2) << "between two buttons nothing changes";
}

TEST(RadioStrip, ToggleOffModeTurnsTheLitButtonOff)
{
    TestEditor e;
    e.plugin.GetParam(0)->InitEnum("Solo", 0, {"Off", "1", "2", "3"});
    Strip(e, true);
    // With toggle-off, value 0 is kept for "none lit", so button i stands for i + 1: the second
    // button gives 2 here, not 1.
    e.Click(40, 10);
    EXPECT_EQ(e.plugin.GetParam(0)->Int(), 2);
    EXPECT_EQ(e.Pixel(40, 10), FrameColor(1));
    e.Click(40, 10);
    EXPECT_EQ(e.plugin.GetParam(0)->Int(), 0);
    for (int x : {10, 40, 70}) EXPECT_EQ(e.Pixel(x, 10), FrameColor(0));
}

TEST(PopupSelector, OneWheelNotchMovesOneEntryAndStopsAtTheEnds)
{
    TestEditor e;
    e.plugin.GetParam(0)->InitEnum("Theme", 3, {"A", "B", "C", "D", "E"});
    auto* selector = e.Attach(new IBPopupMenuKr(0, 0, 0, Bitmap(e.g, 30, 20, 5), true));
    // A positive notch moves towards the first entry, so 3 becomes 2.
    e.g->OnMouseWheel(10, 10, IMouseMod(), 1.f);
    EXPECT_EQ(e.plugin.GetParam(0)->Int(), 2);
    // Four more notches from 2 would reach -2; the value has to hold at 0. The six downward ones
    // then overshoot the last index, 4, in the same way.
    for (int i = 0; i < 4; ++i) e.g->OnMouseWheel(10, 10, IMouseMod(), 1.f);
    EXPECT_EQ(e.plugin.GetParam(0)->Int(), 0);
    for (int i = 0; i < 6; ++i) e.g->OnMouseWheel(10, 10, IMouseMod(), -1.f);
    EXPECT_EQ(e.plugin.GetParam(0)->Int(), 4);
    EXPECT_EQ(e.Pixel(10, 10), FrameColor(4)) << "drawn by value";
    (void)selector;
}

TEST(PopupSelector, AClickOpensTheValueList)
{
    TestEditor e;
    e.plugin.GetParam(0)->InitEnum("Mode", 0, {"Peak", "RMS", "VU"});
    e.Attach(new IBPopupMenuKr(0, 0, 0, Bitmap(e.g, 30, 20, 3), false));
    e.Click(10, 10);
    ASSERT_TRUE(e.g->IsPopupMenuOpen());
    IRECT rms;
    ASSERT_TRUE(e.g->GetMenuItemRect(0, 1, rms));
    e.Click(rms.MW(), rms.MH());
    EXPECT_EQ(e.plugin.GetParam(0)->Int(), 1);
    // The value is 1 here, so a working wheel would have room to move to 0 and the check would
    // notice it.
    e.g->OnMouseWheel(10, 10, IMouseMod(), 1.f);
    EXPECT_EQ(e.plugin.GetParam(0)->Int(), 1) << "no wheel when it is off";
}

TEST(PopupSelector, AHiddenSelectorNeverDrawsAndStillOpens)
{
    TestEditor e;
    e.plugin.GetParam(0)->InitEnum("Mode", 1, {"Peak", "RMS", "VU"});
    e.Attach(new IBBitmapControlKr(0, 0, Bitmap(e.g, 60, 60, 1)));
    e.Attach(new IBPopupMenuKr(0, 0, 0, Bitmap(e.g, 30, 20, 3), false, nullptr, true));
    // At value 1 a visible selector would show its frame 1; frame 0 means the bitmap underneath is
    // what shows.
    EXPECT_EQ(e.Pixel(10, 10), FrameColor(0));
    e.Click(10, 10);
    EXPECT_TRUE(e.g->IsPopupMenuOpen());
}

TEST(PopupSelector, HoverFramesFollowTheMouse)
{
    TestEditor e;
    e.plugin.GetParam(0)->InitEnum("Mode", 2, {"Peak", "RMS", "VU"});
    // There are only two frames for three values, so the frame tells hovered from not hovered
    // while the value stays 2.
    e.Attach(new IBPopupMenuKr(0, 0, 0, Bitmap(e.g, 30, 20, 2), false, nullptr, false, true));
    EXPECT_EQ(e.Pixel(10, 10), FrameColor(0));
    e.g->OnMouseMove(10, 10, IMouseMod());
    EXPECT_EQ(e.Pixel(10, 10), FrameColor(1));
}

TEST(RoutingSlot, ShiftSendsTheSlotsCommandInsteadOfOpeningTheList)
{
    TestEditor e;
    e.plugin.GetParam(0)->InitEnum("Slot", 0, {"EQ1", "Comp1", "Gate1"});
    auto* slot = e.Attach(new IBPopupMenuPellanRoutingKr(0, 0, 0, 352, Bitmap(e.g, 30, 20, 3)));
    bool shiftHeld = false;
    // The modifiers are read inside the callback, because the receiver of command 352 needs them
    // while the change is being delivered.
    e.plugin.onChange = [&](int idx)
    {
        if (idx == 352) shiftHeld = slot->GetPressModifiers().S;
    };
    e.Click(10, 10, IMouseMod(true, false, true));
    EXPECT_FALSE(e.g->IsPopupMenuOpen());
    // This must stop the test on failure, since the next line indexes the first change.
    ASSERT_EQ(e.plugin.changes.size(), 1u);
    EXPECT_EQ(e.plugin.changes[0].idx, 352);
    EXPECT_TRUE(shiftHeld);
    e.Click(10, 10);
    EXPECT_TRUE(e.g->IsPopupMenuOpen());
}

TEST(TextSelector, DrawsTheCurrentTextOnlyWhenAsked)
{
    TestEditor e;
    e.plugin.GetParam(0)->InitEnum("Mode", 0, {"WWWW", "RMS"});
    // Both selectors share parameter 0 and differ only in the last flag, which decides whether the
    // text is drawn.
    e.Attach(new IVPopupMenuKr(IRECT(0, 0, 80, 30), 0, IText(20, COLOR_WHITE, "sans"), true, true));
    e.Attach(new IVPopupMenuKr(IRECT(100, 0, 180, 30), 0, IText(20, COLOR_WHITE, "sans"), true, false));
    // Counts the pixels in an 80 x 30 area that differ from opaque black.
    auto lit = [&](int x0)
    {
        int n = 0;
        for (int x = x0; x < x0 + 80; ++x)
            for (int y = 0; y < 30; ++y) n += e.Pixel(x, y) != 0xFF000000u;
        return n;
    };
    EXPECT_GT(lit(0), 50);
    EXPECT_EQ(lit(100), 0);
    // The selector without text must still take the wheel and clicks; a negative notch moves 0 to
    // 1.
    e.g->OnMouseWheel(140, 10, IMouseMod(), -1.f);
    EXPECT_EQ(e.plugin.GetParam(0)->Int(), 1);
    e.Click(140, 10);
    EXPECT_TRUE(e.g->IsPopupMenuOpen());
}
