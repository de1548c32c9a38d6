// PNG decoding from memory and per-frame resampling, cached per resource and scale.
#include "framework/graphics/BitmapImage.h"

#include "framework/graphics/IBitmap.h"
#include "framework/plugin/Resources.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>

namespace
{
// Shares one image per embedded resource and hands out its frames resampled to a requested scale.
// Creating an image reads just the PNG header for its size; pixels are decoded when Scaled first
// needs them, and each resampled strip is then kept until the image dies. IBitmap holds the shared
// ownership, while the global map only observes, so the last owner's release frees the surfaces
// and removes the entry. The mutex guards that map, not the surfaces inside an image.
std::mutex gImageMutex;
// Keyed by the address of the resource's data, not by its content.
std::map<const unsigned char*, std::weak_ptr<BitmapImage>> gImages;
std::atomic<int> gDecoded{0};

// PNG: 8-byte signature, then the IHDR chunk (length, "IHDR", width, height big-endian).
bool ReadPngSize(const EmbeddedResource& r, int& w, int& h)
{
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // 24 bytes reach to the end of the height field: signature 8, chunk length 4, type 4, width 4,
    // height 4.
    if (r.size < 24 || std::memcmp(r.data, kSignature, 8) != 0 || std::memcmp(r.data + 12, "IHDR", 4) != 0)
        return false;
    auto be32 = [&](std::size_t at)
    {
        return (uint32_t(r.data[at]) << 24) | (uint32_t(r.data[at + 1]) << 16) | (uint32_t(r.data[at + 2]) << 8) |
               uint32_t(r.data[at + 3]);
    };
    w = static_cast<int>(be32(16));
    h = static_cast<int>(be32(20));
    // A field of 2^31 or more turns negative in the int and is rejected here along with zero.
    return w > 0 && h > 0;
}

struct MemoryReader
{
    const unsigned char* data;
    std::size_t size, pos;
};

cairo_status_t ReadFromMemory(void* closure, unsigned char* out, unsigned int length)
{
    auto* reader = static_cast<MemoryReader*>(closure);
    if (reader->pos + length > reader->size) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(out, reader->data + reader->pos, length);
    reader->pos += length;
    return CAIRO_STATUS_SUCCESS;
}

cairo_surface_t* Decode(const EmbeddedResource& r)
{
    MemoryReader reader{r.data, r.size, 0};
    cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(ReadFromMemory, &reader);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
    {
        // Cairo reports failure through an error surface rather than a null pointer, so the status
        // is tested and callers get null instead.
        cairo_surface_destroy(surface);
        return nullptr;
    }
    ++gDecoded;
    return surface;
}
} // namespace

std::shared_ptr<BitmapImage> BitmapImage::Get(const EmbeddedResource& resource, const EmbeddedResource* hiRes,
                                              int density)
{
    std::lock_guard lock(gImageMutex);
    // While an image lives, the hiRes and density it was first made with stand; later callers'
    // values are not looked at.
    if (auto existing = gImages[resource.data].lock()) return existing;
    std::shared_ptr<BitmapImage> image(new BitmapImage());
    image->mResource = resource;
    if (hiRes) image->mHiRes = *hiRes;
    if (!ReadPngSize(resource, image->mWidth, image->mHeight)) image->mWidth = image->mHeight = 0;
    if (density > 1)
    {
        // Width and height are kept in layout units: 200 pixels at density 2 count as 100.
        image->mWidth /= density;
        image->mHeight /= density;
    }
    gImages[resource.data] = image;
    return image;
}

BitmapImage::~BitmapImage()
{
    for (auto& [key, surface] : mScaled) cairo_surface_destroy(surface);
    if (mDecoded) cairo_surface_destroy(mDecoded);
    if (mDecodedHiRes) cairo_surface_destroy(mDecodedHiRes);
    std::lock_guard lock(gImageMutex);
    auto found = gImages.find(mResource.data);
    // Another thread may have called Get after the last owner let go but before this lock was
    // taken. The entry then belongs to a new, live image and has to stay.
    if (found != gImages.end() && found->second.expired()) gImages.erase(found);
}

int BitmapImage::NDecoded()
{
    return gDecoded.load();
}

int BitmapImage::NLive()
{
    std::lock_guard lock(gImageMutex);
    int n = 0;
    // expired() takes no ownership. A temporary shared_ptr could end up the last owner, and its
    // destructor would lock this same mutex again.
    for (const auto& [data, image] : gImages) n += image.expired() ? 0 : 1;
    return n;
}

