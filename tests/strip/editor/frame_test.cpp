// The editor's frame: the corner that scales it, and the header's controls as the mouse finds them.
#include "library/controls/IBCornerResizerControlKr.h"
#include "library/controls/IBInfoMenuKr.h"
#include "tests/strip/editor/EditorRig.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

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

namespace
{
std::vector<std::string> Texts(const IPopupMenu& menu)
{
    std::vector<std::string> texts;
    texts.reserve(static_cast<size_t>(menu.NItems()));
    for (int i = 0; i < menu.NItems(); ++i)
        texts.emplace_back(menu.GetItem(i)->GetIsSeparator() ? "-" : menu.GetItem(i)->GetText());
    return texts;
}
} // namespace

// The plug-in menu offers the options in their own order, then the fixed scales, then the three strip commands.
TEST(StripFrame, ThePluginMenuEndsWithTheOptionsTheFixedScalesAndTheStripCommands)
{
    EditorRig rig;
    auto* menu = dynamic_cast<IBInfoMenuKr*>(rig.g->GetControlWithTag(1));
    ASSERT_NE(menu, nullptr);
    rig.g->OnMouseDown(18, 16, IMouseMod(true));
    rig.g->OnMouseUp(18, 16, IMouseMod(true));
    ASSERT_TRUE(rig.g->IsPopupMenuOpen());
    const std::vector<std::string> texts = Texts(menu->GetMenu());
    std::vector<std::string> tail;
    for (int param : {kHideKnobOverlayText, kEQ_Tolerances, kAnalogueNoiseLevelMode, kForceMonoMode, kClipPosition,
                      kQvrnLiteStartPosition, kQvrnLiteEndPosition})
        tail.emplace_back(rig.plugin->GetParam(param)->GetName());
    tail.insert(tail.end(), {"-", "Fixed GUI Scale", "-", "Copy EQ1 settings to EQ2", "Copy EQ2 settings to EQ1",
                             "Set smart silence processing globally"});
    ASSERT_GE(texts.size(), tail.size());
    EXPECT_EQ(std::vector<std::string>(texts.end() - static_cast<long>(tail.size()), texts.end()), tail);
    const auto at = [&](const char* text) { return std::find(texts.begin(), texts.end(), text) - texts.begin(); };
    EXPECT_LT(at("Tooltips"), at("Reset GUI scale"));
    EXPECT_EQ(at("Reset GUI scale") + 1, at("Set Min GUI scale"));
}

// The oversampling pair toggles (a click on the lit key turns it off); the loudness-matching keys only select.
TEST(StripFrame, OversamplingKeysToggleAndLoudnessMatchingKeysSelect)
{
    EditorRig rig;
    const auto click = [&](float x, float y)
    {
        rig.g->OnMouseDown(x, y, IMouseMod(true));
        rig.g->OnMouseUp(x, y, IMouseMod(true));
        rig.plugin->OnIdle();
    };
    struct Step
    {
        int param;
        float x, y;
        double after;
    };
    const Step steps[] = {
        {kOversampling, 622, 273, 1}, {kOversampling, 622, 273, 0}, {kOversampling, 622, 305, 2},
        {kOversampling, 622, 273, 1}, {kOversampling, 622, 273, 0}, {kQvrnLiteMode, 807, 83, 2},
        {kQvrnLiteMode, 807, 83, 2},  {kQvrnLiteMode, 783, 83, 1},  {kQvrnLiteMode, 759, 83, 0},
    };
    for (const Step& s : steps)
    {
        click(s.x, s.y);
        EXPECT_EQ(rig.Value(s.param), s.after) << s.param << " at " << s.x << ", " << s.y;
    }
}
