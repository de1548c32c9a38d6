// Switches, command buttons, the corner resizer, click areas, texts and the update indicator.
#include "framework/graphics/TextEntryView.h"
#include "library/ICMessageBox.h"
#include "library/controls/IBBitmapControlKr.h"
#include "library/controls/IBClickButtonControlKr.h"
#include "library/controls/IBCornerResizerControlKr.h"
#include "library/controls/IBSwitchControlKr.h"
#include "library/controls/IBUpdateControlKr.h"
#include "library/controls/IVHiddenControls.h"
#include "library/controls/IVTextControlKr.h"
#include "library/controls/PendingMessage.h"
#include "tests/framework/graphics/TestEditor.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace
{
// Feeds mouse and key events to the library's small controls inside a TestEditor, then checks what
// reaches the plug-in and what is drawn. Events enter by coordinates through e.g, a control's tag
// or parameter comes out in e.plugin.changes, and e.Pixel compared with FrameColor tells which
// bitmap frame is showing. Bitmap registers a picture whose name holds its frame count and size,
// so that pictures of different shapes do not share a resource.
IBitmap Bitmap(IGraphics* g, int n, int w = 20, int h = 20)
{
    const std::string name = "b" + std::to_string(n) + "_" + std::to_string(w) + "x" + std::to_string(h) + ".png";
    TestResources::Get().AddPng(name, w, h, n);
    return g->LoadBitmap(name.c_str(), n);
}
} // namespace

TEST(Switch, StepsThroughItsFramesAndWraps)
{
    struct Case
    {
        int frames;
        std::vector<double> values;
    };
    // A click adds 1 / (frames - 1) and wraps after 1.0: three frames go 0, 0.5, 1, 0. One frame
    // leaves no such step, so that switch toggles between 0 and 1 just as with two.
    for (const Case& c : {Case{3, {0.5, 1.0, 0.0, 0.5}}, Case{1, {1.0, 0.0, 1.0}}, Case{2, {1.0, 0.0}}})
    {
        TestEditor e;
        auto* sw = e.Attach(new IBSwitchControlKr(10, 10, 0, Bitmap(e.g, c.frames)));
        for (double expected : c.values)
        {
            e.Click(15, 15);
            EXPECT_DOUBLE_EQ(sw->GetValue(), expected) << c.frames << " frames";
            EXPECT_DOUBLE_EQ(e.plugin.GetParam(0)->GetNormalized(), expected);
        }
    }
}

TEST(Switch, AnInvisibleSwitchDrawsNothingAndStillSwitches)
{
    TestEditor e;
    auto* back = e.Attach(new IBBitmapControlKr(0, 0, Bitmap(e.g, 1, 60, 60)));
    auto* sw = e.Attach(new IBSwitchControlKr(10, 10, 0, Bitmap(e.g, 2), false));
    e.Click(15, 15);
    EXPECT_DOUBLE_EQ(sw->GetValue(), 1.0);
    // The switch is at 1.0, so drawn it would show its frame 1 here; the color of frame 0 can only
    // come from the bitmap below.
    EXPECT_EQ(e.Pixel(15, 15), FrameColor(0)) << "the background shows through";
    (void)back;
}

TEST(ClickButton, SendsItsTagWithThePressModifiersHeld)
{
    TestEditor e;
    auto* button = e.Attach(new IBClickButtonControlKr(0, 0, 340, Bitmap(e.g, 2), true));
    bool shiftSeen = false;
    e.plugin.onChange = [&](int idx)
    {
        // Read inside the callback because a handler looks at the modifiers there: the button has
        // to store them before it sends its tag.
        if (idx == 340) shiftSeen = button->GetPressModifiers().S;
    };
    // The third flag is Shift; a fourth, used further down, is Ctrl.
    const IMouseMod shift(true, false, true);
    e.g->OnMouseDown(5, 5, shift);
    EXPECT_TRUE(shiftSeen);
    EXPECT_DOUBLE_EQ(button->GetValue(), 1.0) << "held: the last frame";
    EXPECT_EQ(e.Pixel(5, 5), FrameColor(1));
    e.g->OnMouseUp(5, 5, shift);
    EXPECT_EQ(button->GetPressModifiers(), IMouseMod());
    EXPECT_EQ(e.Pixel(5, 5), FrameColor(0));
    // The press sent the tag and the release added nothing.
    ASSERT_EQ(e.plugin.changes.size(), 1u);
    EXPECT_EQ(e.plugin.changes[0].source, kUI);
    EXPECT_EQ(e.plugin.changes[0].offset, -1);
    // A double click counts as a further press.
    e.g->OnMouseDblClick(5, 5, IMouseMod(true));
    EXPECT_EQ(e.plugin.changes.size(), 2u);
}

