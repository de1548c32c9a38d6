// Scale marks are where the controls point: a knob frame's pointer lies on the tick of the value it shows, and the
// meter faces carry their ticks where the needle tables put the needle.
#include "art/OstrelnogpuResources.h"
#include "art/PellanV2Resources.h"
#include "art/RambethV2Resources.h"
#include "framework/plugin/IParam.h"
#include "meter/NeedleScale.h"
#include "tests/art/Decode.h"
#include "tilt/TiltParameters.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
constexpr double kPi = 3.14159265358979323846;

// Angles in degrees clockwise from straight up, as a needle or knob turns.
void AtAngle(double cx, double cy, double r, double degrees, double& x, double& y)
{
    x = cx + r * std::sin(degrees * kPi / 180);
    y = cy - r * std::cos(degrees * kPi / 180);
}

struct Ring
{
    std::vector<double> angle;
    std::vector<double> contrast; // distance from the ring's typical colour
};

Ring SampleRing(cairo_surface_t* s, double cx, double cy, double r, double from, double to, double step, int yOffset)
{
    Ring ring;
    std::vector<Colour> colours;
    for (double a = from; a <= to; a += step)
    {
        double x, y;
        AtAngle(cx, cy, r, a, x, y);
        ring.angle.push_back(a);
        colours.push_back(SampleAt(s, x, y + yOffset));
    }
    // The typical colour: the per-channel median.
    auto median = [&](double Colour::*channel)
    {
        std::vector<double> v;
        v.reserve(colours.size());
        for (const Colour& c : colours) v.push_back(c.*channel);
        std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    const Colour typical{median(&Colour::r), median(&Colour::g), median(&Colour::b), 1};
    for (const Colour& c : colours) ring.contrast.push_back(Distance(c, typical));
    return ring;
}

// Centres of the runs of the ring that stand out from it.
std::vector<double> Marks(const Ring& ring, double threshold)
{
    std::vector<double> centres;
    for (size_t i = 0; i < ring.angle.size();)
    {
        if (ring.contrast[i] < threshold)
        {
            ++i;
            continue;
        }
        double sum = 0, weight = 0;
        for (; i < ring.angle.size() && ring.contrast[i] >= threshold; ++i)
        {
            sum += ring.angle[i] * ring.contrast[i];
            weight += ring.contrast[i];
        }
        centres.push_back(sum / weight);
    }
    return centres;
}

double Nearest(const std::vector<double>& marks, double angle)
{
    double best = 1e9;
    for (double m : marks)
        if (std::fabs(m - angle) < std::fabs(best - angle)) best = m;
    return best;
}

Surface Bitmap(const ResourceTable& table, const std::string& name)
{
    const EmbeddedResource* r = table.Find(name);
    return r ? DecodePng(*r) : nullptr;
}

struct KnobCase
{
    const char* file;
    ParamRow row; // the parameter the knob serves
    int frames;
    double x, y;    // top-left corner in the layout, units
    double size;    // frame size, units
    double pointer; // a radius on the cap that the pointer crosses, units
    double tick;    // a radius that crosses every tick, units
    std::vector<double> values;
};

// For each value: the knob frame the control draws for it points at a tick of the scale printed round the knob,
// within `tolerance` degrees (half a frame's step where the values fall between frames).
void ExpectPointersOnTicks(const ResourceTable& table, const char* backgroundName, const std::vector<KnobCase>& cases,
                           double tolerance)
{
    constexpr int kScale = 2;
    Surface background = Bitmap(table, backgroundName);
    ASSERT_TRUE(background);
    for (const KnobCase& c : cases)
    {
        SCOPED_TRACE(c.file);
        Surface knob = Bitmap(table, c.file);
        ASSERT_TRUE(knob);
        const double centre = c.size / 2 * kScale;
        const Ring ticks = SampleRing(background.get(), (c.x + c.size / 2) * kScale, (c.y + c.size / 2) * kScale,
                                      c.tick * kScale, -180, 180, 0.1, 0);
        const std::vector<double> tickAngles = Marks(ticks, 0.25);
        IParam param;
        InitParam(param, c.row);
        double previous = -1e9;
        for (double value : c.values)
        {
            SCOPED_TRACE(value);
            // The frame the control draws for this value (frames picked by rounding, as the knob does).
            const int frame = static_cast<int>(param.ToNormalized(value) * (c.frames - 1) + 0.5);
            // The cap and its light stand still; only the pointer moves. What differs from every other frame
            // sampled here is this frame's pointer.
            const double step = 0.25;
            auto capRing = [&](int f)
            {
                std::vector<Colour> ring;
                for (double a = -180; a <= 180; a += step)
                {
                    double x, y;
                    AtAngle(centre, centre, c.pointer * kScale, a, x, y);
                    ring.push_back(SampleAt(knob.get(), x, y + std::lround(c.size * kScale) * f));
                }
                return ring;
            };
            const std::vector<Colour> mine = capRing(frame);
            Ring cap;
            for (size_t i = 0; i < mine.size(); ++i)
            {
                cap.angle.push_back(-180 + step * static_cast<double>(i));
                cap.contrast.push_back(1e9);
            }
            for (int other : {0, c.frames / 2, c.frames - 1})
            {
                if (other == frame) continue;
                const std::vector<Colour> theirs = capRing(other);
                for (size_t i = 0; i < mine.size(); ++i)
                    cap.contrast[i] = std::min(cap.contrast[i], Distance(mine[i], theirs[i]));
            }
            const std::vector<double> pointer = Marks(cap, 0.2);
            ASSERT_EQ(pointer.size(), 1u);
            EXPECT_NEAR(Nearest(tickAngles, pointer[0]), pointer[0], tolerance);
            EXPECT_GT(pointer[0], previous); // clockwise with the value
            previous = pointer[0];
        }
    }
}
} // namespace

