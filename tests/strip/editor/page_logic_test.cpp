// The page logic: what each setting shows, hides or greys, recomputed from the plug-in's values.
#include "tests/strip/editor/EditorRig.h"

#include <gtest/gtest.h>

using namespace strip;

namespace
{
// Counts the group's controls that are shown at this moment, so 0 means the whole group is hidden.
int VisibleIn(const EditorRig& rig, StripEditor::Group group)
{
    int n = 0;
    for (int index : rig.editor->GetGroup(group)) n += rig.Visible(index) ? 1 : 0;
    return n;
}

// The first control bound to `param` decides, whether it is visible or not; a parameter without a
// control also gives false.
bool Disabled(const EditorRig& rig, int param)
{
    for (int i = 0; i < rig.g->NControls(); ++i)
        if (rig.g->GetControl(i)->GetParamIdx() == param) return rig.g->GetControl(i)->IsDisabled();
    return false;
}
} // namespace

TEST(PageLogic, DisplayPagesAndTheirConfigurationStrips)
{
    EditorRig rig;
    using G = StripEditor;
    // Four of the five calibration knobs and, on a stereo output, both off overlays are hidden.
    EXPECT_EQ(VisibleIn(rig, G::kVuPage), 31 - 4 - 2);
    struct Case
    {
        int display, configParam;
        G::Group page, config;
        int pageCount, configCount;
    };
    // Opening a strip leaves its display's page complete. The scope's strip holds 9 controls but
    // shows 8, because two of them share a spot and take turns; the other two strips show all they
    // hold.
    for (const Case& c : {Case{1, kScopeConfigPage, G::kScopePage, G::kScopeConfig, 4, 8},
                          Case{2, kSpectrumConfigPage, G::kSpectrumPage, G::kSpectrumConfig, 3, 11},
                          Case{3, kPeakConfigPage, G::kPeakPage, G::kPeakConfig, 3, 7}})
    {
        rig.Set(kDisplayConfiguration, c.display);
        rig.Set(c.configParam, 1);
        EXPECT_EQ(VisibleIn(rig, c.page), c.pageCount);
        EXPECT_EQ(VisibleIn(rig, c.config), c.configCount) << c.display;
        // Adds up what is still visible of the other displays, strips included; a single control
        // left over from the page before makes the sum differ from 0.
        int others = 0;
        for (G::Group g : {G::kVuPage, G::kScopePage, G::kScopeConfig, G::kSpectrumPage, G::kSpectrumConfig,
                           G::kPeakPage, G::kPeakConfig})
            if (g != c.page && g != c.config) others += VisibleIn(rig, g);
        EXPECT_EQ(others, 0);
        rig.Set(c.configParam, 0);
        EXPECT_EQ(VisibleIn(rig, c.config), 0);
    }
    // The loop-length box and the DAW-sync time menu share a spot: one of them, and only with the strip open.
    rig.Set(kDisplayConfiguration, 1);
    // The loop above left the scope's strip closed, so both boxes are hidden although the sync
    // mode is already on. Opening the strip then shows only the one that belongs to this mode.
    rig.Set(kScopeDawSyncMode, 1);
    EXPECT_FALSE(rig.Visible(rig.editor->ScopeLoopLength()));
    EXPECT_FALSE(rig.Visible(rig.editor->ScopeDawSyncTime()));
    rig.Set(kScopeConfigPage, 1);
    EXPECT_FALSE(rig.Visible(rig.editor->ScopeLoopLength()));
    EXPECT_TRUE(rig.Visible(rig.editor->ScopeDawSyncTime()));
}

TEST(PageLogic, VuFacesFollowBypassMonoAndTheMeterMode)
{
    EditorRig rig;
    const auto& left = rig.editor->VuMeter(0);
    const auto& right = rig.editor->VuMeter(1);
    EXPECT_TRUE(rig.Visible(right.base));
    // Meter mode 3 belongs to the short-listed `kEbuSlReference`, which stands second below: the
    // list is not in the order of the modes. The other four knobs must be hidden.
    rig.Set(kMeterMode, 3);
    for (int param : {kVuReference, kEbuSlReference, kEbuMlReference, kRmsReference, kPeakReference})
    {
        int shown = 0;
        for (int index : rig.editor->GetGroup(StripEditor::kVuPage))
            shown += rig.Visible(index) && rig.Control(index)->GetParamIdx() == param;
        EXPECT_EQ(shown, param == kEbuSlReference ? 1 : 0) << param;
    }
    // Mono puts only the right meter under its off overlay, and the left one keeps its face.
    rig.Set(kForceMonoMode, 1);
    EXPECT_TRUE(rig.Visible(left.base));
    EXPECT_TRUE(rig.Visible(right.off));
    EXPECT_FALSE(rig.Visible(right.base));
    // Mono is still set here, so the right meter was off already; the left one is what shows the
    // effect of the bypass.
    rig.Set(kByPass, 1);
    EXPECT_TRUE(rig.Visible(left.off));
    EXPECT_TRUE(rig.Visible(right.off));
    EXPECT_FALSE(rig.Visible(left.base));
}

