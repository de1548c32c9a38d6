// Reading embedded bitmaps back for inspection.
#include "tests/art/Decode.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// Cursor over the resource's bytes, which it doesn't own; `at` counts the bytes already handed to
// cairo.
struct Reader
{
    const unsigned char* data;
    std::size_t size;
    std::size_t at = 0;
};

cairo_status_t Read(void* closure, unsigned char* out, unsigned int length)
{
    auto* r = static_cast<Reader*>(closure);
    // Cairo needs exactly `length` bytes, so a request past the end fails whole and leaves `at`
    // unmoved.
    if (r->at + length > r->size) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(out, r->data + r->at, length);
    r->at += length;
    return CAIRO_STATUS_SUCCESS;
}
} // namespace

Surface DecodePng(const EmbeddedResource& resource)
{
    Reader reader{resource.data, resource.size};
    // The whole stream is read before this call returns, so a Reader on the stack lives long
    // enough.
    cairo_surface_t* s = cairo_image_surface_create_from_png_stream(Read, &reader);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS)
    {
        // On failure cairo returns an error surface rather than null, and it still has to be
        // released.
        cairo_surface_destroy(s);
        return nullptr;
    }
    return Surface(s);
}

Colour PixelAt(cairo_surface_t* surface, int x, int y)
{
    // Pending drawing must reach memory before the pixels are read directly. x and y aren't
    // checked here; SampleAt clamps them first.
    cairo_surface_flush(surface);
    const unsigned char* row =
        cairo_image_surface_get_data(surface) + static_cast<long>(y) * cairo_image_surface_get_stride(surface);
    const unsigned p = reinterpret_cast<const unsigned*>(row)[x];
    const double a = ((p >> 24) & 255) / 255.0;
    if (a == 0) return {0, 0, 0, 0};
    // Stored channels are premultiplied: red 64 with alpha 128 gives 64/128 = 0.5. Zero alpha has
    // returned already, avoiding a division by zero.
    return {((p >> 16) & 255) / 255.0 / a, ((p >> 8) & 255) / 255.0 / a, (p & 255) / 255.0 / a, a};
}

Colour SampleAt(cairo_surface_t* surface, double x, double y)
{
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    const double fx = x - 0.5, fy = y - 0.5;
    // For x = 3.25, fx is 2.75, so pixel 2 weighs 0.25 and pixel 3 weighs 0.75. Floor keeps the
    // weights within 0..1 left of the first centre too.
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    const double tx = fx - x0, ty = fy - y0;
    Colour out{0, 0, 0, 0};
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i)
        {
            const int px = std::clamp(x0 + i, 0, w - 1), py = std::clamp(y0 + j, 0, h - 1);
            const double weight = (i ? tx : 1 - tx) * (j ? ty : 1 - ty);
            const Colour c = PixelAt(surface, px, py);
            out.r += c.r * weight;
            out.g += c.g * weight;
            out.b += c.b * weight;
            out.a += c.a * weight;
        }
    return out;
}

double Distance(Colour a, Colour b)
{
    // Alpha takes no part: the result runs from 0 to about 1.73, black to white.
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}
