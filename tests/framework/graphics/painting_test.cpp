// Repainting only what changed, bitmaps decoded once and kept per scale, and text drawn from the embedded font.
#include "framework/graphics/BitmapImage.h"
#include "framework/graphics/IBSwitchControl.h"
#include "framework/graphics/ITextControl.h"
#include "framework/graphics/TrueTypeFont.h"
#include "tests/framework/graphics/TestEditor.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace testing_support;

// Counts frames, control draws, decoded images and live images and fonts, and reads single pixels,
// to check that painting does no more work than needed and stays inside its rectangles. The
// editor's constructor has already painted once, so a control attached in the layout starts with
// one draw. The counters of BitmapImage and TrueTypeFont belong to the whole process, so tests
// compare them with an earlier reading or rely on every earlier editor being closed.
TEST(Painting, AnEditorWhereNothingMovesDrawsNothing)
{
    ProbeControl *a = nullptr, *b = nullptr;
    TestEditor e(EAPI::kAAX, 300, 200, 1.f,
                 [&](IGraphics* g)
                 {
                     a = g->AttachControl(new ProbeControl(IRECT(10, 10, 50, 50), 0));
                     b = g->AttachControl(new ProbeControl(IRECT(100, 10, 140, 50), 1));
                 });
    // Readings taken after the first paint, so that only what the ticks cause is measured.
    const int frames = e.g->NFramesPainted();
    const long draws = e.g->NControlDraws();
    e.Ticks(10);
    EXPECT_EQ(e.g->NFramesPainted(), frames);
    EXPECT_EQ(e.g->NControlDraws(), draws);

    // A parameter the host moved repaints its own control and no other.
    e.plugin.SendParameterValueFromDelegate(1, 0.5, true);
    e.Ticks(1);
    EXPECT_EQ(e.g->NFramesPainted(), frames + 1);
    // One draw from the first paint and one for the changed parameter; the neighbour stays at one.
    EXPECT_EQ(b->draws, 2);
    EXPECT_EQ(a->draws, 1);
    // The same value again changes nothing.
    e.plugin.SendParameterValueFromDelegate(1, 0.5, true);
    e.Ticks(1);
    EXPECT_EQ(e.g->NFramesPainted(), frames + 1);
}

TEST(Painting, BitmapsAreDecodedWhenFirstShownAndSharedBetweenEditors)
{
    // The name is used by no other test here, so the image can't have been decoded before.
    TestResources::Get().AddPng("shared.png", 10, 10, 2);
    const int before = BitmapImage::NDecoded();
    IBitmap first, second;
    TestEditor e1(EAPI::kAAX, 100, 100, 1.f, [&](IGraphics* g) { first = g->LoadBitmap("shared.png", 2); });
    EXPECT_EQ(BitmapImage::NDecoded(), before) << "loading alone decodes nothing";
    e1.Attach(new IBSwitchControl(0, 0, first));
    e1.g->Paint();
    EXPECT_EQ(BitmapImage::NDecoded(), before + 1);
    TestEditor e2(EAPI::kAAX, 100, 100, 1.f,
                  [&](IGraphics* g)
                  {
                      second = g->LoadBitmap("shared.png", 2);
                      g->AttachControl(new IBSwitchControl(0, 0, second));
                  });
    e2.g->Paint();
    EXPECT_EQ(BitmapImage::NDecoded(), before + 1);
    // Both editors get the very same surface for one scale, and a different scale has a surface of
    // its own.
    EXPECT_EQ(first.SurfaceAt(1.f), second.SurfaceAt(1.f));
    EXPECT_NE(first.SurfaceAt(1.f), first.SurfaceAt(2.f));
}

TEST(Painting, TheLastEditorToCloseTakesTheSharedImagesAndFontsWithIt)
{
    TestResources::Get().AddPng("gone.png", 10, 10, 1);
    {
        TestEditor e1(EAPI::kAAX, 100, 100, 1.f,
                      [](IGraphics* g) { g->AttachControl(new IBSwitchControl(0, 0, g->LoadBitmap("gone.png"))); });
        TestEditor e2(EAPI::kAAX, 100, 100, 1.f);
        // Two editors are open, yet the image and the font exist once each. Any image or font
        // still held from an earlier test would break these counts.
        EXPECT_EQ(BitmapImage::NLive(), 1);
        EXPECT_EQ(TrueTypeFont::NLive(), 1);
    }
    EXPECT_EQ(BitmapImage::NLive(), 0);
    EXPECT_EQ(TrueTypeFont::NLive(), 0);
}

