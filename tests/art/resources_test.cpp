// Every bitmap the layouts name is in its bundle's table, at the layout's size and frame count; the fonts load.
#include "art/OstrelnogpuResources.h"
#include "art/PellanV2Resources.h"
#include "art/RambethV2Resources.h"
#include "tests/art/Decode.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
// The common form the three layout tables are turned into, so that ExpectTable can check them
// alike. Sizes are doubles because the meter's quarter units don't all divide evenly.
struct Expected
{
    std::string name;  // layout name
    double frameWidth; // units at scale 1
    double frameHeight;
    // Frames are stacked top to bottom in one bitmap: the width is that of one frame, the height
    // that of all of them.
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
    // Sizes are those of a single frame. led_active, 2 frames of 48 by 48, is expected as 48 by 96
    // and, at twice the scale, as 96 by 192.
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
    for (const Row& r : rows) out.push_back({std::string(r.stem) + ".png", double(r.w), double(r.h), r.frames});
    return out;
}

// The meter's table: frame sizes as the layout gives them, at four times scale 1, per theme and shared.
std::vector<Expected> MeterBitmaps()
{
    // `tail` goes between the theme number and the extension, so "frame" with "_add" becomes
    // frame01_add.png for the first theme.
    struct Row
    {
        const char* stem;
        const char* tail;
        int frames, w, h;
    };
    // These 20 rows are repeated for each of the five themes, giving 100 entries before the shared
    // ones. A row added here therefore needs five new bitmaps, each at both scales.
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
            // The theme is padded to two digits and the tail follows directly: processingmode with
            // tail "1" in theme 3 is processingmode031.png.
            std::snprintf(name, sizeof name, "%s%02d%s.png", r.stem, theme, r.tail);
            // Theme 5 draws these two keys smaller, 85 / 4 = 21.25 units a side against 106 / 4 =
            // 26.5 in the other themes. The stems are wrapped in std::string so that == compares
            // text and not pointers.
            const bool deluxeKey =
                theme == 5 && (std::string(r.stem) == "linkgain" || std::string(r.stem) == "gainmatch");
            // Dividing by 4.0 keeps the fraction; an integer division would turn 21.25 into 21 and
            // spoil the expected size at twice the scale.
            out.push_back({name, (deluxeKey ? 85 : r.w) / 4.0, (deluxeKey ? 85 : r.h) / 4.0, r.frames});
        }
    // Present once whatever the theme. Names here come from the stem alone, so the 01 in menu01 is
    // fixed text and not a theme number.
    const Row shared[] = {
        {"themes", "", 5, 256, 88},
        {"layout", "", 2, 74, 74},
        {"button_resize", "", 2, 64, 64},
        {"menu01", "", 2, 80, 80},
        {"prev01", "", 2, 80, 80},
        {"next01", "", 2, 80, 80},
        {"iconupdateavailable", "", 2, 48, 96},
        {"setup_button", "", 2, 64, 64},
        {"cfgpage", "", 1, 3776, 1088},
        {"metermodeconfig", "", 7, 228, 80},
        {"LEDpeakmodeconfig", "", 2, 228, 80},
        {"value", "", 1, 184, 64},
    };
    for (const Row& r : shared) out.push_back({std::string(r.stem) + ".png", r.w / 4.0, r.h / 4.0, r.frames});
    return out;
}

