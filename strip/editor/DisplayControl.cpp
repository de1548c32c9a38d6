// The analysis displays' shared shell.
#include "strip/editor/DisplayControl.h"

#include "framework/graphics/IGraphics.h"
#include "framework/plugin/IParam.h"

#include <algorithm>

// Binds a control's values to parameters and draws the frame around a display's own picture. The
// constructor lists one value per parameter, or a single unbound value when none is given, so
// index 0 exists either way. Draw is fixed here and calls DrawWidget between the background and
// the label and frame, which therefore lie on top. The value helpers convert between normalised
// values and parameter units, and the static helpers wrap cairo calls.
DisplayControl::DisplayControl(const IRECT& bounds, std::initializer_list<int> params, const char* label,
                               const IVStyle& style, bool drawBackground)
    : IControl(bounds), mStyle(style), mLabel(label ? label : ""), mDrawBackground(drawBackground),
      mWidgetBounds(bounds)
{
    mVals.clear();
    for (int p : params) mVals.push_back({p, 0.0});
    if (mVals.empty()) mVals.push_back({kNoParameter, 0.0});
}

void DisplayControl::SetValueClamped(float value, int valIdx)
{
    const IParam* p = GetParam(valIdx);
    if (!p) return;
    const float v = std::min(std::max(value, static_cast<float>(p->GetMin())), static_cast<float>(p->GetMax()));
    SetValue(p->ToNormalized(v), valIdx);
}

void DisplayControl::ResetValueToDefault(int valIdx)
{
    if (const IParam* p = GetParam(valIdx)) SetValue(p->ToNormalized(p->GetDefault()), valIdx);
}

// A value bound to no parameter has no range to convert with, so it comes back as stored.
float DisplayControl::GetParamValue(int valIdx) const
{
    const IParam* p = GetParam(valIdx);
    return p ? static_cast<float>(p->FromNormalized(GetValue(valIdx))) : static_cast<float>(GetValue(valIdx));
}

void DisplayControl::OnResize()
{
    mWidgetBounds = mRECT;
    mTargetRECT = mRECT;
}

void DisplayControl::Draw(IGraphics& g)
{
    if (mDrawBackground) g.FillRect(mStyle.Color(kBG), mRECT, &mBlend);
    DrawWidget(g);
    if (mStyle.showLabel && !mLabel.empty()) g.DrawText(mStyle.labelText, mLabel.c_str(), mWidgetBounds, &mBlend);
    if (mStyle.drawFrame) g.DrawRect(mStyle.Color(kFR), mWidgetBounds, mStyle.frameThickness);
}

// Pushes the whole cairo state, so the matching Unclip also undoes a line width, source, join or
// antialias mode set in between. An unmatched call would leave the clip in force for whatever is
// drawn next.
void DisplayControl::Clip(IGraphics& g, const IRECT& r)
{
    cairo_t* cr = g.GetDrawContext();
    cairo_save(cr);
    cairo_rectangle(cr, r.L, r.T, r.W(), r.H());
    cairo_clip(cr);
}

void DisplayControl::Unclip(IGraphics& g)
{
    cairo_restore(g.GetDrawContext());
}

void DisplayControl::SetColor(cairo_t* cr, const IColor& c, const IBlend* blend)
{
    cairo_set_source_rgba(cr, c.R / 255.0, c.G / 255.0, c.B / 255.0, c.A / 255.0 * (blend ? blend->weight : 1.f));
}

// Beyond y0 and y1 a cairo linear gradient goes on with its end colours, so a caller may span just
// part of the plot.
void DisplayControl::SetVerticalGradient(cairo_t* cr, float y0, const IColor& c0, float y1, const IColor& c1)
{
    cairo_pattern_t* pattern = cairo_pattern_create_linear(0.0, y0, 0.0, y1);
    cairo_pattern_add_color_stop_rgba(pattern, 0.0, c0.R / 255.0, c0.G / 255.0, c0.B / 255.0, c0.A / 255.0);
    cairo_pattern_add_color_stop_rgba(pattern, 1.0, c1.R / 255.0, c1.G / 255.0, c1.B / 255.0, c1.A / 255.0);
    cairo_set_source(cr, pattern);
    // The context holds its own reference to the source, so dropping this one frees nothing still
    // in use.
    cairo_pattern_destroy(pattern);
}

void DisplayControl::DrawVerticalLine(IGraphics& g, const IColor& c, const IRECT& r, float z, float thickness)
{
    // The offset is cut to whole units: z 0.5 in a rectangle 101 wide gives L + 50.
    const float x = r.L + static_cast<float>(static_cast<int>(z * (r.R - r.L)));
    g.DrawLine(c, x, r.T, x, r.B, thickness);
}

void DisplayControl::DrawHorizontalLine(IGraphics& g, const IColor& c, float y, float x0, float x1, float thickness)
{
    g.DrawLine(c, x0, y, x1, y, thickness);
}

IText DisplayControl::LabelText(EVAlign valign, const IColor* color) const
{
    IText t = mStyle.labelText;
    t.valign = valign;
    if (color) t.fgColor = *color;
    return t;
}

IRECT DisplayControl::DrawGridLabel(IGraphics& g, const IText& text, const char* str, const IRECT& box,
                                    const IRECT& area) const
{
    const IRECT r = g.MeasureText(text, str, box);
    // Text that just touches the edge of `area` still counts as inside.
    if (r.L < area.L || r.R > area.R || r.T < area.T || r.B > area.B) return IRECT();
    g.DrawText(text, str, box, &mBlend);
    return r;
}

void DisplayControl::DrawReadoutText(IGraphics& g, const IText& text, const char* str, const IRECT& box) const
{
    // Wide enough at the sides to cover a grid label centred a few units away.
    constexpr float kPlateSide = 5.f, kPlateTop = 1.f;
    const IRECT r = g.MeasureText(text, str, box);
    g.FillRect(mStyle.Color(kBG), IRECT(r.L - kPlateSide, r.T - kPlateTop, r.R + kPlateSide, r.B + kPlateTop), &mBlend);
    g.DrawText(text, str, box, &mBlend);
}