TEST(ClickButton, WithoutTagAndPressedFrameAPressChangesNothing)
{
    TestEditor e;
    // Tag -1 keeps the press from being sent, and the final false keeps the value at 0 while the
    // button is held.
    auto* button = e.Attach(new IBClickButtonControlKr(0, 0, -1, Bitmap(e.g, 2), false));
    e.g->OnMouseDown(5, 5, IMouseMod(true));
    EXPECT_TRUE(e.plugin.changes.empty());
    EXPECT_DOUBLE_EQ(button->GetValue(), 0.0);
    e.g->OnMouseUp(5, 5, IMouseMod(true));
}

TEST(CornerResizer, TheGivenCommandsChooseTheMode)
{
    struct Case
    {
        int tags[4];
        int mode;
    };
    // The first two tags belong to sizing, the last two to scaling. A mode needs its whole pair:
    // the last row has half of each and so gets none.
    const Case cases[] = {{{1, 2, 3, 4}, IBCornerResizerControlKr::kSizeAndScale},
                          {{1, 2, -1, -1}, IBCornerResizerControlKr::kSizeOnly},
                          {{-1, -1, 36, 37}, IBCornerResizerControlKr::kScaleOnly},
                          {{1, -1, 3, -1}, IBCornerResizerControlKr::kNoMode}};
    TestEditor e;
    for (const Case& c : cases)
        EXPECT_EQ(IBCornerResizerControlKr(e.g->GetBounds(), Bitmap(e.g, 2, 20, 20), c.tags[0], c.tags[1], c.tags[2],
                                           c.tags[3])
                      .GetMode(),
                  c.mode);
}

TEST(CornerResizer, ScaleOnlySendsItsCommandsAndFollowsTheCorner)
{
    TestEditor e(EAPI::kAAX, 600, 400);
    auto* r = e.Attach(new IBCornerResizerControlKr(e.g->GetBounds(), Bitmap(e.g, 2, 20, 20), -1, -1, 36, 37));
    EXPECT_EQ(r->GetRECT(), IRECT(581, 381, 599, 399));
    // Starts in the other mode, so that Scale after the press can only have been set by the
    // control.
    e.g->SetResizerMode(EUIResizerMode::Size);
    e.g->OnMouseDown(590, 390, IMouseMod(true));
    EXPECT_EQ(e.g->GetResizerMode(), EUIResizerMode::Scale);
    EXPECT_TRUE(e.g->GetResizingInProcess());
    e.g->OnMouseUp(590, 390, IMouseMod(true));
    e.g->OnMouseDblClick(590, 390, IMouseMod(true));
    // Press and release sent nothing; the one change is the double click's, which sends the second
    // tag of the pair, the reset.
    ASSERT_EQ(e.plugin.changes.size(), 1u);
    EXPECT_EQ(e.plugin.changes[0].idx, 37);
    // The first tag of the pair goes out when the scale itself changes, with no mouse involved.
    e.g->SetScale(1.5f);
    EXPECT_EQ(e.plugin.changes.back().idx, 36);
    e.g->Resize(900, 600, 1.f);
    // Now flush with the corner of the new size: 900 - 20 = 880 and 600 - 20 = 580.
    EXPECT_EQ(r->GetRECT(), IRECT(880, 580, 900, 600));
}

