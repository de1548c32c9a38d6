// FreeType faces from memory and a per-size glyph cache.
#include "framework/graphics/TrueTypeFont.h"

#include "framework/os/Utf8.h"
#include "framework/plugin/Resources.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <mutex>

// Turns text into positioned glyph masks, sharing one FreeType library and one font object per
// resource. Get looks fonts up by the address of their data through weak pointers, so the registry
// keeps nothing alive; each font holds the library strongly, and the last one to go closes it.
// Advance and Draw walk a string in the same way, adding kerning and glyph advances, so measured
// and drawn positions agree. GetGlyph renders a glyph once per size and keeps it until the font is
// destroyed. The mutex guards the registry, not the glyph cache.
struct FontLibrary
{
    FT_Library library = nullptr;
    FontLibrary() { FT_Init_FreeType(&library); }
    ~FontLibrary()
    {
        if (library) FT_Done_FreeType(library);
    }
};

namespace
{
std::mutex gFontMutex;
std::weak_ptr<FontLibrary> gLibrary;
std::map<const unsigned char*, std::weak_ptr<TrueTypeFont>> gFonts;

int ToSize64(double pixelSize)
{
    // FreeType sizes count 1/64 pixel, so 13.5 becomes 864; the floor of 1 keeps a tiny size from
    // rounding to zero.
    return std::max(1, static_cast<int>(std::lround(pixelSize * 64.0)));
}
} // namespace

std::shared_ptr<TrueTypeFont> TrueTypeFont::Get(const EmbeddedResource& resource)
{
    std::lock_guard lock(gFontMutex);
    // The lookup adds an empty entry for a new resource. If loading fails it stays behind, but
    // counts as expired and so is not live.
    if (auto existing = gFonts[resource.data].lock()) return existing;
    auto library = gLibrary.lock();
    if (!library)
    {
        library = std::make_shared<FontLibrary>();
        if (!library->library) return nullptr;
        gLibrary = library;
    }
    FT_Face face = nullptr;
    // FreeType reads the buffer in place, so the resource data must outlive the font.
    if (FT_New_Memory_Face(library->library, resource.data, static_cast<FT_Long>(resource.size), 0, &face) != 0)
        return nullptr;
    std::shared_ptr<TrueTypeFont> font(new TrueTypeFont());
    font->mLibrary = std::move(library);
    font->mFace = face;
    gFonts[resource.data] = font;
    return font;
}

int TrueTypeFont::NLive()
{
    std::lock_guard lock(gFontMutex);
    int n = 0;
    for (const auto& [data, font] : gFonts) n += font.expired() ? 0 : 1;
    return n;
}

TrueTypeFont::~TrueTypeFont()
{
    for (auto& [key, glyph] : mGlyphs)
        if (glyph.mask) cairo_surface_destroy(glyph.mask);
    // The face must be closed while mLibrary is still held; members are released only after this
    // body ends.
    if (mFace) FT_Done_Face(static_cast<FT_Face>(mFace));
    // The destructor takes the registry lock itself, so the last reference to a font must not be
    // dropped by code holding it. This font's own entry has already expired here and is erased
    // too.
    std::lock_guard lock(gFontMutex);
    std::erase_if(gFonts, [](const auto& entry) { return entry.second.expired(); });
}

void TrueTypeFont::SetSize(int size64)
{
    if (size64 == mCurrentSize64) return;
    // A width of 0 means the same as the height, and at 72 dpi one point is one pixel. The face
    // has a single current size, so loading and kerning both set it first.
    FT_Set_Char_Size(static_cast<FT_Face>(mFace), 0, size64, 72, 72);
    mCurrentSize64 = size64;
}