int BitmapImage::ScaledSize(int size, float scale)
{
    return std::max(1, static_cast<int>(std::lround(size * scale)));
}

cairo_surface_t* BitmapImage::Source(float scale)
{
    if (scale > 1.f && mHiRes.data)
    {
        if (!mDecodedHiRes) mDecodedHiRes = Decode(mHiRes);
        // If the high-resolution version cannot be decoded, the ordinary one is used.
        if (mDecodedHiRes) return mDecodedHiRes;
    }
    if (!mDecoded) mDecoded = Decode(mResource);
    return mDecoded;
}

cairo_surface_t* BitmapImage::Scaled(float scale, int nFrames, bool horizontal)
{
    if (mWidth <= 0 || nFrames < 1) return nullptr;
    const auto scaleKey = static_cast<uint64_t>(std::lround(scale * 1000.f));
    // Bit 0 is the orientation, the frame count sits above it, and the scale in thousandths starts
    // at bit 20: scale 1.5 is stored as 1500. Scales that round to the same thousandth share a
    // surface.
    const uint64_t key = (scaleKey << 20) | (static_cast<uint64_t>(nFrames) << 1) | (horizontal ? 1u : 0u);
    if (auto found = mScaled.find(key); found != mScaled.end()) return found->second;

    cairo_surface_t* source = Source(scale);
    if (!source) return nullptr;
    // Source pixels per layout unit: a 400-pixel source for a width of 200 gives 2.
    const double sourceScale = cairo_image_surface_get_width(source) / static_cast<double>(mWidth);
    const int fw = horizontal ? mWidth / nFrames : mWidth, fh = horizontal ? mHeight : mHeight / nFrames;
    const int sw = ScaledSize(fw, scale), sh = ScaledSize(fh, scale);
    cairo_surface_t* scaled =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, horizontal ? sw * nFrames : sw, horizontal ? sh : sh * nFrames);
    cairo_t* cr = cairo_create(scaled);
    // Each frame is resampled on its own, so no frame bleeds into its neighbour at fractional scales.
    for (int i = 0; i < nFrames; ++i)
    {
        const double cellX = horizontal ? i * sw : 0, cellY = horizontal ? 0 : i * sh;
        cairo_save(cr);
        cairo_rectangle(cr, cellX, cellY, sw, sh);
        cairo_clip(cr);
        cairo_translate(cr, cellX, cellY);
        // The factor comes from the rounded cell, not from scale: a frame 33 wide at 1.5 gets a
        // 50-pixel cell and is stretched to fill it exactly.
        cairo_scale(cr, sw / (fw * sourceScale), sh / (fh * sourceScale));
        const double fx = horizontal ? i * fw * sourceScale : 0, fy = horizontal ? 0 : i * fh * sourceScale;
        // A view of the one frame: the filter pads at the frame's own edges and never reads its neighbour.
        cairo_surface_t* frame = cairo_surface_create_for_rectangle(source, fx, fy, fw * sourceScale, fh * sourceScale);
        cairo_pattern_t* pattern = cairo_pattern_create_for_surface(frame);
        cairo_pattern_set_filter(pattern, sw == fw * sourceScale ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_BEST);
        cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
        cairo_set_source(cr, pattern);
        cairo_paint(cr);
        // The pattern holds its own reference to the frame, so this gives up only ours.
        cairo_surface_destroy(frame);
        cairo_pattern_destroy(pattern);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    // The cache owns the surface; callers borrow it and must not destroy it.
    mScaled[key] = scaled;
    return scaled;
}

IBitmap::IBitmap(const EmbeddedResource& resource, const EmbeddedResource* hiRes, int nFrames, bool horizontal,
                 int density)
    : mImage(BitmapImage::Get(resource, hiRes, density)), mFrames(std::max(1, nFrames)), mHorizontal(horizontal)
{
    mWidth = mImage->Width();
    mHeight = mImage->Height();
    // An unreadable header leaves the bitmap without an image, and SurfaceAt then returns null.
    if (mWidth == 0) mImage.reset();
}

cairo_surface_t* IBitmap::SurfaceAt(float scale) const
{
    return mImage ? mImage->Scaled(scale, mFrames, mHorizontal) : nullptr;
}

int IBitmap::ScaledFrameWidth(float scale) const
{
    // Shares its rounding with Scaled, so drawing code and the cells agree.
    return BitmapImage::ScaledSize(FrameWidth(), scale);
}
int IBitmap::ScaledFrameHeight(float scale) const
{
    return BitmapImage::ScaledSize(FrameHeight(), scale);
}
