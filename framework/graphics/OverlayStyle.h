// Look of what the editor draws over its controls (menus, text entry, message boxes, tooltips), in device pixels.
#pragma once

#include "framework/graphics/IColor.h"
#include "framework/graphics/IRECT.h"

#include <cairo.h>

namespace overlay
{
constexpr IColor kPanel(250, 246, 246, 244);
constexpr IColor kBorder(255, 120, 120, 120);
constexpr IColor kText(255, 20, 20, 20);
constexpr IColor kTextDisabled(255, 150, 150, 150);
constexpr IColor kHighlight(255, 44, 98, 176);
constexpr IColor kHighlightText(255, 255, 255, 255);
constexpr IColor kSeparator(255, 200, 200, 200);
constexpr IColor kShade(110, 0, 0, 0);
constexpr IColor kSelection(255, 160, 196, 240);

inline void SetColor(cairo_t* cr, const IColor& c)
{
    cairo_set_source_rgba(cr, c.R / 255.0, c.G / 255.0, c.B / 255.0, c.A / 255.0);
}

inline void Fill(cairo_t* cr, const IColor& c, const IRECT& r)
{
    SetColor(cr, c);
    cairo_rectangle(cr, r.L, r.T, r.W(), r.H());
    cairo_fill(cr);
}

// A one-pixel frame on the pixel grid.
inline void Frame(cairo_t* cr, const IColor& c, const IRECT& r)
{
    SetColor(cr, c);
    cairo_set_line_width(cr, 1.0);
    cairo_rectangle(cr, r.L + 0.5, r.T + 0.5, r.W() - 1.0, r.H() - 1.0);
    cairo_stroke(cr);
}
} // namespace overlay
