// The page logic's settings of the three displays, taken from the plug-in's parameters, and the host rule.
#include "strip/editor/IVPeakLevelControlKr.h"
#include "strip/editor/IVScopeControlKrExt.h"
#include "strip/editor/IVSpectrumControlKr.h"
#include "tests/strip/editor/EditorRig.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

using namespace strip;

namespace
{
// A control of another type gives null, which is why the callers assert the result before they use
// it.
template <class T> T* Display(EditorRig& rig, int tag)
{
    return dynamic_cast<T*>(rig.g->GetControlWithTag(tag));
}
} // namespace

TEST(PageSettings, SpectrumTiltSpeedAndSwitchesFollowTheirParameters)
{
    EditorRig rig;
    auto* spectrum = Display<IVSpectrumControlKr>(rig, SpectrumFrame::kTag);
    ASSERT_NE(spectrum, nullptr);
    // The parameter's value is the index into this table, so choice 3 has to give a tilt of 4.5.
    // The values are exact in a float, which allows the comparison without a tolerance.
    const float tilts[] = {0.f, 1.5f, 3.f, 4.5f, 6.f};
    for (int k = 0; k < 5; ++k)
    {
        rig.Set(kSpectrumTilt, k);
        EXPECT_EQ(spectrum->mTilt, tilts[k]) << k;
    }
    // The averaging follower is set for each speed: 10^(-1 / (ms / 1000 x rate x 0.005)).
    const float speeds[] = {10.f, 50.f, 100.f};
    for (int k = 0; k < 3; ++k)
    {
        rig.Set(kSpectrumSpeed, k);
        EXPECT_EQ(spectrum->mSpeedMs, speeds[k]) << k;
        // With N = ms / 1000 x rate x 0.005 the coefficient raised to the power N is 0.1, so the
        // follower falls to a tenth in N steps. At a rate of 48000, 10 ms gives N = 2.4 and a
        // coefficient of about 0.383, and 100 ms gives N = 24 and about 0.909. The rate is read
        // from the analysis itself, so the expected value follows it.
        const double coefficient =
            std::pow(10.0, -1.0 / (speeds[k] / 1000.0 * spectrum->Analysis().Rate() * 0.02 * 0.25));
        EXPECT_NEAR(spectrum->Analysis().AverageFollower().attack, coefficient, 1e-5) << k;
    }
    // A pointer to the member lets one loop check each switch against its own parameter.
    struct Flag
    {
        int param;
        bool IVSpectrumControlKr::*member;
    };
    // Both values are set in turn, so a member that merely starts with the expected value cannot
    // pass.
    for (const Flag& f : {Flag{kSpectrumShowRtMax, &IVSpectrumControlKr::mShowRTMax},
                          Flag{kSpectrumShowBars, &IVSpectrumControlKr::mShowBars},
                          Flag{kSpectrumShowEq, &IVSpectrumControlKr::mShowEQ}})
        for (int v : {1, 0})
        {
            rig.Set(f.param, v);
            EXPECT_EQ(spectrum->*f.member, v != 0) << f.param;
        }
    for (int trace = 0; trace < 3; ++trace)
    {
        // This relies on the three show parameters following one another in the order of the
        // traces.
        const int param = kSpectrumShowIn + trace;
        for (int v : {0, 1})
        {
            rig.Set(param, v);
            EXPECT_EQ(spectrum->mShowTrace[static_cast<size_t>(trace)], v == 1) << trace;
        }
        EXPECT_EQ(spectrum->mTraceColorOld[static_cast<size_t>(trace)].A, 64);
    }
    rig.Set(kSpectrumSignalMode, 3);
    EXPECT_EQ(spectrum->mSignalMode, 3);
}

TEST(PageSettings, ScopeTracesAndTimeScaleFollowTheirParameters)
{
    EditorRig rig;
    auto* scope = Display<IVScopeControlKrExt>(rig, ScopeFrame::kTag);
    ASSERT_NE(scope, nullptr);
    // The first number is the alpha, then come red, green and blue. The old trace keeps the colour
    // of the new one and differs in alpha only: 32 instead of 192 for the output.
    const IColor in(192, 255, 64, 0), sc(192, 0, 255, 64), out(192, 0, 64, 255);
    EXPECT_EQ(scope->mTraceColor[0], in);
    EXPECT_EQ(scope->mTraceColor[1], sc);
    EXPECT_EQ(scope->mTraceColor[2], out);
    EXPECT_EQ(scope->mTraceColorOld[2], IColor(32, 0, 64, 255));
    for (int trace = 0; trace < 3; ++trace)
        for (int v : {0, 1})
        {
            rig.Set(kScopeShowIn + trace, v);
            EXPECT_EQ(scope->mShowTrace[static_cast<size_t>(trace)], v == 1) << trace;
        }
    for (int k : {0, 4, 9})
    {
        rig.Set(kScopeTimeScale, k);
        EXPECT_EQ(scope->mTimeScale, k);
    }
}