// The channel strip's table: sizes at scale 1, stored at twice that.
std::vector<Expected> StripBitmaps()
{
    struct Row
    {
        const char* name;
        int frames, w, h;
    };
    // Names are without extension and must match the table's spelling, case included, since they
    // are looked up as they stand. Frame counts matter as much as sizes, because they multiply the
    // expected height.
    const Row rows[] = {
        {"BG_default", 1, 836, 740},
        {"BG_amber", 1, 836, 740},
        {"BG_black", 1, 836, 740},
        {"BG_red", 1, 836, 740},
        {"BG_purple", 1, 836, 740},
        {"BG_white", 1, 836, 740},
        {"BG_blue", 1, 836, 740},
        {"BG_turquoise", 1, 836, 740},
        {"BG_gold", 1, 836, 740},
        {"Scopebase2", 1, 450, 152},
        {"VU_off", 1, 199, 130},
        {"VUbase", 1, 199, 130},
        {"VUglass", 1, 199, 130},
        {"VUneedle", 51, 199, 130},
        {"VUneedle1", 51, 199, 130},
        {"button_2xOS", 2, 52, 32},
        {"button_2xOS1", 2, 52, 32},
        {"button_HF", 2, 26, 23},
        {"button_LF", 2, 26, 23},
        {"button_SC_HC", 2, 20, 11},
        {"button_SC_INT_EXT", 2, 36, 16},
        {"button_SC_LC", 2, 20, 11},
        {"button_SC_mon", 2, 36, 16},
        {"button_autorelease", 2, 25, 25},
        {"button_bypass", 2, 52, 32},
        {"button_link", 2, 17, 15},
        {"button_meter", 2, 22, 46},
        {"button_mon_mode", 2, 19, 44},
        {"button_mon_stereomono", 2, 33, 21},
        {"button_next", 2, 23, 23},
        {"button_onoff", 2, 19, 21},
        {"button_pol", 2, 24, 27},
        {"button_previous", 2, 23, 23},
        {"button_redo", 2, 24, 24},
        {"button_resize", 2, 16, 16},
        {"button_routeoffon", 2, 16, 16},
        {"button_routesolo", 2, 16, 16},
        {"button_solo", 2, 34, 34},
        {"button_solo_EQ", 2, 16, 16},
        {"button_switch", 2, 17, 32},
        {"button_themes", 2, 23, 23},
        {"button_undo", 2, 24, 24},
        {"config_button", 2, 16, 16},
        {"drop_EQ_12", 2, 51, 27},
        {"drop_chmode", 5, 67, 22},
        {"drop_comp_type", 4, 50, 22},
        {"drop_deesser_eq_type", 3, 30, 24},
        {"drop_deesser_listenmode", 3, 34, 21},
        {"drop_multi", 9, 64, 27},
        {"drop_route", 13, 48, 20},
        {"drop_sat_tube", 4, 50, 24},
        {"drop_slopes", 6, 19, 19},
        {"fader", 1, 56, 78},
        {"fadertrack", 1, 56, 384},
        {"gainmatch", 2, 27, 27},
        {"gr_meter", 31, 18, 100},
        {"gr_meter1", 31, 18, 100},
        {"gr_meter2", 31, 18, 100},
        {"gr_meter_base", 1, 18, 100},
        {"iconupdateavailable", 2, 12, 24},
        {"knob_large_grey", 51, 68, 68},
        {"knob_med_black", 51, 54, 54},
        {"knob_med_blue", 51, 54, 54},
        {"knob_med_red", 51, 54, 54},
        {"knob_mini_black", 101, 24, 24},
        {"knob_sat_stage", 5, 54, 54},
        {"knob_small_black", 101, 42, 42},
        {"knob_small_red", 101, 42, 42},
        {"knob_small_white", 101, 42, 42},
        {"knob_small_white1", 101, 30, 30},
        {"lamp_clip", 2, 20, 20},
        {"lamp_vu", 2, 18, 18},
        {"led_qvrngainactive", 2, 8, 8},
        {"overlay_PDConfig", 1, 446, 54},
        {"overlay_SC", 1, 230, 64},
        {"overlay_SC1", 1, 230, 64},
        {"overlay_SCOPEConfig", 1, 446, 54},
        {"overlay_SPECConfig", 1, 446, 54},
        {"overlay_VU", 1, 164, 48},
        {"overlay_compressor", 1, 230, 357},
        {"overlay_deesser", 1, 230, 357},
        {"overlay_deesser1", 1, 230, 357},
        {"overlay_gate_exp", 1, 230, 357},
        {"overlay_limiter", 1, 230, 357},
        {"overlay_qvrn", 1, 79, 44},
        {"overlay_saturation", 1, 230, 357},
        {"ovl_parameterbg", 1, 60, 16},
        {"pdmeterscale", 5, 32, 16},
        {"pdspeed", 5, 32, 16},
        {"pluginmenu", 2, 23, 23},
        {"scope_button_dawsync", 2, 16, 16},
        {"scope_button_inputdispin", 2, 24, 16},
        {"scope_button_inputdispout", 2, 24, 16},
        {"scope_button_inputdispsc", 2, 24, 16},
        {"scope_button_pause", 2, 16, 16},
        {"scope_menu_dawsync", 8, 32, 16},
        {"scope_menu_signalmode", 5, 32, 16},
        {"scope_menu_speed", 3, 32, 16},
        {"scope_menu_tilt", 5, 32, 16},
        {"scope_menu_timescale", 10, 32, 16},
        {"setup_button", 4, 24, 24},
        {"showmodule", 2, 16, 16},
        {"spec_button_bar", 2, 24, 16},
        {"spec_button_dispeq", 2, 24, 16},
        {"spec_button_max", 2, 24, 16},
        {"ssp", 2, 20, 32},
        {"sspth", 6, 20, 16},
    };
    std::vector<Expected> out;
    for (const Row& r : rows) out.push_back({std::string(r.name) + ".png", double(r.w), double(r.h), r.frames});
    return out;
}