TEST(Painting, FramesStaySharpAndApartAtEveryScale)
{
    TestResources::Get().AddPng("frames3.png", 12, 12, 3);
    for (float scale : {1.f, 1.5f, 2.f, 1.25f})
    {
        IBSwitchControl* sw = nullptr;
        TestEditor e(EAPI::kAAX, 40, 40, scale,
                     [&](IGraphics* g)
                     { sw = g->AttachControl(new IBSwitchControl(4, 4, g->LoadBitmap("frames3.png", 3))); });
        // Halfway through three frames is the middle one, 0.5 * (3 - 1) = 1, hence FrameColor(1)
        // below.
        sw->SetValueFromDelegate(0.5);
        // First and last pixel wholly inside the control, which spans 4 to 16 units. At scale 1.25
        // that is 5 to 20, so pixels 5 to 19 are checked.
        const int lo = static_cast<int>(std::ceil(4 * scale)), hi = static_cast<int>(std::floor(16 * scale)) - 1;
        // The frames are stacked vertically, so colour bleeding in from a neighbour would show in
        // the top or bottom rows. Each row is therefore checked, but only every third column.
        for (int y = lo; y <= hi; ++y)
            for (int x = lo; x <= hi; x += 3)
                ASSERT_EQ(e.Pixel(x, y), FrameColor(1)) << "scale " << scale << " at " << x << "," << y;
        EXPECT_EQ(e.g->Width(), static_cast<int>(std::lround(40 * scale)));
    }
}

TEST(Painting, TextIsDrawnFromTheEmbeddedFontAndMeasuredByIt)
{
    TestEditor e;
    IText style(20.f, COLOR_WHITE, "sans", EAlign::Near);
    const IRECT narrow = e.g->MeasureText(style, "ii", IRECT(0, 0, 200, 40));
    const IRECT wide = e.g->MeasureText(style, "WW", IRECT(0, 0, 200, 40));
    // In a proportional font "WW" is far wider than "ii"; equal widths would mean the glyphs were
    // not measured.
    EXPECT_GT(wide.W(), 1.5f * narrow.W());
    EXPECT_NEAR(wide.H(), 20.f * 1.164f, 1.f) << "DejaVu Sans: ascent 0.928 + descent 0.236 of the size";
    // Twice the scale, twice the pixels, the same editor units.
    TestEditor e2(EAPI::kAAX, 300, 200, 2.f);
    // The result is in editor units, so doubling the scale must not double it. The half unit of
    // tolerance leaves room for rounding to pixels.
    EXPECT_NEAR(e2.g->MeasureText(style, "WW", IRECT(0, 0, 200, 40)).W(), wide.W(), 0.5f);
}

TEST(Painting, TheBackendIsNamed)
{
    EXPECT_EQ(GraphicsBackend(), std::string("cairo ") + CAIRO_VERSION_STRING) << "the library we were built with";
    EXPECT_EQ(GraphicsBackendName(), std::string(GraphicsBackend()) + ", X11");
}

TEST(Painting, ATextTooWideForItsRectangleShrinksInsideIt)
{
    // Right-aligned, as a readout is: ink past the left edge would outlast the control's own repaints.
    for (float scale : {1.f, 1.25f, 1.5f, 2.f})
        for (float size : {20.f, 28.f, 33.f})
            for (const char* str : {"-144.0", "-88.8", "WWWWWW"})
            {
                // Names the combination in a failure message, as 4 scales, 3 sizes and 3 texts
                // make 36 of them.
                SCOPED_TRACE(testing::Message() << "scale " << scale << " size " << size << " " << str);
                TestEditor e(EAPI::kAAX, 140, 50, scale,
                             [&](IGraphics* g) {
                                 g->AttachControl(new ITextControl(IRECT(30, 10, 90, 40), str,
                                                                   IText(size, COLOR_WHITE, "sans", EAlign::Far)));
                             });
                // A point well outside the control, taken as the reference for untouched
                // background.
                const uint32_t background = e.Pixel(2, 2);
                // The column just left of the control. At scale 1.25 its edge is at 37.5, so pixel
                // 37 is partly covered and column 36 is checked; at 1.5 the edge is at 45 and the
                // column is 44.
                const int left = static_cast<int>(std::floor(30 * scale)) - 1;
                // Runs over the full height of the editor, so ink that strays above or below the
                // control's rows is found too.
                for (int y = 0; y < static_cast<int>(50 * scale); ++y)
                    ASSERT_EQ(e.Pixel(left, y), background) << "at " << left << "," << y;
            }
}
