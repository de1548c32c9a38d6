// Every bitmap the layouts name is in its bundle's table, at the layout's size and frame count; the fonts load.
#include "art/OstrelnogpuResources.h"
#include "art/RambethV2Resources.h"
#include "tests/art/Decode.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
struct Expected
{
    std::string name; // stored name
    int frameWidth;   // pixels as stored
    int frameHeight;
    int frames;
};

// The tilt equaliser's table: sizes at scale 1, stored at twice that.
std::vector<Expected> TiltBitmaps()
{
    struct Row
    {
        const char* stem;
        int frames, w, h;
    };
    const Row rows[] = {
        {"background", 1, 420, 400},
        {"led_active", 2, 48, 48},
        {"clip_protection", 2, 64, 32},
        {"auto_gain", 2, 64, 32},
        {"led_limit", 2, 48, 48},
        {"DA_button", 3, 24, 24},
        {"selector_filtermode", 5, 64, 32},
        {"selector_chanmode", 5, 64, 32},
        {"simple_parameter", 1, 64, 32},
        {"balance_gain", 31, 256, 256},
        {"mix", 21, 54, 54},
        {"gain", 49, 54, 54},
        {"led_clip", 11, 94, 28},
        {"button_resize", 2, 16, 16},
        {"pluginmenu", 2, 23, 23},
        {"iconupdateavailable", 2, 12, 24},
    };
    std::vector<Expected> out;
    for (const Row& r : rows) out.push_back({std::string(r.stem) + "@2x.png", r.w * 2, r.h * 2, r.frames});
    return out;
}

// The meter's table: frame sizes as stored (four times scale 1), per theme and shared.
std::vector<Expected> MeterBitmaps()
{
    struct Row
    {
        const char* stem;
        const char* tail;
        int frames, w, h;
    };
    const Row perTheme[] = {
        {"tadouble", "", 1, 3776, 144},
        {"tasingle", "", 1, 1888, 144},
        {"bg", "", 1, 1888, 1088},
        {"bgppm", "", 1, 1888, 1088},
        {"bgvu", "", 1, 1300, 412},
        {"peakled", "", 51, 128, 128},
        {"current", "", 1, 408, 240},
        {"max", "", 1, 408, 240},
        {"metermode", "", 7, 456, 160},
        {"needleghost", "", 1, 1888, 2176},
        {"needle", "", 1, 1888, 2176},
        {"frame", "", 1, 1888, 1088},
        {"frame", "_add", 1, 1888, 1088},
        {"processingmode", "", 5, 256, 120},
        {"processingmode", "1", 2, 256, 120},
        {"onoff", "", 2, 64, 64},
        {"redneedlemode", "", 3, 64, 64},
        {"pregain", "", 31, 236, 236},
        {"linkgain", "", 2, 106, 106},
        {"gainmatch", "", 2, 106, 106},
    };
    std::vector<Expected> out;
    for (int theme = 1; theme <= 5; ++theme)
        for (const Row& r : perTheme)
        {
            char name[64];
            std::snprintf(name, sizeof name, "%s%02d%s@4x.png", r.stem, theme, r.tail);
            const bool deluxeKey =
                theme == 5 && (std::string(r.stem) == "linkgain" || std::string(r.stem) == "gainmatch");
            out.push_back({name, deluxeKey ? 85 : r.w, deluxeKey ? 85 : r.h, r.frames});
        }
    const Expected shared[] = {
        {"themes@4x.png", 256, 88, 5},
        {"layout@4x.png", 74, 74, 2},
        {"button_resize@4x.png", 64, 64, 2},
        {"menu01@4x.png", 80, 80, 2},
        {"prev01@4x.png", 80, 80, 2},
        {"next01@4x.png", 80, 80, 2},
        {"iconupdateavailable@4x.png", 48, 96, 2},
        {"setup_button@4x.png", 64, 64, 2},
        {"cfgpage@4x.png", 3776, 1088, 1},
        {"metermodeconfig@4x.png", 228, 80, 7},
        {"LEDpeakmodeconfig@4x.png", 228, 80, 2},
        {"value@4x.png", 184, 64, 1},
    };
    out.insert(out.end(), std::begin(shared), std::end(shared));
    return out;
}

