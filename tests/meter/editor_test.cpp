// The editor off screen, with audio running: what shows in each theme and layout, where the needle points, the
// track label. With METER_PICTURES set to a folder, a picture of every view is written there.
#include "MeterFixture.h"
#include "framework/graphics/BitmapImage.h"
#include "framework/graphics/IGraphics.h"
#include "library/controls/IVTextControlKr.h"
#include "meter/IBBitmapControlRotateKr.h"
#include "meter/NeedleScale.h"

#include <gtest/gtest.h>

using namespace meter;

namespace
{

class MeterEditor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(f.plug->OpenWindow(nullptr), nullptr);
        g = f.plug->Graphics();
        ASSERT_NE(g, nullptr);
    }
    void TearDown() override { f.plug->CloseWindow(); }

    // A tone on both sides, `db` relative to the reference of the current mode, long enough to settle; then the
    // idle ticks that move the needles and repaint.
    void PlayTone(double db, double seconds = 2.0, double rightDb = 0.0)
    {
        const double reference = f.plug->ReferenceDb();
        Stereo io(static_cast<size_t>(seconds * 48000));
        io.left = Sine(io.Size(), std::pow(10.0, (reference + db) / 20.0), 1000.0);
        io.right = Sine(io.Size(), std::pow(10.0, (reference + db + rightDb) / 20.0), 1000.0);
        f.Play(io);
        f.plug->OnTimer();
        g->Paint();
    }

    void Picture(const std::string& name)
    {
        if (const char* folder = std::getenv("METER_PICTURES"))
        {
            EXPECT_TRUE(g->WritePng((std::string(folder) + "/" + name + ".png").c_str()));
        }
    }

    bool Visible(int idx) const { return g->GetControl(idx) && !g->GetControl(idx)->IsHidden(); }

    MeterFixture f;
    IGraphics* g = nullptr;
};

constexpr const char* kThemeNames[] = {"white", "classic", "black", "retro", "deluxe"};

TEST_F(MeterEditor, OnlyTheCurrentThemeShowsAndTheSingleLayoutDropsTheRightMeter)
{
    for (int layout : {1, 0})
        for (int theme = 0; theme < kNumThemes; ++theme)
        {
            f.Set(kGuiLayout, layout);
            f.Set(kTheme, theme);
            f.plug->OnTimer(); // takes up the new width
            EXPECT_EQ(g->DesignWidth(), layout ? 944 : 472);
            for (int other = 0; other < kNumThemes; ++other)
            {
                const MeterThemeControls& t = f.plug->ThemeControls(other);
                EXPECT_EQ(Visible(t.needleLeft), other == theme) << theme << "/" << other;
                EXPECT_EQ(Visible(t.needleRight), other == theme && layout == 1) << theme << "/" << other;
                EXPECT_EQ(Visible(t.gainLinkSwitch), other == theme && layout == 1);
                EXPECT_EQ(Visible(t.vuScaleLeft), other == theme); // "VU" is the default mode
            }
            PlayTone(-2.0, 1.0, -4.0);
            Picture(std::string(layout ? "dual-" : "single-") + kThemeNames[theme]);
        }
}

TEST_F(MeterEditor, AToneAtTheReferenceTurnsTheDrawnNeedleToTheZeroMark)
{
    struct Case
    {
        MeterMode mode;
        double zeroMark; // the needle travel of the mark that reads the reference: 0 VU, and 4 on the PPM scale
        const char* picture;
    };
    for (const Case& c : {Case{MeterMode::Vu, 0.725, "tone-vu"}, Case{MeterMode::Ppm, 0.5, "tone-ppm"}})
    {
        f.Set(kMeterMode, static_cast<int>(c.mode));
        PlayTone(0.0, 3.0);
        const MeterThemeControls& t = f.plug->ThemeControls(0);
        const auto* needle = dynamic_cast<const IBBitmapControlRotateKr*>(g->GetControl(t.needleLeft));
        ASSERT_NE(needle, nullptr);
        // The faces are printed from the same table and angles: the mark's angle is where the needle stands.
        EXPECT_NEAR(needle->Angle(needle->GetValue()), NeedleAngle(c.zeroMark), 0.3) << c.picture;
        EXPECT_TRUE(Visible(c.mode == MeterMode::Ppm ? t.facePpmLeft : t.faceLeft));
        EXPECT_FALSE(Visible(c.mode == MeterMode::Ppm ? t.faceLeft : t.facePpmLeft));
        const auto* readout = dynamic_cast<const ITextControl*>(g->GetControl(t.currentValueLeft));
        EXPECT_STREQ(readout->GetStr(), c.mode == MeterMode::Ppm ? "4.0" : "0.0");
        Picture(c.picture);
    }
}

