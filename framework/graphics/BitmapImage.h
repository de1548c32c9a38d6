// The decoded picture of one embedded PNG and its copies resampled for each scale drawn at.
#pragma once

#include "framework/plugin/Resources.h"

#include <cairo.h>
#include <cstdint>
#include <map>
#include <memory>

class BitmapImage
{
public:
    // One image per resource in the process, alive while an editor holds it. A resource drawn at `density` times its
    // size in editor units (a "name@4x.png" kept alone) counts its size divided by it. UI thread.
    static std::shared_ptr<BitmapImage> Get(const EmbeddedResource& resource, const EmbeddedResource* hiRes,
                                            int density = 1);
    ~BitmapImage();
    BitmapImage(const BitmapImage&) = delete;
    BitmapImage& operator=(const BitmapImage&) = delete;

    // Size read from the PNG header, without decoding; 0 x 0 when it is no PNG.
    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    cairo_surface_t* Scaled(float scale, int nFrames, bool horizontal);
    static int ScaledSize(int size, float scale);

    // Images decoded so far in the process, and images alive now (measures for tests and the benchmark).
    static int NDecoded();
    static int NLive();

private:
    BitmapImage() = default;
    cairo_surface_t* Source(float scale);

    // Copies of the table's entries; the bytes they point to are the bundle's and live as long as it.
    EmbeddedResource mResource{};
    EmbeddedResource mHiRes{};
    int mWidth = 0, mHeight = 0;
    cairo_surface_t* mDecoded = nullptr;
    cairo_surface_t* mDecodedHiRes = nullptr;
    std::map<uint64_t, cairo_surface_t*> mScaled;
};
