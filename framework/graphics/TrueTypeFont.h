// A TrueType font read from an embedded resource, its glyphs rendered by FreeType and drawn as cairo masks.
#pragma once

#include <cairo.h>
#include <cstdint>
#include <map>
#include <memory>
#include <string_view>

struct EmbeddedResource;
struct FontLibrary;

// Glyphs are rendered at the device pixel size they are drawn at and kept, so text is sharp at every scale. No cairo
// font object is made: nothing of ours stays in cairo's caches once the last editor closes. UI thread.
class TrueTypeFont
{
public:
    // The font of this resource, shared by every editor of the process while any holds it; nullptr when unreadable.
    static std::shared_ptr<TrueTypeFont> Get(const EmbeddedResource& resource);
    // Fonts alive in the process now.
    static int NLive();
    ~TrueTypeFont();
    TrueTypeFont(const TrueTypeFont&) = delete;
    TrueTypeFont& operator=(const TrueTypeFont&) = delete;

    // Sizes in device pixels.
    double Advance(std::string_view text, double pixelSize);
    double Ascent(double pixelSize) const;
    double Descent(double pixelSize) const; // positive
    // Draws with the current source of `cr` at a baseline in device coordinates (the matrix is ignored).
    void Draw(cairo_t* cr, std::string_view text, double x, double baseline, double pixelSize);

private:
    struct Glyph
    {
        cairo_surface_t* mask = nullptr; // A8, nullptr for a blank glyph
        int left = 0, top = 0;
        double advance = 0.0;
    };
    TrueTypeFont() = default;
    const Glyph& GetGlyph(unsigned glyphIndex, int size64);
    void SetSize(int size64);
    // The kerning of a glyph pair in pixels at a size in 1/64 pixels (26.6 fixed point); 0 without a pair or kerning.
    double Kerning(unsigned previous, unsigned index, int size64);

    std::shared_ptr<FontLibrary> mLibrary;
    void* mFace = nullptr; // FT_Face
    int mCurrentSize64 = -1;
    std::map<uint64_t, Glyph> mGlyphs;
};