const TrueTypeFont::Glyph& TrueTypeFont::GetGlyph(unsigned glyphIndex, int size64)
{
    // The size fills the high 32 bits and the glyph index the low ones, so each pair has its own
    // key.
    const uint64_t key = (static_cast<uint64_t>(size64) << 32) | glyphIndex;
    auto found = mGlyphs.find(key);
    if (found != mGlyphs.end()) return found->second;
    Glyph glyph;
    SetSize(size64);
    auto face = static_cast<FT_Face>(mFace);
    if (FT_Load_Glyph(face, glyphIndex, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) == 0)
    {
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        glyph.advance = face->glyph->advance.x / 64.0;
        glyph.left = face->glyph->bitmap_left;
        glyph.top = face->glyph->bitmap_top;
        if (bitmap.width > 0 && bitmap.rows > 0 && bitmap.pixel_mode == FT_PIXEL_MODE_GRAY)
        {
            const int w = static_cast<int>(bitmap.width), h = static_cast<int>(bitmap.rows);
            glyph.mask = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
            cairo_surface_flush(glyph.mask);
            unsigned char* dst = cairo_image_surface_get_data(glyph.mask);
            const int stride = cairo_image_surface_get_stride(glyph.mask);
            // The pixels are copied because the next load reuses FreeType's glyph slot. Rows go
            // one by one, since cairo's stride and FreeType's pitch can differ.
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) dst[y * stride + x] = bitmap.buffer[y * bitmap.pitch + x];
            cairo_surface_mark_dirty(glyph.mask);
        }
    }
    // A glyph that failed to load is kept too, blank and with no advance, so it isn't tried again.
    // Map references survive later insertions.
    return mGlyphs.emplace(key, glyph).first->second;
}

double TrueTypeFont::Kerning(unsigned previous, unsigned index, int size64)
{
    auto face = static_cast<FT_Face>(mFace);
    if (!previous || !index || !FT_HAS_KERNING(face)) return 0.0;
    SetSize(size64);
    FT_Vector kerning;
    return FT_Get_Kerning(face, previous, index, FT_KERNING_DEFAULT, &kerning) == 0 ? kerning.x / 64.0 : 0.0;
}

double TrueTypeFont::Advance(std::string_view text, double pixelSize)
{
    const int size64 = ToSize64(pixelSize);
    auto face = static_cast<FT_Face>(mFace);
    double x = 0.0;
    unsigned previous = 0;
    for (std::size_t pos = 0; pos < text.size();)
    {
        const unsigned index = FT_Get_Char_Index(face, utf8::Decode(text, pos));
        x += Kerning(previous, index, size64);
        x += GetGlyph(index, size64).advance;
        previous = index;
    }
    return x;
}

double TrueTypeFont::Ascent(double pixelSize) const
{
    auto face = static_cast<FT_Face>(mFace);
    return pixelSize * face->ascender / face->units_per_EM;
}

double TrueTypeFont::Descent(double pixelSize) const
{
    auto face = static_cast<FT_Face>(mFace);
    // FreeType gives the descender as negative below the baseline; the sign is turned to return a
    // positive distance.
    return -pixelSize * face->descender / face->units_per_EM;
}

void TrueTypeFont::Draw(cairo_t* cr, std::string_view text, double x, double baseline, double pixelSize)
{
    const int size64 = ToSize64(pixelSize);
    auto face = static_cast<FT_Face>(mFace);
    cairo_save(cr);
    cairo_identity_matrix(cr);
    const double y = std::round(baseline);
    unsigned previous = 0;
    for (std::size_t pos = 0; pos < text.size();)
    {
        const unsigned index = FT_Get_Char_Index(face, utf8::Decode(text, pos));
        x += Kerning(previous, index, size64);
        const Glyph& glyph = GetGlyph(index, size64);
        // Only the drawn position is rounded; x keeps its fraction, so rounding errors don't add
        // up along the line.
        if (glyph.mask) cairo_mask_surface(cr, glyph.mask, std::round(x) + glyph.left, y - glyph.top);
        x += glyph.advance;
        previous = index;
    }
    cairo_restore(cr);
}
