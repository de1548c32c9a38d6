// The editor's frame: the corner that scales it, and the header's controls as the mouse finds them.
#include "library/controls/IBCornerResizerControlKr.h"
#include "tests/strip/editor/EditorRig.h"

#include <gtest/gtest.h>

using namespace strip;

namespace
{
IControl* Corner(IGraphics& g)
{
    for (int i = 0; i < g.NControls(); ++i)
        if (auto* c = dynamic_cast<IBCornerResizerControlKr*>(g.GetControl(i))) return c;
    return nullptr;
}
} // namespace

// The corner is its 16-unit bitmap less one unit on each side, and a double click there puts the scale back to 1.
TEST(StripFrame, TheCornerLiesInTheLast14UnitsAndItsDoubleClickResetsTheScale)
{
    EditorRig rig(48000.0, 1.5f);
    IControl* corner = Corner(*rig.g);
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ(corner->GetRECT(), IRECT(821, 725, 835, 739));
    EXPECT_EQ(rig.Value(kGuiScale), 1.5);
    const IMouseMod none;
    rig.g->OnMouseMove(822.f, 726.f, none);
    rig.g->OnMouseDblClick(822.f, 726.f, none);
    rig.plugin->OnIdle();
    EXPECT_EQ(rig.Value(kGuiScale), 1.0);
}
