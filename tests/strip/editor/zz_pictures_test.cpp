/*
 * Renders the editor to PNG files under /tmp/se_pics and prints one control's text colour. No
 * picture is compared with anything, so Dump passes whatever it draws. One rig serves a whole
 * scale, so settings carry over into later shots and their order matters.
 */
#include "tests/strip/editor/EditorRig.h"

#include <gtest/gtest.h>
using namespace strip;
TEST(Pictures, Dump)
{
    for (float scale : {1.f, 2.f})
    {
        EditorRig rig(48000.0, scale);
        rig.Set(kInVolumeL, -6.0);
        auto shot = [&](const std::string& name)
        {
            rig.RenderSine(0.6, 1000.0, 0.5);
            rig.g->WritePng(("/tmp/se_pics/" + name + (scale > 1 ? "@2x" : "") + ".png").c_str());
        };
        for (int theme = 0; theme < 9; ++theme)
        {
            rig.Set(kTheme, theme);
            // At 2x only themes 0 and 5 are drawn, eight pictures against 36 at 1x.
            if (scale > 1 && theme != 0 && theme != 5) continue;
            rig.Set(kDisplayConfiguration, 0);
            shot("vu_t" + std::to_string(theme));
            for (int d = 1; d < 4; ++d)
            {
                rig.Set(kDisplayConfiguration, d);
                rig.Set(d == 1 ? kScopeConfigPage : d == 2 ? kSpectrumConfigPage : kPeakConfigPage, 1);
                rig.Set(d == 1 ? kScopeShowOut : d == 2 ? kSpectrumShowOut : kPeakShowOut, 1);
                if (d == 2) rig.Set(kSpectrumShowEq, 1);
                shot("d" + std::to_string(d) + "_t" + std::to_string(theme));
            }
        }
        // The module shots keep display configuration 3 from the loop above; only the theme goes
        // back to 0.
        rig.Set(kTheme, 0);
        for (int m = 0; m < 9; ++m)
        {
            rig.Set(kModuleDisplayMode, m);
            if (m == 8) rig.Set(kEqDisplayMode, 1);
            shot("m" + std::to_string(m));
        }
    }
}
TEST(Pictures, Ink)
{
    EditorRig rig;
    rig.Set(kTheme, 5);
    IControl* c = nullptr;
    // There is no break, so if several controls carry tag 3 the last one is reported.
    for (int i = 0; i < rig.g->NControls(); ++i)
        if (rig.g->GetControl(i)->GetTag() == 3) c = rig.g->GetControl(i);
    ASSERT_NE(c, nullptr);
    printf("ink %d %d %d hidden5=%d\n", c->GetText().fgColor.R, c->GetText().fgColor.G, c->GetText().fgColor.B,
           rig.Control(rig.editor->ThemeBackground(5))->IsHidden());
}
