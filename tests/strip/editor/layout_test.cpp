// The layout: its groups and indices as the page logic needs them, the same at every opening, and every control of
// the tables reachable by the mouse on its page.
#include "strip/editor/IVPeakLevelControlKr.h"
#include "strip/editor/IVScopeControlKrExt.h"
#include "strip/editor/IVSpectrumControlKr.h"
#include "tests/strip/editor/EditorRig.h"

#include <algorithm>
#include <cairo.h>
#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <set>

using namespace strip;

TEST(StripLayout, GroupsHoldEachPagesControlsOnceAtEveryOpening)
{
    EditorRig rig;
    ASSERT_NE(rig.editor, nullptr);
    const std::map<StripEditor::Group, size_t> sizes = {
        {StripEditor::kVuPage, 31},
        {StripEditor::kScopePage, 4},
        {StripEditor::kScopeConfig, 9},
        {StripEditor::kSpectrumPage, 3},
        {StripEditor::kSpectrumConfig, 11},
        {StripEditor::kPeakPage, 3},
        {StripEditor::kPeakConfig, 7},
        {StripEditor::kRoutingOnOff, 13},
        {StripEditor::kRoutingSolo, 13},
        {StripEditor::kEq0Page, 36},
        {StripEditor::kEq1Page, 36},
        {StripEditor::kComp0Page, 25},
        {StripEditor::kComp1Page, 25},
        {StripEditor::kGate0Page, 23},
        {StripEditor::kGate1Page, 23},
        {StripEditor::kDees0Page, 31},
        {StripEditor::kDees1Page, 31},
        {StripEditor::kLimit0Page, 12},
        {StripEditor::kLimit1Page, 12},
        {StripEditor::kSatPage, 11},
        {StripEditor::kFaderOverlay, 4},
        // clip ceiling and calibration, EQ, then per instance compressor, gate, de-esser, limiter, and saturation
        {StripEditor::kKnobOverlay, 6 + 34 + 2 * (8 + 7 + 11 + 3) + 5},
    };
    const auto check = [&](const char* when)
    {
        for (const auto& [group, size] : sizes) EXPECT_EQ(rig.editor->GetGroup(group).size(), size) << when << group;
        const auto& eq0 = rig.editor->GetGroup(StripEditor::kEq0Page);
        const auto& eq1 = rig.editor->GetGroup(StripEditor::kEq1Page);
        for (size_t k = 0; k < eq0.size(); ++k) EXPECT_EQ(eq1[k], eq0[k] + 1);
    };
    check("first opening");
    const int controls = rig.g->NControls();
    rig.Reopen();
    ASSERT_NE(rig.editor, nullptr);
    check("second opening");
    EXPECT_EQ(rig.g->NControls(), controls);
}

TEST(StripLayout, IndicesNameTheControlsThePartsWorkThrough)
{
    EditorRig rig;
    const StripEditor& e = *rig.editor;
    EXPECT_NE(dynamic_cast<IVScopeControlKrExt*>(rig.g->GetControlWithTag(7)), nullptr);
    EXPECT_NE(dynamic_cast<IVSpectrumControlKr*>(rig.g->GetControlWithTag(8)), nullptr);
    EXPECT_NE(dynamic_cast<IVPeakLevelControlKr*>(rig.g->GetControlWithTag(9)), nullptr);
    const auto& left = e.VuMeter(0);
    const auto& right = e.VuMeter(1);
    for (auto [a, b] : {std::pair{left.base, right.base}, std::pair{left.needle, right.needle},
                        std::pair{left.rightText, right.rightText}})
        EXPECT_EQ(b, a + 12);
    EXPECT_EQ(rig.Control(left.base)->GetRECT(), IRECT(290, 53, 489, 183));
    // The 13th slot's rows and the display rectangle derived from its base bitmap.
    const auto& onOff = e.GetGroup(StripEditor::kRoutingOnOff);
    EXPECT_EQ(rig.Control(onOff[12])->GetRECT().T, 649.f);
    EXPECT_EQ(rig.Control(onOff[12] - 13)->GetRECT(), IRECT(740, 647, 788, 667));
    EXPECT_EQ(rig.g->GetControlWithTag(8)->GetRECT(), IRECT(278, 48, 720, 178));
    // The loop-length box and the DAW-sync menu share a spot; the theme backgrounds lie in theme order.
    EXPECT_EQ(rig.Control(e.ScopeLoopLength())->GetRECT().L, rig.Control(e.ScopeDawSyncTime())->GetRECT().L);
    for (int k = 1; k < StripEditor::kThemes; ++k) EXPECT_EQ(e.ThemeBackground(k), e.ThemeBackground(0) + k);
    EXPECT_EQ(std::string(rig.Control(e.QvrnFreezeButton())->GetTooltip()),
              "Freeze QV-RN Lite gain and set QV-RN to off");
}

namespace
{
// The control the mouse reaches at (x, y): the last visible, enabled one whose rectangle holds the point.
int ControlAt(IGraphics& g, float x, float y)
{
    for (int i = g.NControls() - 1; i >= 0; --i)
    {
        const IControl* c = g.GetControl(i);
        if (!c->IsHidden() && !c->IsDisabled() && !c->GetIgnoreMouse() && c->GetRECT().Contains(x, y)) return i;
    }
    return -1;
}
} // namespace