TEST(CornerResizer, AllFourCommandsScaleWithCtrlAndResetTheChosenMode)
{
    TestEditor e(EAPI::kAAX, 600, 400);
    e.Attach(new IBCornerResizerControlKr(e.g->GetBounds(), Bitmap(e.g, 2, 20, 20), 10, 11, 12, 13));
    // Without Ctrl the size pair applies, so its reset tag 11 is expected; with Ctrl below it is
    // the scale pair and 13.
    e.g->OnMouseDblClick(590, 390, IMouseMod(true));
    e.g->OnMouseUp(590, 390, IMouseMod(true));
    EXPECT_EQ(e.g->GetResizerMode(), EUIResizerMode::Size);
    EXPECT_EQ(e.plugin.changes.back().idx, 11);
    e.g->OnMouseDblClick(590, 390, IMouseMod(true, false, false, true));
    EXPECT_EQ(e.g->GetResizerMode(), EUIResizerMode::Scale);
    EXPECT_EQ(e.plugin.changes.back().idx, 13);
}

TEST(CornerResizer, WithoutAModeAPressStillDragsButNothingIsSent)
{
    TestEditor e(EAPI::kAAX, 600, 400);
    e.Attach(new IBCornerResizerControlKr(e.g->GetBounds(), Bitmap(e.g, 2, 20, 20), 1, -1, 3, -1));
    // Set beforehand to show that a press leaves the mode as it was when the control has none of
    // its own.
    e.g->SetResizerMode(EUIResizerMode::Size);
    e.g->OnMouseDown(590, 390, IMouseMod(true));
    EXPECT_TRUE(e.g->GetResizingInProcess());
    EXPECT_EQ(e.g->GetResizerMode(), EUIResizerMode::Size);
    e.g->OnMouseUp(590, 390, IMouseMod(true));
    e.g->OnMouseDblClick(590, 390, IMouseMod(true));
    // With a complete scale pair this call would send a tag, as in the scale-only test.
    e.g->SetScale(2.f);
    EXPECT_TRUE(e.plugin.changes.empty());
}

TEST(ClickArea, SendsItsTagWhenZeroOrMoreAndHoldsTheModifiers)
{
    TestEditor e;
    e.Attach(new IVClickControlHiddenKr(IRECT(0, 0, 20, 20), -1));
    // Tag 0 is a valid command: only negative tags, like the -1 above, keep an area silent.
    auto* area = e.Attach(new IVClickControlHiddenKr(IRECT(30, 0, 50, 20), 0));
    auto* menuArea = e.Attach(new IVClickControlHiddenMenuKr(IRECT(60, 0, 80, 20), 7));
    bool ctrlSeen = false;
    e.plugin.onChange = [&](int idx)
    {
        if (idx == 0) ctrlSeen = area->GetPressModifiers().C;
    };
    e.Click(10, 10);
    EXPECT_TRUE(e.plugin.changes.empty());
    e.g->OnMouseDown(40, 10, IMouseMod(true, false, false, true));
    EXPECT_TRUE(ctrlSeen);
    e.g->OnMouseUp(40, 10, IMouseMod(true));
    EXPECT_EQ(area->GetPressModifiers(), IMouseMod());
    e.Click(70, 10);
    // The silent area left no entry, so index 0 is the Ctrl press and index 1 the menu area.
    ASSERT_EQ(e.plugin.changes.size(), 2u);
    EXPECT_EQ(e.plugin.changes[1].idx, 7);
    (void)menuArea;
}

TEST(HiddenParameter, IsNeverDrawnNorHitAndFollowsItsParameter)
{
    TestEditor e;
    auto* holder = e.Attach(new IVParameterControlHiddenKr(2));
    e.plugin.SendParameterValueFromDelegate(2, 0.75, true);
    EXPECT_DOUBLE_EQ(holder->GetValue(), 0.75);
    e.Click(0, 0);
    // -1 means that no control was found under the pointer.
    EXPECT_EQ(e.g->GetMouseOver(), -1);
}

