// The preset bar of the real editor: a preset it loads starts a fresh undo history.
#include "tests/strip/editor/EditorRig.h"

#include <gtest/gtest.h>

using namespace strip;

TEST(StripPresetBar, EveryPresetItLoadsClearsTheUndoHistory)
{
    EditorRig rig;
    ASSERT_NE(rig.g, nullptr);
    rig.Set(kInVolumeL, -6.0);
    ASSERT_GT(rig.plugin->UndoHistory().Count(), 0);
    // The next-preset button of the header.
    const IMouseMod press(true);
    rig.g->OnMouseDown(536, 11, press);
    rig.g->OnMouseUp(536, 11, press);
    rig.plugin->OnIdle();
    EXPECT_EQ(rig.plugin->UndoHistory().Count(), 0) << "a factory preset from the bar";
}