// These files are expected in all three tables. Changing how many there are also means changing
// the 3 in ExpectTable's count.
const char* const kFonts[] = {"Roboto-Regular.ttf", "verdana.ttf", "verdanab.ttf"};

// Each bitmap at scale 1 under its name and at twice that as "name@2x.png"; a fractional frame size (the meter's
// layout has some) is stored to the nearest pixel.
void ExpectTable(const ResourceTable& table, const std::vector<Expected>& bitmaps)
{
    // The bitmaps twice over and the three fonts, nothing else.
    EXPECT_EQ(table.count, 2 * bitmaps.size() + 3);
    // The count and the lookups work together: a lookup finds a missing bitmap, while the count
    // shows an entry that no layout lists, or a name listed twice here, which lookups alone would
    // let pass.
    for (const Expected& e : bitmaps)
        for (int scale : {1, 2})
        {
            std::string name = e.name;
            if (scale == 2) name.insert(name.rfind('.'), "@2x");
            SCOPED_TRACE(name);
            const EmbeddedResource* r = table.Find(name);
            // An ASSERT because the pointer is dereferenced next. It leaves ExpectTable at once,
            // so the remaining bitmaps and the fonts of that table go unchecked after a failure.
            ASSERT_NE(r, nullptr);
            Surface image = DecodePng(*r);
            ASSERT_TRUE(image);
            EXPECT_EQ(cairo_image_surface_get_width(image.get()), std::lround(e.frameWidth * scale));
            // One frame is rounded first and then multiplied, so that every frame starts on a
            // whole pixel. A 26.5-unit key with two frames is 27 * 2 = 54 high at scale 1, not 53.
            EXPECT_EQ(cairo_image_surface_get_height(image.get()), std::lround(e.frameHeight * scale) * e.frames);
        }
    for (const char* font : kFonts) EXPECT_NE(table.Find(font), nullptr) << font;
}
} // namespace

// With 16 bitmaps listed, the table must hold 2 * 16 + 3 = 35 entries.
TEST(ArtResources, TiltTableHoldsEveryBitmapOfTheLayout)
{
    ExpectTable(RambethV2Resources(), TiltBitmaps());
}

// The list has 5 * 20 themed and 12 shared bitmaps, 112 in all, so the table must hold 2 * 112 + 3
// = 227 entries.
TEST(ArtResources, MeterTableHoldsEveryBitmapOfTheFiveThemes)
{
    ExpectTable(OstrelnogpuResources(), MeterBitmaps());
}

