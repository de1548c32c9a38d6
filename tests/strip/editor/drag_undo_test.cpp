// A drag with the mouse on a knob of a switched-off equaliser switches the equaliser and the band on; one click on
// the undo button takes the value and both switches back, one on redo brings them again.
#include "tests/strip/editor/EditorRig.h"

#include <gtest/gtest.h>

namespace
{
using namespace strip;

// The visible control bound to `param` on the page shown, and the one whose rectangle starts at (x, y).
int ControlOf(IGraphics& g, int param)
{
    for (int i = 0; i < g.NControls(); ++i)
        if (g.GetControl(i)->GetParamIdx() == param && !g.GetControl(i)->IsHidden()) return i;
    return -1;
}

int ControlStartingAt(IGraphics& g, float x, float y)
{
    for (int i = 0; i < g.NControls(); ++i)
        if (g.GetControl(i)->GetRECT().L == x && g.GetControl(i)->GetRECT().T == y) return i;
    return -1;
}

void Click(IGraphics& g, int control)
{
    const IRECT r = g.GetControl(control)->GetRECT();
    g.OnMouseMove(r.MW(), r.MH(), {});
    g.OnMouseDown(r.MW(), r.MH(), {});
    g.OnMouseUp(r.MW(), r.MH(), {});
}

TEST(StripDragUndo, OneUndoTakesBackTheDragAndTheSwitchesItMade)
{
    EditorRig rig;
    rig.Set(kEqDisplayMode, 0);
    const int gain = EqParam(0, kEqBandLayout[0].gain);
    const int eqOn = EqParam(0, kEqOnOff), bandOn = EqParam(0, kEqBandLayout[0].on);
    rig.Set(eqOn, 0); // a step of its own, before the drag
    ASSERT_EQ(rig.Value(bandOn), 0.0);
    const double before = rig.Value(gain);
    const int steps = rig.plugin->UndoHistory().Count();

    const int knob = ControlOf(*rig.g, gain);
    ASSERT_GE(knob, 0);
    const IRECT r = rig.g->GetControl(knob)->GetRECT();
    float y = r.MH();
    rig.g->OnMouseMove(r.MW(), y, {});
    rig.g->OnMouseDown(r.MW(), y, {});
    for (int move = 0; move < 6; ++move)
    {
        y -= 4.f;
        rig.g->OnMouseDrag(r.MW(), y, 0.f, -4.f, {});
    }
    rig.g->OnMouseUp(r.MW(), y, {});
    rig.plugin->OnIdle();
    const double after = rig.Value(gain);
    ASSERT_GT(after, before);
    EXPECT_EQ(rig.Value(eqOn), 1.0);
    EXPECT_EQ(rig.Value(bandOn), 1.0);
    EXPECT_EQ(rig.plugin->UndoHistory().Count(), steps + 1);

    const int undo = ControlStartingAt(*rig.g, 257.f, 4.f), redo = ControlStartingAt(*rig.g, 289.f, 4.f);
    ASSERT_GE(undo, 0);
    ASSERT_GE(redo, 0);
    Click(*rig.g, undo);
    EXPECT_NEAR(rig.Value(gain), before, 1e-9);
    EXPECT_EQ(rig.Value(eqOn), 0.0);
    EXPECT_EQ(rig.Value(bandOn), 0.0);
    EXPECT_EQ(rig.plugin->CachedInt(eqOn), 0);
    EXPECT_EQ(rig.plugin->UndoHistory().Position(), steps);

    Click(*rig.g, redo);
    EXPECT_NEAR(rig.Value(gain), after, 1e-9);
    EXPECT_EQ(rig.Value(eqOn), 1.0);
    EXPECT_EQ(rig.Value(bandOn), 1.0);
    EXPECT_EQ(rig.plugin->CachedInt(bandOn), 1);
}
} // namespace
