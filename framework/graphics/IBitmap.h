// A bitmap of the editor: an embedded PNG holding N frames side by side or stacked, drawn at the editor's scale.
#pragma once

#include <cairo.h>
#include <memory>
#include <string>

struct EmbeddedResource;
class BitmapImage;

class IBitmap
{
public:
    IBitmap() = default;
    // `hiRes` (may be nullptr) is a twice-as-large drawing of the same picture, used above scale 1. A resource drawn
    // at `density` times its size in editor units stands alone, its sizes divided by it.
    IBitmap(const EmbeddedResource& resource, const EmbeddedResource* hiRes, int nFrames, bool framesAreHorizontal,
            int density = 1);

    bool IsValid() const { return static_cast<bool>(mImage); }
    // Sizes in editor units (the pixels of the picture at scale 1).
    int W() const { return mWidth; }
    int H() const { return mHeight; }
    int N() const { return mFrames; }
    bool GetFramesAreHorizontal() const { return mHorizontal; }
    int FrameWidth() const { return mHorizontal ? mWidth / mFrames : mWidth; }
    int FrameHeight() const { return mHorizontal ? mHeight : mHeight / mFrames; }

    // The frames resampled for this scale: decoded on first use and kept, shared by every editor of the process.
    // Frame i (from 0) lies at i x the scaled frame size. nullptr when the PNG does not decode.
    cairo_surface_t* SurfaceAt(float scale) const;
    int ScaledFrameWidth(float scale) const;
    int ScaledFrameHeight(float scale) const;

private:
    std::shared_ptr<BitmapImage> mImage;
    int mWidth = 0, mHeight = 0, mFrames = 1;
    bool mHorizontal = false;
};