TEST_F(MeterEditor, ANeedleRepaintsOnlyTheStripItSweeps)
{
    const MeterThemeControls& t = f.plug->ThemeControls(0);
    auto* needle = dynamic_cast<IBBitmapControlRotateKr*>(g->GetControl(t.needleLeft));
    ASSERT_NE(needle, nullptr);
    // Every point of the blade between the two angles lies inside the swept area.
    for (double from : {-45.0, -10.0, 20.0})
        for (double to : {-30.0, 0.0, 45.0})
        {
            const IRECT area = needle->SweptArea(from, to);
            for (double a = std::min(from, to); a <= std::max(from, to); a += 0.5)
            {
                const double r = a * std::numbers::pi / 180.0;
                const float x = 236.f + 213.f * static_cast<float>(std::sin(r));
                const float y = 308.f - 213.f * static_cast<float>(std::cos(r));
                EXPECT_TRUE(area.Contains(x, y)) << from << " " << to << " " << a;
            }
            // Far less than the meter area when the sweep is short.
            if (std::abs(to - from) < 25)
            {
                EXPECT_LT(area.W() * area.H(), 0.5f * 472 * 272);
            }
        }
    g->Paint();
    long before = g->NControlDraws();
    g->SetAllControlsDirty();
    g->Paint();
    const long everything = g->NControlDraws() - before;
    before = g->NControlDraws();
    needle->SetNeedle(0.5);
    g->Paint();
    // The faces, scales, frames and needles under the strip draw again; the header and the other meter do not.
    EXPECT_LT(2 * (g->NControlDraws() - before), everything);
}

TEST_F(MeterEditor, TheTrackLabelFieldStoresWhatIsTypedAndShowsTheRestoredLabel)
{
    auto* field = dynamic_cast<ITextControl*>(g->GetControl(f.plug->TrackLabelIndex()));
    ASSERT_NE(field, nullptr);
    EXPECT_STREQ(field->GetStr(), "----------");
    field->OnTextEntryCompletion("Vox Lead", 0);
    EXPECT_EQ(f.plug->GetTrackLabel(), "Vox Lead");

    f.Set(kTheme, 4);
    EXPECT_EQ(field->GetRECT(), IRECT(337, 292, 437, 307));
    f.Set(kShowConfigPage, 1);
    EXPECT_TRUE(Visible(f.plug->ConfigPageIndex()));
    PlayTone(-6.0, 0.5);
    Picture("config-page");
}

} // namespace

namespace
{

TEST_F(MeterEditor, TheEditorTakesTheGuiScaleAtTheNextIdleTick)
{
    for (double scale : {0.5, 2.0})
    {
        f.Set(kGuiScale, scale);
        PlayTone(-1.0, 1.0);
        EXPECT_EQ(g->Width(), static_cast<int>(944 * scale));
        EXPECT_EQ(g->Height(), static_cast<int>(308 * scale));
        Picture(scale < 1 ? "scale-half" : "scale-double");
    }
}

} // namespace

namespace
{

// Bitmaps decode when first drawn; the four hidden themes are never drawn.
TEST_F(MeterEditor, HiddenThemesDecodeNoBitmap)
{
    const int before = BitmapImage::NDecoded();
    g->SetAllControlsDirty();
    g->Paint();
    const int oneTheme = BitmapImage::NDecoded() - before;
    EXPECT_GT(oneTheme, 0);
    // A theme has 24 bitmaps of its own and the header and config page 12 shared ones.
    EXPECT_LE(oneTheme, 24 + 12);
}

} // namespace

namespace
{

// Changes made while the editor is closed show when it opens again, and the control list is the same.
TEST_F(MeterEditor, ReopeningBuildsTheSameListAndShowsWhatChangedMeanwhile)
{
    const int count = g->NControls();
    f.plug->CloseWindow();
    f.Set(kTheme, 2);
    f.Set(kGuiLayout, 0);
    f.plug->OnIdle();
    ASSERT_NE(f.plug->OpenWindow(nullptr), nullptr);
    g = f.plug->Graphics();
    EXPECT_EQ(g->NControls(), count);
    EXPECT_EQ(g->DesignWidth(), 472);
    EXPECT_TRUE(Visible(f.plug->ThemeControls(2).needleLeft));
    EXPECT_FALSE(Visible(f.plug->ThemeControls(2).needleRight));
    EXPECT_FALSE(Visible(f.plug->ThemeControls(0).needleLeft));
}

} // namespace