TEST(PageSettings, PeakRowsScaleAndEndlessModeFollowTheirParameters)
{
    EditorRig rig;
    auto* peak = Display<IVPeakLevelControlKr>(rig, PeakLevelPoint::kTag);
    ASSERT_NE(peak, nullptr);
    const float bottoms[] = {-12.f, -18.f, -24.f, -36.f, -48.f};
    for (int k = 0; k < 5; ++k)
    {
        rig.Set(kPeakMeterScale, k);
        EXPECT_EQ(peak->ScaleBottom(), bottoms[k]) << k;
    }
    struct Rows
    {
        int showOut, showIn, clip;
    };
    // The two cases are opposites, so rows 0, 1 and 4 are each seen both shown and hidden. Rows 2
    // and 3 have no setting changed here and stay hidden throughout.
    for (const Rows& r : {Rows{1, 0, 1}, Rows{0, 1, 0}})
    {
        rig.Set(kPeakShowOut, r.showOut);
        rig.Set(kPeakShowIn, r.showIn);
        rig.Set(kClipOnOff, r.clip);
        EXPECT_EQ(peak->mRowVisible[0], r.showOut == 1);
        EXPECT_EQ(peak->mRowVisible[1], r.showIn == 1);
        EXPECT_FALSE(peak->mRowVisible[2]);
        EXPECT_FALSE(peak->mRowVisible[3]);
        EXPECT_EQ(peak->mRowVisible[4], r.clip == 1);
    }
    EXPECT_EQ(peak->mLineColor[4], IColor(128, 255, 255, 0));
    // "infinite" is the endless history; leaving it starts a fresh one.
    rig.Set(kPeakSpeed, 4);
    EXPECT_TRUE(peak->mEndless);
    // One point is handed straight to the control as raw bytes, without any audio being rendered.
    // It moves the endless position to 1 and gives the return to a finite speed something to
    // clear: afterwards the position is 0 and the newest value of the first row is 0 again, not
    // 0.5.
    PeakLevelPoint point;
    point.ctrlTag = PeakLevelPoint::kTag;
    point.outputPeak = 0.5f;
    peak->OnMsgFromDelegate(0, sizeof point, &point);
    EXPECT_EQ(peak->History().endlessPosition, 1u);
    rig.Set(kPeakSpeed, 1);
    EXPECT_FALSE(peak->mEndless);
    EXPECT_EQ(peak->History().endlessPosition, 0u);
    EXPECT_EQ(peak->History().rows[0].back(), 0.f);
}

// In one host the input/output link switch is never shown.
TEST(PageSettings, TheInputOutputLinkIsHiddenOnlyInProtools)
{
    for (bool protools : {false, true})
    {
        EditorRig rig;
        if (protools)
        {
            rig.plugin->SetHost("Protools");
            ASSERT_EQ(rig.plugin->GetHost(), 2);
            // The host's name arrives when the editor is already open, so a setting is changed
            // afterwards to have the page logic work with the new host.
            rig.Set(kTheme, 1);
        }
        // Counting the visible controls also catches a second link switch: exactly one is expected
        // outside that host.
        int shown = 0;
        for (int i = 0; i < rig.g->NControls(); ++i)
            shown += rig.Control(i)->GetParamIdx() == kLinkInOutVolume && rig.Visible(i);
        EXPECT_EQ(shown, protools ? 0 : 1);
    }
}

namespace
{
// Pixels of `r` that differ between the editor drawn with the mouse away and with it at the rectangle's centre.
int HoverChanges(EditorRig& rig, const IRECT& r)
{
    // Each call returns a new surface that belongs to the caller. The two pictures need different
    // file names only to stay apart in the rig's folder.
    const auto draw = [&](const char* name)
    {
        const std::string path = rig.folder.Path() + "/" + name;
        EXPECT_TRUE(rig.g->WritePng(path.c_str()));
        return cairo_image_surface_create_from_png(path.c_str());
    };
    // The resting point is in the editor's bottom left corner; a rectangle to be compared must not
    // contain it, or both pictures would show a hover.
    rig.g->OnMouseMove(2, 738, IMouseMod());
    cairo_surface_t* away = draw("away.png");
    rig.g->OnMouseMove(r.MW(), r.MH(), IMouseMod());
    cairo_surface_t* over = draw("over.png");
    // One stride serves both pictures because they have the same size and format. Rows are found
    // by the stride and not by 4 times the width, since cairo may pad them.
    const int stride = cairo_image_surface_get_stride(away);
    const unsigned char* a = cairo_image_surface_get_data(away);
    const unsigned char* b = cairo_image_surface_get_data(over);
    int changed = 0;
    // A control may reach past the editor's edge: only the picture's own pixels count.
    const int bottom = std::min(static_cast<int>(r.B), cairo_image_surface_get_height(away));
    const int right = std::min(static_cast<int>(r.R), cairo_image_surface_get_width(away));
    for (int y = std::max(static_cast<int>(r.T), 0); y < bottom; ++y)
        for (int x = std::max(static_cast<int>(r.L), 0); x < right; ++x)
            changed += std::memcmp(a + y * stride + 4 * x, b + y * stride + 4 * x, 4) != 0;
    // `a` and `b` point into these surfaces, so they are released only after the comparison.
    cairo_surface_destroy(away);
    cairo_surface_destroy(over);
    return changed;
}
} // namespace

// Hovering a knob or a fader shows its value, unless the value texts are switched off.
TEST(PageSettings, HidingTheOverlayTextsSilencesEveryKnobAndFader)
{
    EditorRig rig;
    // A tooltip drawn over the control would count as changed pixels, so tooltips are off and only
    // the value text is left to appear.
    rig.Set(kToggleTooltips, 0);
    const int knob = rig.editor->GetGroup(StripEditor::kKnobOverlay).back();
    const int fader = rig.editor->GetGroup(StripEditor::kFaderOverlay).front();
    rig.Set(kModuleDisplayMode, 6); // the saturation page, whose mix knob is the last knob of the list
    // The texts are left on first: this proves that hovering changes the picture at all, without
    // which the 0 expected with the texts hidden would mean nothing.
    for (int hide : {0, 1})
    {
        rig.Set(kHideKnobOverlayText, hide);
        for (int index : {knob, fader})
        {
            const int changed = HoverChanges(rig, rig.Control(index)->GetRECT());
            if (hide)
                EXPECT_EQ(changed, 0) << index;
            else
                EXPECT_GT(changed, 0) << index;
        }
    }
}
