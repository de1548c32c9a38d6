// A strip of equal frames drawn with cairo at the stored resolution, addressed in scale-1 units.
#pragma once

#include <cairo.h>
#include <string>
#include <vector>

class Canvas
{
public:
    // width and height of one frame at scale 1; the image is `scale` times larger, frames stacked vertically.
    Canvas(double width, double height, int frames, int scale);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // A context whose origin is the top left of the frame, in scale-1 units. Valid until the next call.
    cairo_t* Frame(int index);
    // The whole image, in scale-1 units (frames one below the other).
    cairo_t* Whole();

    double Width() const { return mWidth; }
    double Height() const { return mHeight; }
    int Frames() const { return mFrames; }
    int Scale() const { return mScale; }
    cairo_surface_t* Surface() const { return mSurface; }

    std::vector<unsigned char> Png();

private:
    void Release();

    double mWidth;
    double mHeight;
    int mFrames;
    int mScale;
    cairo_surface_t* mSurface;
    cairo_t* mContext = nullptr;
};

// Pixel access to an image surface (premultiplied ARGB); flushes on construction and marks dirty on destruction.
class Pixels
{
public:
    explicit Pixels(cairo_surface_t* surface);
    ~Pixels();
    Pixels(const Pixels&) = delete;
    Pixels& operator=(const Pixels&) = delete;

    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    unsigned* Row(int y) { return reinterpret_cast<unsigned*>(mData + static_cast<long>(y) * mStride); }

    // Composites a straight colour of coverage `alpha` over pixel (x, y).
    void Blend(int x, int y, double r, double g, double b, double alpha);

private:
    cairo_surface_t* mSurface;
    unsigned char* mData;
    int mWidth;
    int mHeight;
    int mStride;
};
