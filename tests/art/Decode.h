// Reading embedded bitmaps back for inspection.
#pragma once

#include "framework/plugin/Resources.h"

#include <cairo.h>
#include <memory>

struct SurfaceDeleter
{
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// The PNG as an image surface, or nullptr when it does not decode.
Surface DecodePng(const EmbeddedResource& resource);

struct Colour
{
    double r, g, b, a; // straight (not premultiplied), 0..1
};
// The pixel at (x, y) in stored pixels.
Colour PixelAt(cairo_surface_t* surface, int x, int y);
// The colour at a point (pixel i covers i .. i + 1), interpolated between the four nearest pixel centres.
Colour SampleAt(cairo_surface_t* surface, double x, double y);
double Distance(Colour a, Colour b);
