// The tilt equaliser's editor drawn off-screen from the bundle's own artwork: size and scale, the controls' names
// and gestures, the controls "ZD" leaves without effect, and pictures at scale 1 and 2 to look at.
#include "art/RambethV2Resources.h"
#include "framework/graphics/IGraphics.h"
#include "tests/tilt/TiltTestSupport.h"
#include "tilt/TiltEditor.h"

#include <cairo.h>
#include <set>

namespace
{
// The control whose rectangle holds the point, topmost first, as the mouse finds it.
IControl* ControlAt(IGraphics& g, float x, float y)
{
    for (int i = g.NControls() - 1; i >= 0; --i)
        if (IControl* c = g.GetControl(i); !c->IsHidden() && c->GetRECT().Contains(x, y)) return c;
    return nullptr;
}

// The brightest pixel inside a rectangle (editor units) of the back buffer as last painted.
int Brightest(IGraphics& g, const IRECT& r)
{
    cairo_surface_t* surface = g.GetBackBuffer();
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const float scale = g.GetDrawScale();
    int most = 0;
    for (int y = static_cast<int>(r.T * scale); y < static_cast<int>(r.B * scale); ++y)
        for (int x = static_cast<int>(r.L * scale); x < static_cast<int>(r.R * scale); ++x)
        {
            const unsigned char* p = data + y * stride + x * 4;
            most = std::max({most, static_cast<int>(p[0]), static_cast<int>(p[1]), static_cast<int>(p[2])});
        }
    return most;
}

void Click(IGraphics& g, float x, float y)
{
    g.OnMouseDown(x, y, IMouseMod());
    g.OnMouseUp(x, y, IMouseMod());
}
} // namespace

class TiltEditorTest : public TiltPluginTest
{
protected:
    IGraphics& Open(RambethV2& plugin)
    {
        AttachTiltEditor(plugin, RambethV2Resources());
        auto* g = static_cast<IGraphics*>(plugin.OpenWindow(nullptr));
        if (!g) throw std::runtime_error("no editor");
        return *g;
    }
};

TEST_F(TiltEditorTest, OpensAtTheScaleOfGuiScaleWithTheCornerInPlace)
{
    for (const auto& [scale, width, height] : {std::tuple{1.0, 420, 400}, {1.5, 630, 600}, {2.0, 840, 800}})
    {
        auto plugin = Make();
        Edit(*plugin, tilt::kGuiScale, scale);
        EXPECT_FLOAT_EQ(plugin->GetEditorScale(), static_cast<float>(scale));
        IGraphics& g = Open(*plugin);
        EXPECT_EQ(g.Width(), width);
        EXPECT_EQ(g.Height(), height);
        // The corner square of 16 units, above everything else.
        const IRECT corner = g.GetControl(g.NControls() - 1)->GetRECT();
        EXPECT_GE(corner.L, 404.f);
        EXPECT_GE(corner.T, 384.f);
        EXPECT_LE(corner.R, 420.f);
        EXPECT_LE(corner.B, 400.f);
        EXPECT_EQ(ControlAt(g, 412, 392), g.GetControl(g.NControls() - 1));
    }
}

TEST_F(TiltEditorTest, EveryParameterHasANamedControlAndEveryControlIsDrawn)
{
    auto plugin = Make();
    IGraphics& g = Open(*plugin);
    std::set<int> bound;
    for (int i = 0; i < g.NControls(); ++i)
    {
        const IControl* c = g.GetControl(i);
        if (c->GetParamIdx() >= 0)
        {
            bound.insert(c->GetParamIdx());
            if (!c->GetRECT().Empty())
            {
                EXPECT_STREQ(c->GetTooltip(), c->GetParam()->GetName());
            }
        }
    }
    EXPECT_EQ(bound.size(), static_cast<std::size_t>(tilt::kNumParams));
    EXPECT_STREQ(ControlAt(g, 200, 250)->GetTooltip(), "Slope");
    EXPECT_STREQ(ControlAt(g, 15, 15)->GetTooltip(), "Plugin info and options");
    EXPECT_STREQ(ControlAt(g, 410, 15)->GetTooltip(), "Service not available");
}

TEST_F(TiltEditorTest, FilterModeButtonCyclesAndZeroLatencyDisablesWhatItIgnores)
{
    auto plugin = Make();
    IGraphics& g = Open(*plugin);
    const auto disabledAt = [&](float x, float y) { return ControlAt(g, x, y)->IsDisabled(); };
    const std::int32_t expected[] = {kFilterMinimumPhase, kFilterZeroLatency, kFilterLinearPhase};
    for (std::int32_t mode : expected)
    {
        Click(g, 20, 380);
        EXPECT_EQ(plugin->Settings().filterMode, mode);
        const bool zd = mode == kFilterZeroLatency;
        EXPECT_EQ(disabledAt(40, 70), zd);   // Quality
        EXPECT_EQ(disabledAt(180, 70), zd);  // Unit Gain
        EXPECT_EQ(disabledAt(370, 150), zd); // Limit Spectrum
        EXPECT_FALSE(disabledAt(245, 70));   // Clip Protection
    }

    // Faint, not merely deaf: the selector's bright legend loses most of its light.
    const IRECT quality(15, 57, 79, 89);
    g.WritePng(TILT_PICTURES "/editor-lp.png");
    const int lit = Brightest(g, quality);
    Click(g, 20, 380);
    Click(g, 20, 380);
    g.Paint();
    EXPECT_LT(Brightest(g, quality), lit / 2) << lit;
}

TEST_F(TiltEditorTest, DoubleClickOnTheCornerReturnsToScaleOne)
{
    auto plugin = Make();
    Edit(*plugin, tilt::kGuiScale, 1.5);
    IGraphics& g = Open(*plugin);
    g.OnMouseDblClick(412, 392, IMouseMod());
    plugin->OnIdle();
    EXPECT_DOUBLE_EQ(plugin->GetParam(tilt::kGuiScale)->Value(), 1.0);
    EXPECT_EQ(g.Width(), 420);
}

// Pictures for people: the default panel at scale 1 and a busy one at scale 2, with the longest frequency text.
TEST_F(TiltEditorTest, PicturesAtScaleOneAndTwo)
{
    auto plugin = Make();
    {
        IGraphics& g = Open(*plugin);
        ASSERT_TRUE(g.WritePng(TILT_PICTURES "/editor-1x.png"));
        plugin->CloseWindow();
    }
    const std::pair<int, double> busy[] = {{tilt::kCFrequency, 22000}, {tilt::kSlope, 85},    {tilt::kGain, -7.5},
                                           {tilt::kMix, 60},           {tilt::kQuality, 4},   {tilt::kChanMode, 3},
                                           {tilt::kChanMonitor, 4},    {tilt::kLimitFreq, 1}, {tilt::kByPass, 1},
                                           {tilt::kDAMode, 1},         {tilt::kGuiScale, 2.0}};
    for (const auto& [paramIdx, value] : busy) Edit(*plugin, paramIdx, value);
    IGraphics& g = Open(*plugin);
    ASSERT_TRUE(g.WritePng(TILT_PICTURES "/editor-2x.png"));
    cairo_surface_t* picture = cairo_image_surface_create_from_png(TILT_PICTURES "/editor-2x.png");
    EXPECT_EQ(cairo_image_surface_get_width(picture), 840);
    cairo_surface_destroy(picture);
}