TEST(StripLayout, EveryParameterOfAPageIsReachableByTheMouseThere)
{
    EditorRig rig;
    // Pages: every display, each EQ page and each module page (with a saturation mode that enables every knob),
    // each meter mode and the DAW sync; then each configuration strip, which lies over the monitor buttons while
    // it is open, for its own controls.
    std::set<int> unreachable, seen;
    const ControlGroup* only = nullptr;
    const auto sweep = [&]
    {
        std::map<int, bool> reached;
        for (int i = 0; i < rig.g->NControls(); ++i)
        {
            const IControl* c = rig.g->GetControl(i);
            const int param = c->GetParamIdx();
            if (param < 0 || c->IsHidden() || c->GetRECT().Empty()) continue;
            if (only && std::find(only->begin(), only->end(), i) == only->end()) continue;
            const IRECT r = c->GetRECT().Intersect(rig.g->GetBounds());
            const int at = ControlAt(*rig.g, r.MW(), r.MH());
            const bool ok = at >= 0 && rig.g->GetControl(at)->GetParamIdx() == param;
            reached[param] = reached[param] || ok;
            seen.insert(param);
        }
        for (const auto& [param, ok] : reached)
            if (!ok) unreachable.insert(param);
    };
    for (int display = 0; display < 4; ++display)
    {
        rig.Set(kDisplayConfiguration, display);
        for (int mode = 0; mode < 5 && display == 0; ++mode)
        {
            rig.Set(kMeterMode, mode);
            sweep();
        }
        for (int sync = 0; sync < 2 && display == 1; ++sync)
        {
            rig.Set(kScopeDawSyncMode, sync);
            sweep();
        }
        sweep();
    }
    rig.Set(kSat_mode, 1);
    for (int eq = 0; eq < 2; ++eq)
    {
        rig.Set(kEqDisplayMode, eq);
        sweep();
    }
    for (int page = 0; page < 9; ++page)
    {
        rig.Set(kModuleDisplayMode, page);
        sweep();
    }
    struct Strip
    {
        int display, configPage;
        StripEditor::Group group;
    };
    for (const Strip& strip : {Strip{1, kScopeConfigPage, StripEditor::kScopeConfig},
                               Strip{2, kSpectrumConfigPage, StripEditor::kSpectrumConfig},
                               Strip{3, kPeakConfigPage, StripEditor::kPeakConfig}})
    {
        rig.Set(kDisplayConfiguration, strip.display);
        rig.Set(strip.configPage, 1);
        only = &rig.editor->GetGroup(strip.group);
        for (int sync = 0; sync < 2; ++sync)
        {
            rig.Set(kScopeDawSyncMode, sync);
            sweep();
        }
    }
    // The custom threshold shows under its click area, which sets it from the input's level.
    unreachable.erase(kSspCustomThreshold);
    for (int param : unreachable) ADD_FAILURE() << "parameter " << param << " is not reachable on its page";
    // Every host parameter but the menu-only ones has a control on some page.
    const std::set<int> menuOnly = {
        kGuiScale,           kToggleTooltips,  kOnlineUpdateCheck,     kEQ_Tolerances,       kHideKnobOverlayText,
        kForceMonoMode,      kClipPosition,    kQvrnLiteStartPosition, kQvrnLiteEndPosition, kAnalogueNoiseLevelMode,
        kQvrnLiteGain,       kScopeZoomTime,   kScopeOffsetTime,       kScopeZoomMag,        kSpectrumZoomFreq,
        kSpectrumOffsetFreq, kSpectrumZoomMag, kSpectrumOffsetMag,     kSpectrumZoomEq,      kLinkInOutVolume};
    for (int p = 0; p < kNumParams; ++p)
    {
        EXPECT_TRUE(menuOnly.count(p) || seen.count(p)) << "parameter " << p << " has no visible control";
    }
}

namespace
{
struct PngDeleter
{
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Picture = std::unique_ptr<cairo_surface_t, PngDeleter>;

Picture Draw(EditorRig& rig)
{
    const std::string path = rig.folder.Path() + "/editor.png";
    EXPECT_TRUE(rig.g->WritePng(path.c_str()));
    return Picture(cairo_image_surface_create_from_png(path.c_str()));
}
} // namespace

// The display pages' screen stops above y 182, where the monitor buttons and the smart-silence lamp begin: their
// captions look as on the VU page (whose meter faces end at y 183), and their top rows take the click.
TEST(StripLayout, DisplayScreensLeaveTheMonitorCaptionsAndTheLampInViewAndInReach)
{
    EditorRig rig;
    const Picture vu = Draw(rig);
    const IRECT band(520, 183, 722, 191);
    const int monitor = ControlAt(*rig.g, 580, 200), lamp = ControlAt(*rig.g, 707, 200);
    ASSERT_EQ(rig.Control(monitor)->GetParamIdx(), kMonitorMode0);
    ASSERT_EQ(rig.Control(lamp)->GetParamIdx(), kSmartSilence);
    for (int display = 1; display < 4; ++display)
    {
        rig.Set(kDisplayConfiguration, display);
        for (int k = 0; k < 5; ++k) EXPECT_EQ(ControlAt(*rig.g, 584.5f + 23 * k, 182.5f), monitor) << display;
        EXPECT_EQ(ControlAt(*rig.g, 707, 183.5f), lamp) << display;
        const Picture page = Draw(rig);
        ASSERT_EQ(cairo_surface_status(page.get()), CAIRO_STATUS_SUCCESS);
        cairo_surface_flush(vu.get());
        const int stride = cairo_image_surface_get_stride(page.get());
        const unsigned char* a = cairo_image_surface_get_data(vu.get());
        const unsigned char* b = cairo_image_surface_get_data(page.get());
        int differ = 0;
        for (int y = static_cast<int>(band.T); y < static_cast<int>(band.B); ++y)
            for (int x = static_cast<int>(band.L); x < static_cast<int>(band.R); ++x)
                differ += std::memcmp(a + y * stride + 4 * x, b + y * stride + 4 * x, 4) != 0;
        EXPECT_EQ(differ, 0) << "display " << display;
    }
}
