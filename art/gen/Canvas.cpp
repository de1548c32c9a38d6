// Frame strips on cairo image surfaces.
#include "art/gen/Canvas.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

// Holds a vertical strip of frames in one image surface, drawn through cairo contexts or changed
// pixel by pixel through Pixels. A canvas owns one context at a time, and Frame, Whole and Png
// each release the previous one first. Png encodes the finished strip into memory.
Canvas::Canvas(double width, double height, int frames, int scale)
    : mWidth(width), mHeight(height), mFrames(frames), mScale(scale),
      mSurface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(std::lround(width * scale)),
                                          static_cast<int>(std::lround(height * scale)) * frames))
{
    if (cairo_surface_status(mSurface) != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot create an image");
}

Canvas::~Canvas()
{
    Release();
    cairo_surface_destroy(mSurface);
}

// Clearing the pointer makes a second call harmless, as when the destructor follows Png.
void Canvas::Release()
{
    if (mContext) cairo_destroy(mContext);
    mContext = nullptr;
}

cairo_t* Canvas::Frame(int index)
{
    Release();
    mContext = cairo_create(mSurface);
    // Frame heights are whole pixels at the stored scale, so frames never share a pixel row.
    const double framePixels = std::lround(mHeight * mScale);
    // The offset is in pixels, so it must come before the scaling. With height 30 at scale 2,
    // frame 2 starts at row 120. The clip then keeps drawing out of the other frames.
    cairo_translate(mContext, 0, framePixels * index);
    cairo_scale(mContext, mScale, mScale);
    cairo_rectangle(mContext, 0, 0, mWidth, mHeight);
    cairo_clip(mContext);
    return mContext;
}

cairo_t* Canvas::Whole()
{
    Release();
    mContext = cairo_create(mSurface);
    cairo_scale(mContext, mScale, mScale);
    return mContext;
}

// Called by cairo for each piece of the encoded file, so the pieces must be appended in turn.
static cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length)
{
    auto* out = static_cast<std::vector<unsigned char>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

std::vector<unsigned char> Canvas::Png()
{
    Release();
    cairo_surface_flush(mSurface);
    std::vector<unsigned char> out;
    if (cairo_surface_write_to_png_stream(mSurface, AppendBytes, &out) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot encode a PNG");
    return out;
}

Pixels::Pixels(cairo_surface_t* surface)
    : mSurface(surface), mData((cairo_surface_flush(surface), cairo_image_surface_get_data(surface))),
      mWidth(cairo_image_surface_get_width(surface)), mHeight(cairo_image_surface_get_height(surface)),
      mStride(cairo_image_surface_get_stride(surface))
{
}

Pixels::~Pixels()
{
    // Tells cairo that the pixels changed behind its back, so a Pixels object should end before
    // cairo draws on the surface again.
    cairo_surface_mark_dirty(mSurface);
}

// The stored colour is already multiplied by its alpha, so only the incoming colour is multiplied
// here. White at alpha 0.5 over an empty pixel gives 128 in all four bytes. Points outside the
// image are ignored.
void Pixels::Blend(int x, int y, double r, double g, double b, double alpha)
{
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight || alpha <= 0) return;
    alpha = std::min(alpha, 1.0);
    unsigned& p = Row(y)[x];
    const double da = ((p >> 24) & 255) / 255.0;
    const double dr = ((p >> 16) & 255) / 255.0;
    const double dg = ((p >> 8) & 255) / 255.0;
    const double db = (p & 255) / 255.0;
    auto channel = [alpha](double src, double dst) { return src * alpha + dst * (1 - alpha); };
    const double oa = alpha + da * (1 - alpha);
    auto byte = [](double v) { return static_cast<unsigned>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    p = byte(oa) << 24 | byte(channel(r, dr)) << 16 | byte(channel(g, dg)) << 8 | byte(channel(b, db));
}