TEST(PageLogic, OneEqPageAndOneModulePageWithTheirRules)
{
    EditorRig rig;
    using G = StripEditor;
    // The order is that of the values of `kModuleDisplayMode` used below: index 2 is the first
    // de-esser page and index 6 the saturation page.
    const G::Group modules[] = {G::kGate0Page, G::kGate1Page, G::kDees0Page,  G::kDees1Page, G::kComp0Page,
                                G::kComp1Page, G::kSatPage,   G::kLimit0Page, G::kLimit1Page};
    // Demands that the other eight pages are hidden. The shown page is compared with its own
    // count, so its size is checked separately by the caller.
    const auto onlyModule = [&](G::Group shown)
    {
        for (G::Group g : modules) EXPECT_EQ(VisibleIn(rig, g), g == shown ? VisibleIn(rig, shown) : 0) << g;
    };
    // Nothing has been set yet: a fresh editor opens on the first compressor page and the first EQ
    // page.
    onlyModule(G::kComp0Page);
    EXPECT_EQ(VisibleIn(rig, G::kComp0Page), 25);
    EXPECT_EQ(VisibleIn(rig, G::kEq0Page), 36);
    rig.Set(kEqDisplayMode, 1);
    EXPECT_EQ(VisibleIn(rig, G::kEq0Page), 0);
    EXPECT_EQ(VisibleIn(rig, G::kEq1Page), 36);

    // A de-esser shows the compressor panel and meter from a ratio of 1 up, the expander's below.
    rig.Set(kModuleDisplayMode, 2);
    onlyModule(G::kDees0Page);
    // 1.0 is the edge and still counts as compressor; 0.5 lies below it and brings the expander's
    // panel and meter.
    for (double ratio : {1.0, 0.5})
    {
        rig.Set(DynParam(kDees, 0, kDeesRatio), ratio);
        const bool compressor = ratio >= 1.0;
        EXPECT_EQ(rig.Visible(rig.editor->DeesPanel(0, 0)), compressor) << ratio;
        EXPECT_EQ(rig.Visible(rig.editor->DeesPanel(0, 1)), !compressor) << ratio;
        EXPECT_EQ(rig.Visible(rig.editor->GrMeter(G::kMeterDees0)), compressor) << ratio;
        EXPECT_EQ(rig.Visible(rig.editor->GrMeter(G::kMeterDees0, true)), !compressor) << ratio;
        // Either way one panel and one meter of the two pairs are hidden, which leaves 29 of the
        // page's 31 controls.
        EXPECT_EQ(VisibleIn(rig, G::kDees0Page), 31 - 2);
    }

    // Classic saturation leaves only the odd harmonics of the four tone knobs.
    rig.Set(kModuleDisplayMode, 6);
    rig.Set(kSat_mode, 3);
    EXPECT_TRUE(Disabled(rig, kSat_stages));
    EXPECT_TRUE(Disabled(rig, kSat_driveeven));
    EXPECT_TRUE(Disabled(rig, kSat_fluctuation));
    EXPECT_FALSE(Disabled(rig, kSat_driveodd));
    // Mode 1 has to free all four knobs again, including the three that mode 3 has just greyed, so
    // the rule is seen working in both directions.
    rig.Set(kSat_mode, 1);
    for (int param : {kSat_stages, kSat_driveeven, kSat_driveodd, kSat_fluctuation}) EXPECT_FALSE(Disabled(rig, param));

    // The custom threshold only with the custom choice.
    EXPECT_TRUE(rig.Control(rig.editor->SspThreshold())->IsDisabled());
    // Choice 4 is the custom one. It has to enable both the threshold and the click area that lies
    // over it, since the mouse reaches the threshold through that area.
    rig.Set(kSmartSilence, 4);
    EXPECT_FALSE(rig.Control(rig.editor->SspThreshold())->IsDisabled());
    EXPECT_FALSE(rig.Control(rig.editor->SspThresholdClick())->IsDisabled());
}

TEST(PageLogic, ThemesShowTheirOwnBackground)
{
    EditorRig rig;
    // Every background is looked at for every theme, so the test also fails when the previous
    // theme's background stays visible beside the new one.
    for (int theme = 0; theme < StripEditor::kThemes; ++theme)
    {
        rig.Set(kTheme, theme);
        for (int k = 0; k < StripEditor::kThemes; ++k)
            EXPECT_EQ(rig.Visible(rig.editor->ThemeBackground(k)), k == theme) << theme << " " << k;
    }
}