const char* const kFonts[] = {"Roboto-Regular.ttf", "verdana.ttf", "verdanab.ttf"};

void ExpectTable(const ResourceTable& table, const std::vector<Expected>& bitmaps)
{
    // The bitmaps and the three fonts, nothing else.
    EXPECT_EQ(table.count, bitmaps.size() + 3);
    for (const Expected& e : bitmaps)
    {
        SCOPED_TRACE(e.name);
        const EmbeddedResource* r = table.Find(e.name);
        ASSERT_NE(r, nullptr);
        Surface image = DecodePng(*r);
        ASSERT_TRUE(image);
        EXPECT_EQ(cairo_image_surface_get_width(image.get()), e.frameWidth);
        EXPECT_EQ(cairo_image_surface_get_height(image.get()), e.frameHeight * e.frames);
    }
    for (const char* font : kFonts) EXPECT_NE(table.Find(font), nullptr) << font;
}
} // namespace

TEST(ArtResources, TiltTableHoldsEveryBitmapOfTheLayout)
{
    ExpectTable(RambethV2Resources(), TiltBitmaps());
}

TEST(ArtResources, MeterTableHoldsEveryBitmapOfTheFiveThemes)
{
    ExpectTable(OstrelnogpuResources(), MeterBitmaps());
}

TEST(ArtResources, UnknownNamesAreNotFound)
{
    EXPECT_EQ(RambethV2Resources().Find("background.png"), nullptr); // stored only at its resolution
    EXPECT_EQ(OstrelnogpuResources().Find("bg06@4x.png"), nullptr);
}

TEST(ArtResources, EmbeddedFontsLoadInCairo)
{
    struct Want
    {
        const char* file;
        const char* family;
        bool bold;
    };
    const Want wants[] = {{"Roboto-Regular.ttf", "Roboto", false},
                          {"verdana.ttf", "DejaVu Sans", false},
                          {"verdanab.ttf", "DejaVu Sans", true}};
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    for (const ResourceTable* table : {&RambethV2Resources(), &OstrelnogpuResources()})
        for (const Want& w : wants)
        {
            SCOPED_TRACE(w.file);
            const EmbeddedResource* r = table->Find(w.file);
            ASSERT_NE(r, nullptr);
            FT_Face face = nullptr;
            ASSERT_EQ(FT_New_Memory_Face(library, r->data, static_cast<FT_Long>(r->size), 0, &face), 0);
            EXPECT_STREQ(face->family_name, w.family);
            EXPECT_EQ((face->style_flags & FT_STYLE_FLAG_BOLD) != 0, w.bold);

            cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 64, 32);
            cairo_t* cr = cairo_create(surface);
            cairo_font_face_t* cairoFace = cairo_ft_font_face_create_for_ft_face(face, 0);
            // cairo may keep the face in its cache: it frees the FreeType face when it lets go of it.
            static const cairo_user_data_key_t key{};
            cairo_font_face_set_user_data(cairoFace, &key, face,
                                          [](void* p) { FT_Done_Face(static_cast<FT_Face>(p)); });
            cairo_set_font_face(cr, cairoFace);
            cairo_set_font_size(cr, 14);
            cairo_text_extents_t e;
            cairo_text_extents(cr, "1000 Hz", &e);
            EXPECT_GT(e.width, 20);
            cairo_move_to(cr, 2, 20);
            cairo_show_text(cr, "1000 Hz");
            EXPECT_EQ(cairo_status(cr), CAIRO_STATUS_SUCCESS);
            cairo_destroy(cr);
            cairo_surface_destroy(surface);
            cairo_font_face_destroy(cairoFace);
        }
    // The library stays: faces in cairo's cache still use it.
}