TEST(ArtMarks, TiltKnobPointersLieOnTheirScaleTicks)
{
    using namespace tilt;
    ExpectPointersOnTicks(
        RambethV2Resources(), "background@2x.png",
        {
            {"gain@2x.png", kParamRows[kGain], 49, 20, 219, 54, 9, 23.5, {-24, -12, -6, 0, 6, 12, 24}},
            {"mix@2x.png", kParamRows[kMix], 21, 348, 219, 54, 9, 23.5, {0, 25, 50, 75, 100}},
            {"balance_gain@2x.png", kParamRows[kSlope], 31, 83, 131, 256, 36, 87, {0, 10, 30, 50, 70, 100}},
        },
        1.0);
}

TEST(ArtMarks, StripEqualiserKnobsPointAtTheirScales)
{
    // The first equaliser's high band: frequency 10 Hz to 40 kHz on a fourth-power curve, gain -18 to +18 dB.
    const ParamRow freq{0,    "f",        "F", EParamType::Double, 12000, 10, 40000, 1,
                        "Hz", kFlagsNone, "",  EShape::PowCurve,   4};
    const ParamRow gain{0, "g", "G", EParamType::Double, 0, -18, 18, 0.1, "dB"};
    const ParamRow q{0, "q", "Q", EParamType::Double, 0.7, 0.1, 10, 0.1, "", kFlagsNone, "", EShape::PowCurve, 2};
    ExpectPointersOnTicks(PellanV2Resources(), "BG_default@2x.png",
                          {
                              {"knob_large_grey@2x.png", gain, 51, 101, 111, 68, 14, 31, {-18, 0, 18}},
                              {"knob_med_red@2x.png", freq, 51, 23, 124, 54, 11, 24.5, {10, 100, 1000, 10000, 40000}},
                              {"knob_med_black@2x.png", q, 51, 192, 124, 54, 11, 24.5, {0.1, 1, 10}},
                          },
                          270.0 / 50 / 2 + 0.3);
}