// The list has 107 bitmaps, so the table must hold 2 * 107 + 3 = 217 entries.
TEST(ArtResources, StripTableHoldsEveryBitmapOfTheLayout)
{
    ExpectTable(PellanV2Resources(), StripBitmaps());
}

// Both names are near misses: background is listed at scales 1 and 2 only, and themes end at 05.
// Find must return null for them and not fall back to a similar entry.
TEST(ArtResources, UnknownNamesAreNotFound)
{
    EXPECT_EQ(RambethV2Resources().Find("background@4x.png"), nullptr);
    EXPECT_EQ(OstrelnogpuResources().Find("bg06.png"), nullptr);
}

// Opens each font from memory with FreeType, checks its identity, then measures and draws text
// with it through cairo. The order of release matters throughout, since cairo and FreeType share
// each face.
TEST(ArtResources, EmbeddedFontsLoadInCairo)
{
    struct Want
    {
        const char* file;
        const char* family;
        bool bold;
    };
    // The family is the name stored inside the font, which needn't resemble the file name: both
    // verdana files must report DejaVu Sans, and only the bold flag tells them apart.
    const Want wants[] = {{"Roboto-Regular.ttf", "Roboto", false},
                          {"verdana.ttf", "DejaVu Sans", false},
                          {"verdanab.ttf", "DejaVu Sans", true}};
    // One library serves all nine faces, three fonts from each of three tables, and has to outlive
    // them.
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    for (const ResourceTable* table : {&RambethV2Resources(), &OstrelnogpuResources(), &PellanV2Resources()})
        for (const Want& w : wants)
        {
            SCOPED_TRACE(w.file);
            const EmbeddedResource* r = table->Find(w.file);
            ASSERT_NE(r, nullptr);
            FT_Face face = nullptr;
            // FreeType reads from this buffer for as long as the face is open and makes no copy,
            // so the resource bytes must stay in place until the face is freed.
            ASSERT_EQ(FT_New_Memory_Face(library, r->data, static_cast<FT_Long>(r->size), 0, &face), 0);
            EXPECT_STREQ(face->family_name, w.family);
            EXPECT_EQ((face->style_flags & FT_STYLE_FLAG_BOLD) != 0, w.bold);

            cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 64, 32);
            cairo_t* cr = cairo_create(surface);
            // Cairo doesn't take ownership of the FreeType face here, hence the callback attached
            // below.
            cairo_font_face_t* cairoFace = cairo_ft_font_face_create_for_ft_face(face, 0);
            // cairo may keep the face in its cache: it frees the FreeType face when it lets go of it.
            static const cairo_user_data_key_t key{};
            // Cairo identifies user data by the key's address, so the key is static and its value
            // is irrelevant. The callback runs when the last reference to the cairo face goes.
            cairo_font_face_set_user_data(cairoFace, &key, face,
                                          [](void* p) { FT_Done_Face(static_cast<FT_Face>(p)); });
            cairo_set_font_face(cr, cairoFace);
            cairo_set_font_size(cr, 14);
            cairo_text_extents_t e;
            cairo_text_extents(cr, "1000 Hz", &e);
            // The width is in pixels, as no scale is set. A font without usable outlines for this
            // text would measure about 0 and fail.
            EXPECT_GT(e.width, 20);
            cairo_move_to(cr, 2, 20);
            cairo_show_text(cr, "1000 Hz");
            // A cairo context keeps its first error and ignores later drawing, so this one check
            // covers the font, measuring and drawing calls above.
            EXPECT_EQ(cairo_status(cr), CAIRO_STATUS_SUCCESS);
            cairo_destroy(cr);
            cairo_surface_destroy(surface);
            // Drops only this test's own reference. The FreeType face must not be freed here by
            // hand, as the callback would then free it a second time.
            cairo_font_face_destroy(cairoFace);
        }
    // cairo's caches hold the last faces: emptying them frees the faces before the library.
    cairo_debug_reset_static_data();
    // Closing the library also discards any face still open, so a face callback that ran after
    // this would work on freed memory.
    FT_Done_FreeType(library);
}