TEST(TextLabel, RedrawsOnlyForANewTextAndCanLetClicksThrough)
{
    TestEditor e;
    auto* below = e.Attach(new ProbeControl(IRECT(0, 0, 100, 20)));
    // The final true lets the mouse pass. The label is attached after the probe and covers it, so
    // otherwise it would take the click itself.
    auto* label = e.Attach(new IVTextControlKr(IRECT(0, 0, 100, 20), IText(12, COLOR_WHITE, "sans"), "-12.0", true));
    e.g->Paint();
    // Counted after a first paint, which uses up the redraw that attaching the controls asked for.
    const int frames = e.g->NFramesPainted();
    label->SetStr("-12.0");
    e.g->Paint();
    EXPECT_EQ(e.g->NFramesPainted(), frames);
    label->SetStr("-11.5");
    e.g->Paint();
    EXPECT_EQ(e.g->NFramesPainted(), frames + 1);
    e.Click(10, 10);
    EXPECT_EQ(below->downs, 1);
}

TEST(EditableText, OpensWithItsTextAndSendsItsTagWhenConfirmed)
{
    TestEditor e;
    auto* field =
        e.Attach(new IVEditableTextControlKr(IRECT(0, 0, 120, 20), 35, "Vocals", IText(12, COLOR_WHITE, "sans")));
    e.Click(10, 10);
    ASSERT_TRUE(e.g->IsTextEntryOpen());
    EXPECT_EQ(e.g->GetTextEntry()->Text(), "Vocals");
    IKeyPress key;
    // The typed character replaces "Vocals" rather than being added to it, so the entry opens with
    // its whole text selected. The two bytes are one character in UTF-8.
    key.key = EKey::Text;
    key.utf8 = "\xC3\x98"; // O with stroke
    e.g->OnKeyDown(key);
    key.key = EKey::Enter;
    e.g->OnKeyDown(key);
    EXPECT_STREQ(field->GetStr(), "\xC3\x98");
    // One change for the whole entry: typing sends nothing, Enter sends the tag.
    ASSERT_EQ(e.plugin.changes.size(), 1u);
    EXPECT_EQ(e.plugin.changes[0].idx, 35);
    EXPECT_EQ(e.plugin.changes[0].source, kUI);
    EXPECT_EQ(e.plugin.changes[0].offset, -1);
}

TEST(UpdateIndicator, TooltipAndFrameFollowTheValueAndAClickAsksForACheck)
{
    TestEditor e;
    auto* ind = e.Attach(new IBUpdateControlKr(0, 0, Bitmap(e.g, 2), 29));
    // No value has arrived yet, and the tooltip tells that state apart from the explicit 0.0 set
    // below.
    EXPECT_STREQ(ind->GetTooltip(), "Service not available");
    EXPECT_EQ(e.Pixel(5, 5), FrameColor(0));
    ind->SetValueFromDelegate(1.0);
    EXPECT_STREQ(ind->GetTooltip(), "Plugin update is available (click to check for updates)");
    EXPECT_EQ(e.Pixel(5, 5), FrameColor(1));
    ind->SetValueFromDelegate(0.0);
    EXPECT_STREQ(ind->GetTooltip(), "Plugin is up to date (click to check for updates)");
    e.Drag(5, 5, 0, 10);
    e.g->OnMouseWheel(5, 5, IMouseMod(), 1.f);
    e.g->OnMouseDblClick(5, 5, IMouseMod(true));
    e.g->OnMouseUp(5, 5, IMouseMod(true));
    // The press that begins the drag is the one counted; its moves, the wheel and the double click
    // add none.
    EXPECT_EQ(e.plugin.changes.size(), 1u) << "one press; a double click's second press does nothing";
    TestEditor none;
    none.Attach(new IBUpdateControlKr(0, 0, Bitmap(none.g, 2), -1));
    none.Click(5, 5);
    EXPECT_TRUE(none.plugin.changes.empty());
}

TEST(PendingMessage, WaitsForAnEditorAndIsShownOnce)
{
    ICMessageBox messages;
    messages.SetMessage("About", "Version 2.3.7");
    // Without an editor the message must stay pending, so that it can still be shown once one
    // opens.
    EXPECT_FALSE(ShowPendingMessage(messages, nullptr));
    EXPECT_TRUE(messages.IsPending());
    TestEditor e;
    EXPECT_TRUE(ShowPendingMessage(messages, e.g));
    EXPECT_TRUE(e.g->IsMessageBoxOpen());
    // The successful call took the message out, so there is nothing left to show although the
    // editor is still there.
    EXPECT_FALSE(ShowPendingMessage(messages, e.g));
}