TEST(ArtMarks, MeterFacesCarryTheirTicksWhereTheNeedlePoints)
{
    constexpr int kScale = 2;
    // Needle travel at the numbered marks, as the needle tables define them.
    const std::pair<double, double> vu[] = {{-20, 0.06}, {-10, 0.19}, {-7, 0.3}, {-5, 0.43}, {-3, 0.55}, {-2, 0.61},
                                            {-1, 0.67},  {0, 0.725},  {1, 0.8},  {2, 0.875}, {3, 0.945}};
    const std::pair<double, double> ppm[] = {{1, 0.055}, {2, 0.205}, {3, 0.35}, {4, 0.5},
                                             {5, 0.65},  {6, 0.795}, {7, 0.945}};
    const double pivotX = 236 * kScale, pivotY = 272 * kScale; // the bottom centre of the meter area
    for (int theme = 1; theme <= 5; ++theme)
    {
        SCOPED_TRACE(theme);
        char name[32];
        auto check = [&](const char* stem, auto& table)
        {
            std::snprintf(name, sizeof name, "%s%02d@2x.png", stem, theme);
            SCOPED_TRACE(name);
            Surface face = Bitmap(OstrelnogpuResources(), name);
            ASSERT_TRUE(face);
            // Just outside the arc, where only the major ticks reach.
            const Ring ring = SampleRing(face.get(), pivotX, pivotY, 208 * kScale, -50, 50, 0.02, 0);
            const std::vector<double> ticks = Marks(ring, 0.3);
            for (const auto& [mark, travel] : table)
            {
                SCOPED_TRACE(mark);
                const double angle = -45 + 90 * travel; // the needle's angle for this travel
                EXPECT_NEAR(Nearest(ticks, angle), angle, 0.25);
            }
        };
        check("bg", vu);
        check("bgppm", ppm);
    }
}

TEST(ArtMarks, NeedlesStandUprightAboutTheirCentre)
{
    constexpr int kScale = 2;
    for (const char* stem : {"needle", "needleghost"})
        for (int theme = 1; theme <= 5; ++theme)
        {
            char name[32];
            std::snprintf(name, sizeof name, "%s%02d@2x.png", stem, theme);
            SCOPED_TRACE(name);
            Surface needle = Bitmap(OstrelnogpuResources(), name);
            ASSERT_TRUE(needle);
            // The bitmap turns about its centre, the pivot: the blade rises straight above it.
            const int cx = cairo_image_surface_get_width(needle.get()) / 2;
            const int cy = cairo_image_surface_get_height(needle.get()) / 2;
            for (double r : {80.0, 140.0, 205.0})
            {
                const int y = cy - static_cast<int>(r * kScale);
                EXPECT_GT(PixelAt(needle.get(), cx, y).a, 0.5) << r;
                EXPECT_LT(PixelAt(needle.get(), cx - 8 * kScale, y).a, 0.02) << r;
                EXPECT_LT(PixelAt(needle.get(), cx + 8 * kScale, y).a, 0.02) << r;
            }
        }
}

TEST(ArtMarks, StripVuNeedleFramesMeetTheScaleTicks)
{
    constexpr int kScale = 2;
    // Needle travel at the numbered marks, as the meter scale curve defines it; the display picks one of 51 frames.
    const std::pair<double, double> marks[] = {
        {-20, 0.08}, {-10, 0.18}, {-7, 0.295}, {-5, 0.43}, {-3, 0.5650000000000001},
        {-1, 0.68},  {0, 0.745},  {1, 0.8},    {2, 0.855}, {3, 0.91}};
    const double pivotX = 99.5 * kScale, pivotY = 168 * kScale; // below the face, on its centre line
    Surface base = Bitmap(PellanV2Resources(), "VUbase@2x.png");
    Surface needle = Bitmap(PellanV2Resources(), "VUneedle@2x.png");
    ASSERT_TRUE(base && needle);
    const std::vector<double> ticks =
        Marks(SampleRing(base.get(), pivotX, pivotY, 116 * kScale, -50, 50, 0.02, 0), 0.3);
    const int frameRows = 130 * kScale;
    for (const auto& [db, travel] : marks)
    {
        SCOPED_TRACE(db);
        const int frame = static_cast<int>(travel * 50 + 0.5);
        const Ring ring = SampleRing(needle.get(), pivotX, pivotY, 80 * kScale, -60, 60, 0.05, frame * frameRows);
        double sum = 0, weight = 0;
        for (const double angle : ring.angle)
        {
            double x, y;
            AtAngle(pivotX, pivotY, 80 * kScale, angle, x, y);
            const double a = SampleAt(needle.get(), x, y + frame * frameRows).a;
            if (a > 0.5)
            {
                sum += angle * a;
                weight += a;
            }
        }
        ASSERT_GT(weight, 0);
        const double needleAngle = sum / weight;
        // Within half a frame's step of its tick.
        EXPECT_NEAR(Nearest(ticks, needleAngle), needleAngle, 90.0 / 50 / 2 + 0.2);
    }
}

TEST(ArtMarks, StripFaderScaleMeetsTheHandleLine)
{
    constexpr int kScale = 2;
    Surface background = Bitmap(PellanV2Resources(), "BG_default@2x.png");
    Surface handle = Bitmap(PellanV2Resources(), "fader@2x.png");
    ASSERT_TRUE(background && handle);
    // The handle's index line: the brightest row across its middle.
    int line = 0;
    double brightest = -1;
    for (int y = 0; y < 78 * kScale; ++y)
    {
        const Colour c = PixelAt(handle.get(), 28 * kScale, y);
        if (c.a > 0.9 && c.r + c.g + c.b > brightest)
        {
            brightest = c.r + c.g + c.b;
            line = y;
        }
    }
    // Fader travel at the marks, from the fader curve; the handle's top runs down the 384-unit track from 366.
    const std::pair<double, double> marks[] = {{12, 1.0},         {6, 259.0 / 307},   {0, 211.0 / 307},
                                               {-6, 163.0 / 307}, {-12, 115.0 / 307}, {-24, 67.0 / 307}};
    for (const auto& [db, travel] : marks)
    {
        SCOPED_TRACE(db);
        const double lineY = (366 + (384 - 78) * (1 - travel)) * kScale + line + 0.5;
        // The tick left of the first input fader's slot, at x 526 .. 531.
        double best = 1e9;
        for (double y = lineY - 12; y <= lineY + 12; y += 0.25)
        {
            const Colour tick = SampleAt(background.get(), 528.5 * kScale, y);
            const Colour panel = SampleAt(background.get(), 521 * kScale, y);
            if (Distance(tick, panel) > 0.3 && std::fabs(y - lineY) < std::fabs(best - lineY)) best = y;
        }
        EXPECT_NEAR(best, lineY, 2.0); // stored pixels: one unit at scale 1
    }
}

// The overlay over the left meter shows in both layouts, so it prints nothing for the link key, which only the dual
// layout shows: neither on the key's place nor in the band above it where a legend would stand. The key carries its
// own legend.
TEST(ArtMarks, MeterOverlayLeavesTheDualOnlyLinkKeyUnlabelled)
{
    constexpr int kScale = 2;
    for (int theme = 1; theme <= 5; ++theme)
    {
        char name[32];
        std::snprintf(name, sizeof name, "frame%02d_add@2x.png", theme);
        SCOPED_TRACE(name);
        Surface overlay = Bitmap(OstrelnogpuResources(), name);
        ASSERT_TRUE(overlay);
        // The key at (277, 275) or, in "Deluxe", (277, 288) in the editor; the overlay starts under the 36-unit title.
        const bool deluxe = theme == 5;
        const double size = deluxe ? 21.25 : 26.5;
        const double top = (deluxe ? 288 : 275) - 36;
        double most = 0;
        for (double y = top - 14; y < std::min(top + size, 272.0); y += 0.5) // the overlay is the meter area, 272 high
            for (double x = 277; x < 277 + size; x += 0.5)
                most = std::max(most,
                                PixelAt(overlay.get(), static_cast<int>(x * kScale), static_cast<int>(y * kScale)).a);
        EXPECT_LT(most, 0.02);

        std::snprintf(name, sizeof name, "linkgain%02d@2x.png", theme);
        Surface key = Bitmap(OstrelnogpuResources(), name);
        ASSERT_TRUE(key);
        // The legend on the cap, below its lamp strip, stands out from the cap round it.
        const int w = cairo_image_surface_get_width(key.get());
        const int h = cairo_image_surface_get_height(key.get()) / 2; // the first of two frames
        double contrast = 0;
        const Colour cap = PixelAt(key.get(), w / 2, h * 62 / 100 - static_cast<int>(4 * kScale));
        for (int x = w / 4; x < w * 3 / 4; ++x)
            contrast = std::max(contrast, Distance(PixelAt(key.get(), x, h * 62 / 100), cap));
        EXPECT_GT(contrast, 0.2) << "the link key carries its legend";
    }
}
