// The channel strip's editor, 836 x 740 units: nine theme backgrounds under one set of controls. Controls and the
// sub-panels they sit on are dark in every theme, so their legends read the same on each background.
#include "art/gen/Artwork.h"
#include "art/gen/Kit.h"
#include "framework/plugin/IParam.h"
#include "strip/core/StripScales.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
// The editor's width, which along with the height sizes the theme backgrounds and the preview
// sheets. Positions are mostly given in editor coordinates with y growing downward, even where a
// smaller bitmap is drawn: the module overlays subtract their own origin, so one knob position
// serves both the overlay's scale and the sheet that places the knob.
constexpr double kWidth = 836;
constexpr double kHeight = 740;
constexpr double kPi = 3.14159265358979323846;

// Controls: graphite keys, amber lamps, light legends.
const Palette kControls = []
{
    // Built once, before the drawing functions run, and const afterwards. A function that needs
    // another cap, lamp or button colour copies the palette and changes the copy, so a change here
    // reaches both the controls and the backgrounds that ThemePalette derives from it.
    Palette p;
    p.panel = Hex(0x26282b);
    p.grain = 3;
    p.sheen = 0.08;
    p.ink = Hex(0xe2ded3);
    p.inkDim = Hex(0x9c998f);
    p.cutDark = Hex(0x08090a);
    p.cutLight = Hex(0x55585d);
    p.cap = CapFinish::Black;
    p.capTint = Hex(0xffffff);
    p.skirt = Hex(0x141517);
    p.pointer = Hex(0xf4f1ea);
    p.lampOn = Hex(0xffa238);
    p.lampOff = Hex(0x2a2420);
    p.button = Hex(0x3d4045);
    p.legendOff = Hex(0x9a9993);
    p.legendOn = Hex(0xfff3dc);
    p.screen = Hex(0x0e1011);
    p.screenText = Hex(0xf0ebdf);
    p.face = Hex(0xf2ecdc);
    p.faceInk = Hex(0x1d1a15);
    p.faceRed = Hex(0xc92a1e);
    return p;
}();

const Rgb kSoloYellow = Hex(0xffd23a);
const Rgb kRed = Hex(0xff3b2a);
const Rgb kGreen = Hex(0x5fe06a);

// One row per background. Only the panel colour, the ink, the grain and the finish differ between
// themes; the other colours are derived in ThemePalette or taken over from kControls.
struct Theme
{
    // Serves as the bitmap's name and as the source of the sheet's name. DrawSheet drops the first
    // three and the last four characters, so a new entry has to keep the "BG_" and ".png" pattern.
    const char* file;
    Rgb panel;
    Rgb ink;
    double grain;
    // Reaches the palette only through the cap finish, since Palette has no field of its own for
    // it: true selects Aluminium, false Black.
    bool brushed;
};

// In the order of the "Theme" values.
const Theme kThemes[] = {
    {"BG_default.png", Hex(0x2f3134), Hex(0xe0dccf), 4, true},
    {"BG_amber.png", Hex(0x3a2a1a), Hex(0xf5c978), 5, false},
    {"BG_black.png", Hex(0x141516), Hex(0xd9dbde), 3, false},
    {"BG_red.png", Hex(0x5a1d1b), Hex(0xf3dcd5), 4, false},
    {"BG_purple.png", Hex(0x33223f), Hex(0xe6d9f0), 4, false},
    {"BG_white.png", Hex(0xcfd2d5), Hex(0x25282c), 4, true},
    {"BG_blue.png", Hex(0x1d2c45), Hex(0xdbe5f2), 4, false},
    {"BG_turquoise.png", Hex(0x15474a), Hex(0xdff2ef), 4, false},
    {"BG_gold.png", Hex(0xb9a06a), Hex(0x2a2214), 4, true},
};

// Starts from the control palette and replaces what belongs to the background. Fields not set
// here, such as the lamps, buttons and screens, keep the control colours in each theme.
Palette ThemePalette(const Theme& t)
{
    Palette p = kControls;
    p.panel = t.panel;
    p.grain = t.grain;
    p.ink = t.ink;
    // Moves the ink 35% of the way to the panel colour. That dims it in both directions: light ink
    // on a dark panel gets darker, dark ink on a light panel gets lighter, so the second rank
    // recedes on either.
    p.inkDim = Mix(t.ink, t.panel, 0.35);
    // Of the present themes only white (about 0.82) and gold (about 0.63) pass 0.4; turquoise
    // stays near 0.24. A new theme near the limit should be checked against both sets of engraving
    // colours.
    const bool light = Luma(t.panel) > 0.4;
    // An engraved line shows through its contrast with the panel. A light panel keeps 55% of its
    // brightness in the shaded edge and goes 60% of the way to white in the lit one, while a dark
    // panel needs a deeper shade at 30% and only 22% of white.
    p.cutDark = light ? Scale(t.panel, 0.55) : Scale(t.panel, 0.3);
    p.cutLight = light ? Mix(t.panel, {1, 1, 1}, 0.6) : Mix(t.panel, {1, 1, 1}, 0.22);
    p.cap = t.brushed ? CapFinish::Aluminium : CapFinish::Black;
    return p;
}

// A sub-panel sunk into the background: dark in every theme.
void SubPanel(cairo_t* cr, Rect r, double alpha = 0.55)
{
    RoundedRect(cr, r, 4);
    cairo_set_source_rgba(cr, 0.04, 0.045, 0.05, alpha);
    cairo_fill(cr);
    // Cairo centres a stroke on its path, so the outline is built again half a unit further in.
    // The one-unit line then lies wholly inside the rectangle instead of straddling its edge. The
    // fill before it has already used up the first path.
    cairo_set_line_width(cr, 1);
    RoundedRect(cr, {r.x + 0.5, r.y + 0.5, r.w - 1, r.h - 1}, 4);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
    cairo_stroke(cr);
    // The light lower lip sits just outside the rectangle and starts and ends 4 units in, the
    // corner radius, so that it covers only the straight part of the edge.
    cairo_move_to(cr, r.x + 4, r.Bottom() + 0.5);
    cairo_line_to(cr, r.Right() - 4, r.Bottom() + 0.5);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.10);
    cairo_stroke(cr);
}

// The common form for printed legends: bold, centred unless told otherwise, with Text's last
// argument tied to the size. A size of 7.5 passes 0.6 and a size of 8 passes 0.64, so legends of
// different sizes keep the same proportions.
void Label(cairo_t* cr, const Fonts& fonts, Rgb ink, double x, double y, const std::string& text, double size = 7.5,
           Align align = Align::Centre)
{
    Text(cr, fonts, Face::Bold, size, ink, x, y, text, align, size * 0.08);
}

std::string Signed(double v)
{
    // Sixteen bytes hold the longest result of %g with its six significant digits, a sign and a
    // three-digit exponent. The format also drops trailing zeros, so 6.0 becomes "+6" and -12.0
    // becomes "-12"; zero gets no plus sign.
    char text[16];
    std::snprintf(text, sizeof text, v > 0 ? "+%g" : "%g", v);
    return text;
}

// The fader's handle centre for a travel: the handle (78 high) moves over the 384-unit track.
constexpr double kFaderTop = 366, kTrackH = 384, kHandleH = 78;
// Travel 1 is the top and 0 the bottom, the reverse of y. The centre therefore runs from 366 + 39
// = 405 at full travel down to 711 at none, and half travel gives 558. The bitmap's own top lies
// 39 units higher, which is how DrawSheet places it.
double FaderY(double travel)
{
    return kFaderTop + kHandleH / 2 + (kTrackH - kHandleH) * (1 - travel);
}

// Ticks and numbers round a knob, placed by its parameter's range and shape (the equalisers' ranges: 10 Hz to
// 40 kHz on a fourth-power curve, -18 to +18 dB linear, Q 0.1 to 10 on a square curve).
void KnobScale(cairo_t* cr, const Fonts& fonts, Rgb ink, double cx, double cy, double r0, double r1, double rText,
               double min, double max, double exponent, const std::vector<double>& ticks,
               const std::vector<std::pair<double, const char*>>& numbers, double textSize = 6)
{
    // A throwaway parameter does the conversion from value to knob position, so the ticks follow
    // the same kind of curve as a real control. On the fourth-power curve from 10 to 40000, a
    // value of 1000 lands near 0.4 of the turn, where a linear scale would put it at about 0.025.
    IParam param;
    param.InitDouble("scale", min, min, max, 0.01, "", kFlagsNone, "", ShapePowCurve(exponent));
    std::vector<ScaleMark> marks;
    marks.reserve(ticks.size());
    // The ticks go in without text because the numbers come from a separate list below. Either
    // list can then hold values the other lacks: the equaliser's gain is ticked every 3 dB but
    // numbered every 9.
    for (double v : ticks) marks.push_back({KnobAngle(param.ToNormalized(v)), "", false});
    // The radius r1 is passed twice, so the two tick radii that DrawVu keeps apart, at 7 and 4.5
    // beyond its arc, are equal here and the ticks have one length.
    ArcScale(cr, fonts, ink, cx, cy, r0, r1, r1, rText, marks, 6, 0.9);
    for (const auto& [v, text] : numbers)
    {
        // Filled in by Polar. The number is centred on the same angle as its tick would be, at the
        // larger radius rText, and its string is free: "1k", "DRY" or "OFF" can stand for the
        // value that sets the angle.
        double x, y;
        Polar(cx, cy, rText, KnobAngle(param.ToNormalized(v)), x, y);
        Text(cr, fonts, Face::Bold, textSize, ink, x, y, text);
    }
}

// A knob's scale by its size on the layout: large 68, medium 54, small 42, tiny 30, mini 24 units.
struct KnobPlace
{
    // The top left corner and side of the knob's square bitmap in editor units, the same numbers
    // with which a sheet places it. ScaleAround works out the centre from them.
    double x, y, size;
};
// A knob's scale in the units of its parameter. The minimum, maximum and exponent must agree with
// the parameter the knob controls: the knob's frames only know the position from 0 to 1, so a
// different range here would print numbers the pointer does not point at.
struct Range
{
    double min, max, exponent;
    std::vector<double> ticks;
    std::vector<std::pair<double, const char*>> numbers;
};
// Fits a scale to a knob of a given size. The offsets ox and oy are the editor position of the
// bitmap being drawn on; they stay 0 on the background, which begins at the editor's own origin.
void ScaleAround(cairo_t* cr, const Fonts& fonts, Rgb ink, KnobPlace k, const Range& r, double ox = 0, double oy = 0)
{
    const double half = k.size / 2;
    // The same 0.8 share that DrawKnobs gives the skirt, so the ticks begin just outside it. If
    // one changes, the other has to follow or the ticks will slide under the skirt or drift away
    // from it.
    const double skirt = half * 0.8;
    // Ticks are 3.5 units long where there is room, and stop half a unit inside the knob's square
    // where there is not. Size 68 gives radii 28.7 and 32.2; size 42 is cut from 21.8 to 20.5;
    // size 24 leaves only 11.1 to 11.5.
    const double r0 = skirt + 1.5, r1 = std::min(half - 0.5, skirt + 5);
    const double text = k.size >= 54 ? 6.5 : 6;
    KnobScale(cr, fonts, ink, k.x + half - ox, k.y + half - oy, r0, r1, r1 + (k.size >= 54 ? 6.5 : 5.5), r.min, r.max,
              r.exponent, r.ticks, r.numbers, text);
}

// The scale for 54-unit frequency knobs, given by centre instead of corner. The equaliser bands
// and the two cut filters share it, so their ranges and numbers cannot drift apart.
void FrequencyScale(cairo_t* cr, const Fonts& fonts, Rgb ink, double cx, double cy)
{
    KnobScale(cr, fonts, ink, cx, cy, 23, 26.5, 32, 10, 40000, 4, {10, 100, 1000, 10000, 40000},
              {{10, "10"}, {100, "100"}, {1000, "1k"}, {10000, "10k"}, {40000, "40k"}});
}

// Scales of one band, measured from the row's top. The centres match the knobs that DrawSheet
// places: a 54-unit knob at (23, top + 24) has its centre at (50, top + 51), and the 68-unit one
// at (101, top + 11) at (135, top + 45). Moving a knob means changing both functions.
void EqScales(cairo_t* cr, const Fonts& fonts, Rgb ink, double top)
{
    FrequencyScale(cr, fonts, ink, 50, top + 51);
    std::vector<double> gains;
    // Thirteen ticks, with both ends included. Counting in whole numbers keeps the last step
    // exactly on 18.
    for (int g = -18; g <= 18; g += 3) gains.push_back(g);
    KnobScale(cr, fonts, ink, 135, top + 45, 29.5, 33, 39.5, -18, 18, 1, gains,
              {{-18, "-18"}, {-9, "-9"}, {0, "0"}, {9, "+9"}, {18, "+18"}});
    KnobScale(cr, fonts, ink, 219, top + 51, 23, 26.5, 32, 0.1, 10, 2, {0.1, 0.5, 1, 2, 5, 10},
              {{0.1, "0.1"}, {1, "1"}, {5, "5"}, {10, "10"}});
}

// Prints what never changes on one theme's background: frames, legends and scales. The controls
// are separate bitmaps laid over it, so the coordinates here have to follow their positions and
// sizes. Recesses and boxes come first because the legends are printed on top of them.
void DrawBackground(Artwork& art, const Theme& t)
{
    const Fonts& fonts = art.GetFonts();
    const Palette p = ThemePalette(t);
    Canvas& bg = art.Add(t.file, kWidth, kHeight, 1);
    // The last argument varies with the first letter after "BG_": "amber" gives 97 * 7 + 500 =
    // 1179. Themes with the same initial, black and blue, share the value 1186.
    Panel(bg, {0, 0, kWidth, kHeight}, p, static_cast<unsigned>(t.file[3]) * 7 + 500);
    cairo_t* cr = bg.Frame(0);
    const Rgb ink = p.ink;

    // Header row.
    HeaderBand(cr, fonts, p, kWidth, 33, 0.18, 33, {"PELLAN", Face::Bold, 12, 38, 17, 2},
               {"CHANNEL STRIP", Face::Sans, 8, 112, 17, 1.2});
    Label(cr, fonts, p.inkDim, 612, 16.5, "DISPLAY", 7, Align::Left);

    // Sections.
    EngravedBox(cr, p, {6, 40, 257, 682}, 5);    // equalisers
    EngravedBox(cr, p, {266, 246, 234, 484}, 5); // module pages
    EngravedBox(cr, p, {733, 100, 96, 590}, 5);  // routing
    SubPanel(cr, {272, 36, 454, 200}, 0.35);     // displays
    // The switches of the equaliser in view and of the module page in view.
    Label(cr, fonts, p.inkDim, 26.5, 83, "ON", 6.5);
    Label(cr, fonts, p.inkDim, 288.5, 254.5, "ON", 6.5);

    // Equaliser bands: name above the gain knob, knob names under each row.
    const char* bands[] = {"HIGH", "HIGH MID", "MID", "LOW MID", "LOW"};
    // Tops of the five rows, repeated in DrawSheet for the controls. The last step is 104 units
    // where the others are 105, so the rows cannot be replaced by a start and a constant step
    // without moving the lowest band.
    const double rows[] = {100, 205, 310, 415, 519};
    for (int b = 0; b < 5; ++b)
    {
        const double top = rows[b];
        Label(cr, fonts, ink, 10, top + 4, bands[b], 8, Align::Left);
        Label(cr, fonts, p.inkDim, 236, top + 11, "ON", 6.5, Align::Right); // beside the band's switch
        EqScales(cr, fonts, ink, top);
        Label(cr, fonts, p.inkDim, 50, top + 84, "FREQ", 7);
        Label(cr, fonts, p.inkDim, 135, top + 84, "GAIN", 7);
        Label(cr, fonts, p.inkDim, 219, top + 84, "Q", 7);
        // The separator belongs to the gap above a row, hence none over the first. The line below
        // the last band is drawn after the loop at its own height.
        if (b > 0) EngravedLine(cr, p, 14, top - 9, 255, top - 9);
    }
    EngravedLine(cr, p, 14, 612, 255, 612);
    FrequencyScale(cr, fonts, ink, 82, 679);
    FrequencyScale(cr, fonts, ink, 186, 679);
    Label(cr, fonts, ink, 82, 639, "LOW CUT", 8);
    Label(cr, fonts, ink, 186, 639, "HIGH CUT", 8);
    Label(cr, fonts, p.inkDim, 24.5, 653, "dB/oct", 6);
    Label(cr, fonts, p.inkDim, 242.5, 653, "dB/oct", 6);
    Label(cr, fonts, p.inkDim, 36, 708, "ON", 6.5, Align::Left);
    Label(cr, fonts, p.inkDim, 236, 708, "ON", 6.5, Align::Right);

    // Input and output faders: the scale from the fader curve, between each pair of tracks.
    const double marks[] = {12, 6, 0, -6, -12, -24, -144};
    for (double db : marks)
    {
        // The mark's height comes from the fader curve and FaderY together, the height at which
        // the handle's centre line stands for that level. A changed curve moves the marks without
        // any edit here.
        const double y = FaderY(strip::CurvePosition(strip::kFaderCurve, db));
        if (y > kHeight - 4) continue;
        const std::string text = db <= -144 ? "-\xE2\x88\x9E" : Signed(db);
        // Each number serves two faders: 565 lies halfway between the track centres 540 and 590,
        // and 665 between 640 and 690.
        for (double x : {565.0, 665.0}) Label(cr, fonts, ink, x, y, text, 7);
        cairo_set_line_width(cr, 1);
        SetColour(cr, ink, 0.7);
        // Short ticks on both sides of each track, from 9 to 14 units off its centre. The handle's
        // body reaches 16 units to either side, so it hides the ticks it stands on. The eight
        // segments of a mark are gathered in one path and stroked together after this loop.
        for (double cx : {540.0, 590.0, 640.0, 690.0})
        {
            cairo_move_to(cr, cx - 14, y);
            cairo_line_to(cr, cx - 9, y);
            cairo_move_to(cr, cx + 9, y);
            cairo_line_to(cr, cx + 14, y);
        }
        cairo_stroke(cr);
    }
    Label(cr, fonts, ink, 565, 352, "INPUT", 8);
    Label(cr, fonts, ink, 665, 352, "OUTPUT", 8);
    Label(cr, fonts, p.inkDim, 525, 330, "\xC3\x98 L", 7);
    Label(cr, fonts, p.inkDim, 606, 330, "\xC3\x98 R", 7);
    // Clipper and monitor.
    Label(cr, fonts, ink, 533, 240, "CLIP", 7.5, Align::Left);
    // The place and size of the clipper's knob as the sheet lays it, (512, 271) and 42 units. Its
    // scale is linear, so the sheet's frame 80 of 0 to 100 points at -60 + 0.8 * 60 = -12.
    ScaleAround(cr, fonts, ink, {512, 271, 42}, {-60, 0, 1, {-50, -40, -30, -20, -10}, {{-60, "-60"}, {0, "0"}}});
    Label(cr, fonts, p.inkDim, 568, 309, "LED", 6.5);
    Label(cr, fonts, ink, 550, 196, "MONITOR", 7.5);
    const char* monitor[] = {"ST", "L", "R", "M", "S"};
    // The centres of 19-unit keys that start at 575 and repeat every 23. The text falls into the
    // top 14 units of the key bitmap, which the key's cap leaves free, so the background shows the
    // legend above the key.
    for (int i = 0; i < 5; ++i) Label(cr, fonts, p.inkDim, 584.5 + 23 * i, 188, monitor[i], 7);
    // Strip-wide: oversampling, bypass, smart silence, loudness matching.
    Label(cr, fonts, ink, 622, 250, "OVERSAMPLING", 7);
    Label(cr, fonts, ink, 693, 270, "BYPASS", 7);
    Label(cr, fonts, ink, 707, 244, "SSP", 7);
    Label(cr, fonts, ink, 711, 321, "FREEZE", 7);

    // Routing: a title and the slot numbers.
    Label(cr, fonts, ink, 781, 110, "ROUTING", 8);
    Label(cr, fonts, p.inkDim, 781, 121, "SIGNAL FLOW", 6);
    for (int i = 0; i < 13; ++i)
    {
        // Room for two digits and the terminator, with one byte to spare; the highest slot number
        // is 13.
        char n[4];
        std::snprintf(n, sizeof n, "%d", i + 1);
        Label(cr, fonts, p.inkDim, 766, 197 + 40 * i, n, 7);
        // Thirteen slots have twelve gaps, so the last one gets no arrow. Each arrow is centred on
        // x 801, the middle of the slot's 16-unit switch at 793, and sits between that switch and
        // the next one 40 units below.
        if (i < 12)
        {
            // Arrows down the chain.
            SetColour(cr, p.inkDim, 0.8);
            cairo_move_to(cr, 797, 200 + 40 * i);
            cairo_line_to(cr, 805, 200 + 40 * i);
            cairo_line_to(cr, 801, 204 + 40 * i);
            cairo_close_path(cr);
            cairo_fill(cr);
        }
    }
    // Analog noise switch beside the VU meters.
    Label(cr, fonts, p.inkDim, 300, 230, "NOISE", 6.5);
}

// Knob strips: one cap per colour, pointer by frame over 270 degrees.
void DrawKnobs(Artwork& art)
{
    // One row describes a complete strip. The frame count sets how finely the pointer can follow
    // the control: 51 frames move in steps of 2% of the travel, 101 frames in steps of 1%.
    struct Kind
    {
        const char* file;
        double size;
        int frames;
        CapFinish finish;
        Rgb tint;
        Rgb pointer;
        double capShare; // cap radius as a share of half the size
    };
    const Kind kinds[] = {
        {"knob_large_grey.png", 68, 51, CapFinish::Aluminium, Hex(0xe6e8eb), Hex(0x15161a), 0.66},
        {"knob_med_black.png", 54, 51, CapFinish::Black, Hex(0xffffff), Hex(0xf4f1ea), 0.64},
        {"knob_med_red.png", 54, 51, CapFinish::Plastic, Hex(0xd03a2c), Hex(0xfff6ea), 0.64},
        {"knob_med_blue.png", 54, 51, CapFinish::Plastic, Hex(0x3f74c9), Hex(0xfff6ea), 0.64},
        {"knob_small_black.png", 42, 101, CapFinish::Black, Hex(0xffffff), Hex(0xf4f1ea), 0.64},
        {"knob_small_red.png", 42, 101, CapFinish::Plastic, Hex(0xd03a2c), Hex(0xfff6ea), 0.64},
        {"knob_small_white.png", 42, 101, CapFinish::Cream, Hex(0xf1ede4), Hex(0x1b1b1d), 0.64},
        {"knob_small_white1.png", 30, 101, CapFinish::Cream, Hex(0xf1ede4), Hex(0x1b1b1d), 0.64},
        {"knob_mini_black.png", 24, 101, CapFinish::Black, Hex(0xffffff), Hex(0xf4f1ea), 0.66},
    };
    for (const Kind& k : kinds)
    {
        // A fresh copy for each knob, so that one row's finish, tint and pointer do not carry over
        // to the next.
        Palette p = kControls;
        p.cap = k.finish;
        p.capTint = k.tint;
        p.pointer = k.pointer;
        Canvas& c = art.Add(k.file, k.size, k.size, k.frames);
        const double half = k.size / 2;
        // Centre, cap radius and skirt radius: for 68 units that is (34, 34), 22.44 and 27.2.
        // Dividing by the frame count less one puts frame 0 at the start of the travel and the
        // last frame exactly at its end, and the double keeps the division from being cut to whole
        // numbers.
        KnobStrip(c, p, {half, half, half * k.capShare, half * 0.8},
                  [&k](int f) { return KnobAngle(f / double(k.frames - 1)); });
    }
    // Saturation stages: five detents.
    Palette p = kControls;
    Canvas& stages = art.Add("knob_sat_stage.png", 54, 54, 5);
    // Frames 0 to 4 stand at quarters of the travel. DrawOverlays numbers its stage marks with the
    // same k / 4.0, so each digit lies in line with a frame's pointer.
    KnobStrip(stages, p, {27, 27, 17, 21.5}, [](int f) { return KnobAngle(f / 4.0); });
}

// Draws the keys, lamps and small icons of the editor, mostly as strips of two frames in which
// frame 0 is off and frame 1 on. Local helpers cover the families that share a shape; DrawSheet
// relies on this frame order when it passes a comparison such as i == 1 as the frame number.
void DrawButtons(Artwork& art)
{
    const Fonts& fonts = art.GetFonts();
    const Palette& p = kControls;
    auto twoState =
        [&](const char* file, double w, double h, const char* off, const char* on, double size, Rect cap = {})
    {
        Canvas& c = art.Add(file, w, h, 2);
        // A cap of zero width means none was given, and the key then fills the bitmap but for half
        // a unit all round. An explicit cap leaves a margin instead, as with {3, 3, 46, 26} in the
        // 52 x 32 bypass key.
        if (cap.w == 0) cap = {0.5, 0.5, w - 1, h - 1};
        for (int f = 0; f < 2; ++f)
            Button(c.Frame(f), fonts, p, cap, f ? on : off, f ? ButtonState::On : ButtonState::Off, size);
    };
    twoState("button_onoff.png", 19, 21, "", "", 6);
    twoState("button_bypass.png", 52, 32, "BYPASS", "BYPASS", 8, {3, 3, 46, 26});
    twoState("button_2xOS.png", 52, 32, "2x", "2x", 9, {3, 3, 46, 26});
    twoState("button_2xOS1.png", 52, 32, "4x", "4x", 9, {3, 3, 46, 26});
    twoState("button_pol.png", 24, 27, "\xC3\x98", "\xC3\x98", 9);
    twoState("button_mon_stereomono.png", 33, 21, "ST", "MONO", 6.5);
    twoState("button_autorelease.png", 25, 25, "AUTO", "AUTO", 6);
    twoState("button_SC_INT_EXT.png", 36, 16, "INT", "EXT", 6.5);
    twoState("button_SC_mon.png", 36, 16, "MON", "MON", 6.5);
    twoState("button_SC_LC.png", 20, 11, "", "", 5);
    twoState("button_SC_HC.png", 20, 11, "", "", 5);
    twoState("scope_button_inputdispin.png", 24, 16, "IN", "IN", 6.5);
    twoState("scope_button_inputdispsc.png", 24, 16, "SC", "SC", 6.5);
    twoState("scope_button_inputdispout.png", 24, 16, "OUT", "OUT", 6.5);
    twoState("spec_button_max.png", 24, 16, "MAX", "MAX", 6.5);
    twoState("spec_button_bar.png", 24, 16, "BAR", "BAR", 6.5);
    twoState("spec_button_dispeq.png", 24, 16, "EQ", "EQ", 6.5);
    twoState("scope_button_pause.png", 16, 16, "II", "II", 6.5);
    twoState("scope_button_dawsync.png", 16, 16, "S", "S", 6.5);
    twoState("config_button.png", 16, 16, "...", "...", 6.5);
    twoState("button_routeoffon.png", 16, 16, "", "", 5);
    twoState("showmodule.png", 16, 16, "\xE2\x97\x82", "\xE2\x97\x82", 7);
    twoState("gainmatch.png", 27, 27, "FRZ", "FRZ", 6);
    // Radio keys that share one bitmap: the key in the lower part, the legend printed above it.
    twoState("button_mon_mode.png", 19, 44, "", "", 6, {1, 14, 17, 29});
    twoState("button_meter.png", 22, 46, "", "", 6, {1, 14, 20, 31});

    // Solo keys light yellow.
    auto solo = [&](const char* file, double size, const char* legend, double textSize)
    {
        Canvas& c = art.Add(file, size, size, 2);
        for (int f = 0; f < 2; ++f)
        {
            // The lamp colour is the only difference from an ordinary key, so it is changed in a
            // copy and the shared control palette stays amber.
            Palette sp = p;
            sp.lampOn = kSoloYellow;
            Button(c.Frame(f), fonts, sp, {1, 1, size - 2, size - 2}, legend, f ? ButtonState::On : ButtonState::Off,
                   textSize);
        }
    };
    solo("button_solo.png", 34, "SOLO", 7);
    solo("button_solo_EQ.png", 16, "S", 6.5);
    solo("button_routesolo.png", 16, "S", 6.5);

    // Link: two rings, lit when linked.
    Canvas& link = art.Add("button_link.png", 17, 15, 2);
    for (int f = 0; f < 2; ++f)
    {
        cairo_t* cr = link.Frame(f);
        // The key itself is drawn as off in both frames; only the colour of the rings tells
        // whether the link is set.
        Button(cr, fonts, p, {0.5, 0.5, 16, 14}, "", ButtonState::Off);
        cairo_set_line_width(cr, 1.3);
        SetColour(cr, f ? p.lampOn : p.legendOff);
        for (double cx : {6.5, 10.5})
        {
            // Without a new sub-path, cairo_arc would join the end of the first ring to the start
            // of the second with a straight line. The rings overlap by 1.2 units, from 7.9 to 9.1,
            // which makes them read as linked.
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx, 7, 2.6, 0, 2 * kPi);
        }
        cairo_stroke(cr);
    }
    // Filter type keys: a shelf or a bell.
    auto curveKey = [&](const char* file, bool high)
    {
        Canvas& c = art.Add(file, 26, 23, 2);
        for (int f = 0; f < 2; ++f)
        {
            cairo_t* cr = c.Frame(f);
            Button(cr, fonts, p, {0.5, 0.5, 25, 22}, "", ButtonState::Off);
            cairo_set_line_width(cr, 1.3);
            SetColour(cr, p.legendOn);
            // The two frames are two filter shapes, not off and on, so both use the bright legend
            // colour. Frame 0 is the shelf and frame 1 the bell.
            if (f == 0)
            {
                // Shelf, raised at the band's end.
                const double lo = 15, hi = 9;
                // Smaller y is higher on the key. The high shelf therefore runs from 15 on the
                // left up to 9 on the right, and the low shelf the other way round.
                cairo_move_to(cr, 5, high ? lo : hi);
                cairo_curve_to(cr, 12, high ? lo : hi, 14, high ? hi : lo, 21, high ? hi : lo);
            }
            else
            {
                cairo_move_to(cr, 5, 15);
                cairo_curve_to(cr, 10, 15, 11, 8, 13, 8);
                cairo_curve_to(cr, 15, 8, 16, 15, 21, 15);
            }
            cairo_stroke(cr);
        }
    };
    curveKey("button_HF.png", true);
    curveKey("button_LF.png", false);

    // Toggle lever: up for the first state, down for the second.
    Canvas& lever = art.Add("button_switch.png", 17, 32, 2);
    for (int f = 0; f < 2; ++f)
    {
        cairo_t* cr = lever.Frame(f);
        Recess(cr, {4.5, 4, 8, 24}, 3, Hex(0x0b0c0d));
        // The centre of the lever's cap. At 10 units high it covers 6 to 16 in the first frame and
        // 16 to 26 in the second, inside the slot that runs from 4 to 28. The gradient is laid out
        // from the same centre so that the shading travels with the cap.
        const double y = f ? 21 : 11;
        cairo_pattern_t* g = cairo_pattern_create_linear(0, y - 5, 0, y + 5);
        cairo_pattern_add_color_stop_rgb(g, 0, 0.85, 0.86, 0.88);
        cairo_pattern_add_color_stop_rgb(g, 1, 0.42, 0.43, 0.46);
        RoundedRect(cr, {3, y - 5, 11, 10}, 2);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        // The context holds its own reference to the pattern while it is the source, so this gives
        // up only the one from the create call. Leaving it out would leak a pattern for each
        // frame.
        cairo_pattern_destroy(g);
    }

    // Header keys.
    auto icon = [&](const char* file, double size, int frames, const std::function<void(cairo_t*, int, Rgb)>& draw)
    {
        Canvas& c = art.Add(file, size, size, frames);
        for (int f = 0; f < frames; ++f)
        {
            cairo_t* cr = c.Frame(f);
            Palette kp = p;
            // Only two-frame icons treat the second frame as lit, with a brighter key and legend
            // colour. The display selector has four frames that are four choices, and these must
            // look equally bright.
            kp.button = (frames == 2 && f) ? Scale(p.button, 1.35) : p.button;
            Button(cr, fonts, kp, {1, 1, size - 2, size - 2}, "", ButtonState::Off);
            // Called after the key is drawn, so the icon lies on top of it. The callback gets the
            // frame number and the suggested colour and may ignore either, as the theme swatches
            // do.
            draw(cr, f, (frames == 2 && f) ? p.legendOn : Hex(0xc8cacd));
        }
    };
    icon("pluginmenu.png", 23, 2, [](cairo_t* cr, int, Rgb c) { MenuBars(cr, c, 7.5, 8.5, 8, 1.4); });
    icon("button_themes.png", 23, 2,
         [](cairo_t* cr, int, Rgb)
         {
             const Rgb swatch[] = {Hex(0xf5c978), Hex(0x5a8fd8), Hex(0xd9534a), Hex(0x4fb3a9)};
             for (int i = 0; i < 4; ++i)
             {
                 // Four dots at 45, 135, 225 and 315 degrees round the key's middle. Neighbours
                 // are about 5.1 units apart and 4.4 wide, so they do not touch. Each is filled at
                 // once, which also clears the path before the next arc starts.
                 cairo_arc(cr, 11.5 + 3.6 * std::cos(i * kPi / 2 + kPi / 4),
                           10.8 + 3.6 * std::sin(i * kPi / 2 + kPi / 4), 2.2, 0, 2 * kPi);
                 SetColour(cr, swatch[i]);
                 cairo_fill(cr);
             }
         });
    auto arrowKey = [&](const char* file, double size, double dir)
    {
        icon(file, size, 2,
             [size, dir](cairo_t* cr, int, Rgb c)
             {
                 // The sign of dir mirrors the triangle about the middle. In a 23-unit key the
                 // middle is 11.5: "next" has its tip at 14.5 and its base at 9, "previous" its
                 // tip at 8.5 and its base at 14.
                 const double m = size / 2;
                 SetColour(cr, c);
                 cairo_move_to(cr, m - 2.5 * dir, m - 4.5);
                 cairo_line_to(cr, m + 3 * dir, m - 0.5);
                 cairo_line_to(cr, m - 2.5 * dir, m + 3.5);
                 cairo_close_path(cr);
                 cairo_fill(cr);
             });
    };
    arrowKey("button_previous.png", 23, -1);
    arrowKey("button_next.png", 23, 1);
    auto turnKey = [&](const char* file, double dir)
    {
        icon(file, 24, 2,
             [dir](cairo_t* cr, int f, Rgb)
             {
                 // Frame 2: a step is there to undo or redo.
                 const Rgb c = f ? Hex(0xfff3dc) : Hex(0x77797d);
                 cairo_set_line_width(cr, 1.6);
                 SetColour(cr, c);
                 cairo_arc(cr, 12, 12.5, 5, dir > 0 ? kPi * 1.05 : -kPi * 0.05, dir > 0 ? kPi * 2.2 : kPi * 1.2);
                 cairo_stroke(cr);
                 const double ax = dir > 0 ? 7 : 17;
                 cairo_move_to(cr, ax - 3, 11.5);
                 cairo_line_to(cr, ax + 3, 11.5);
                 cairo_line_to(cr, ax, 15);
                 cairo_close_path(cr);
                 cairo_fill(cr);
             });
    };
    turnKey("button_undo.png", -1);
    turnKey("button_redo.png", 1);
    // Display selector: an icon per display, VU, oscilloscope, spectrum, peak history.
    icon("setup_button.png", 24, 4,
         [](cairo_t* cr, int f, Rgb c)
         {
             cairo_set_line_width(cr, 1.3);
             SetColour(cr, c);
             switch (f)
             {
             case 0:
                 cairo_arc(cr, 12, 17, 8, kPi * 1.2, kPi * 1.8);
                 cairo_move_to(cr, 12, 17);
                 cairo_line_to(cr, 15, 10);
                 break;
             case 1:
                 cairo_move_to(cr, 5, 12);
                 // Two full periods: 28 steps of a seventh of pi make four pi, spread over 14
                 // units from x 5 to 19. The sine is subtracted so that its positive half points
                 // up.
                 for (int i = 0; i <= 28; ++i) cairo_line_to(cr, 5 + i * 0.5, 12 - 4 * std::sin(i * kPi / 7));
                 break;
             case 2:
                 for (int i = 0; i < 5; ++i)
                 {
                     const double h = 3 + 7 * std::fabs(std::sin(i * 1.3 + 0.6));
                     cairo_rectangle(cr, 6 + i * 2.6, 17 - h, 1.6, h);
                 }
                 // The bars are solid, so they are filled here. That empties the path and leaves
                 // the stroke after the switch nothing to draw, while the other icons depend on
                 // that stroke.
                 cairo_fill(cr);
                 break;
             default:
                 cairo_move_to(cr, 5, 16);
                 cairo_line_to(cr, 9, 9);
                 cairo_line_to(cr, 12, 13);
                 cairo_line_to(cr, 15, 7);
                 cairo_line_to(cr, 19, 15);
                 break;
             }
             cairo_stroke(cr);
         });

    // Lamps.
    auto lamp = [&](const char* file, double size, Rgb colour, double r)
    {
        Canvas& c = art.Add(file, size, size, 2);
        for (int f = 0; f < 2; ++f) Lamp(c.Frame(f), p, colour, size / 2, size / 2, r, f);
    };
    lamp("lamp_clip.png", 20, kRed, 4.5);
    lamp("lamp_vu.png", 18, kRed, 4);
    lamp("led_qvrngainactive.png", 8, kSoloYellow, 2);

    Canvas& update = art.Add("iconupdateavailable.png", 12, 24, 2);
    for (int f = 0; f < 2; ++f)
    {
        // The second frame is the one that announces something, in full amber; the first is dimmed
        // both by its colour and by 0.6 opacity.
        UpdateArrow(update.Frame(f), f ? p.lampOn : p.inkDim, f ? 1.0 : 0.6);
    }
    // 16 wide: the corner control is this less one unit on each side, (821, 725) to (835, 739). Drawn from 821, its
    // last unit lies past the editor's edge, so the ridges keep to the first 15.
    Canvas& resize = art.Add("button_resize.png", 16, 16, 2);
    for (int f = 0; f < 2; ++f)
    {
        ResizeRidges(resize.Frame(f), 15, 4, 3.5, {0, 0, 0}, 0.6, f ? p.lampOn : Hex(0xb0b3b8), f ? 1.0 : 0.7);
    }

    // Smart silence: its status lamp, and the custom threshold's six steps.
    Canvas& ssp = art.Add("ssp.png", 20, 32, 2);
    for (int f = 0; f < 2; ++f)
    {
        cairo_t* cr = ssp.Frame(f);
        Button(cr, fonts, p, {1, 1, 18, 30}, "", ButtonState::Off);
        Lamp(cr, p, kGreen, 10, 12, 3.2, f);
        Text(cr, fonts, Face::Bold, 5.5, f ? p.legendOn : p.legendOff, 10, 24, "MUTE");
    }
    Canvas& th = art.Add("sspth.png", 20, 16, 6);
    for (int f = 0; f < 6; ++f)
    {
        cairo_t* cr = th.Frame(f);
        Recess(cr, {1, 2, 18, 12}, 2, p.screen);
        // Frame f lights the first f bars: frame 0 shows none and frame 5 all five. That is why
        // five bars need six frames.
        for (int i = 0; i < 5; ++i)
        {
            // Height grows by the same 1.4 units by which the top rises, so the bars share a
            // baseline at 12.5. The first spans 11 to 12.5 and the last 5.4 to 12.5. Each is
            // filled separately because lit and unlit bars differ in colour.
            cairo_rectangle(cr, 3.2 + i * 2.9, 11 - i * 1.4, 2, 1.5 + i * 1.4);
            SetColour(cr, i < f ? kGreen : Hex(0x2a2f2b));
            cairo_fill(cr);
        }
    }
}

// Each menu is a strip with one frame per choice, showing the window as it looks with that choice
// selected. The order of the texts is therefore the order of the frames, and adding or moving a
// text changes which frame stands for a choice.
void DrawMenus(Artwork& art)
{
    const Fonts& fonts = art.GetFonts();
    const Palette& p = kControls;
    auto menu = [&](const char* file, double w, double h, std::vector<const char*> texts, double size)
    {
        // The list's length sets the number of frames, so texts[f] stays in range in the loop
        // below.
        Canvas& c = art.Add(file, w, h, static_cast<int>(texts.size()));
        for (int f = 0; f < c.Frames(); ++f)
            SelectorWindow(c.Frame(f), fonts, p, {0.5, 0.5, w - 1, h - 1}, texts[f], size, w >= 50);
    };
    menu("drop_chmode.png", 67, 22, {"STEREO", "LEFT", "RIGHT", "MID", "SIDE"}, 7.5);
    menu("drop_comp_type.png", 50, 22, {"VCA", "FET", "OPTO", "FET 1"}, 7.5);
    menu("drop_deesser_eq_type.png", 30, 24, {"LOW", "BELL", "HIGH"}, 6.5);
    menu("drop_deesser_listenmode.png", 34, 21, {"OFF", "DELTA", "BAND"}, 6.5);
    menu("drop_sat_tube.png", 50, 24, {"CLEAN", "WARM", "CRISP", "CLASSIC"}, 7);
    menu("drop_slopes.png", 19, 19, {"6", "12", "18", "24", "36", "48"}, 6.5);
    menu("drop_EQ_12.png", 51, 27, {"EQ 1", "EQ 2"}, 8.5);
    // The sheet shows frame 4 here, "COMP 1", over the compressor page. A new module inserted
    // before it would shift that frame number.
    menu("drop_multi.png", 64, 27,
         {"GATE 1", "GATE 2", "DE-ESS 1", "DE-ESS 2", "COMP 1", "COMP 2", "SAT", "LIMIT 1", "LIMIT 2"}, 7.5);
    // Thirteen choices for the thirteen routing slots; DrawSheet puts frame i in slot i and so
    // shows the modules in this order.
    menu("drop_route.png", 48, 20,
         {"IN METER", "GATE 1", "GATE 2", "NOISE", "EQ 1", "EQ 2", "DEESS 1", "DEESS 2", "COMP 1", "COMP 2", "SAT",
          "LIMIT 1", "LIMIT 2"},
         6.5);
    menu("scope_menu_timescale.png", 32, 16, {"ms", "1/2", "1/3", "1/4", "1/5", "1/6", "1/7", "1/8", "1/9", "1/10"},
         6.5);
    menu("scope_menu_signalmode.png", 32, 16, {"SUM", "L", "R", "M", "S"}, 6.5);
    menu("scope_menu_dawsync.png", 32, 16, {"LOC", "1/32", "1/16", "1/8", "1/4", "1/2", "1 BAR", "2 BAR"}, 6);
    menu("scope_menu_speed.png", 32, 16, {"FAST", "MED", "SLOW"}, 6);
    menu("scope_menu_tilt.png", 32, 16, {"0.0", "1.5", "3.0", "4.5", "6.0"}, 6.5);
    menu("pdspeed.png", 32, 16, {"10ms", "20ms", "50ms", "100ms", "INF"}, 5.8);
    menu("pdmeterscale.png", 32, 16, {"-12dB", "-18dB", "-24dB", "-36dB", "-48dB"}, 5.8);
    Canvas& field = art.Add("ovl_parameterbg.png", 60, 16, 1);
    Recess(field.Frame(0), {0.5, 0.5, 59, 15}, 2.5, p.screen);
}

// VU meters of the display area: face, off veil, two needles, glass. Pivot below the face, scale from the meter
// scale curve.
constexpr double kVuW = 199, kVuH = 130;
// The pivot lies 38 units below the 130-unit face. With a radius of 112 the scale's arc peaks at y
// 56, and the long radius keeps it shallow across the whole width.
constexpr double kVuPivotX = kVuW / 2, kVuPivotY = 168, kVuArc = 112;
// Degrees from upright, negative to the left: travel 0 gives -45, 0.5 gives 0 and 1 gives 45. The
// clamp holds the needle and the scale within this sector for a level beyond either end.
double VuTravelAngle(double travel)
{
    return -45 + 90 * std::clamp(travel, 0.0, 1.0);
}

// Draws the meter as layers of equal size that are laid at the same position: face, needles,
// glass, and a veil for the off state. Face and needles share the pivot and VuTravelAngle, so a
// needle meets the mark of its travel.
void DrawVu(Artwork& art)
{
    const Fonts& fonts = art.GetFonts();
    const Palette& p = kControls;
    Canvas& base = art.Add("VUbase.png", kVuW, kVuH, 1);
    {
        cairo_t* cr = base.Frame(0);
        RoundedRect(cr, {1, 1, kVuW - 2, kVuH - 2}, 5);
        SetColour(cr, p.face);
        cairo_fill(cr);
    }
    // The grain goes on after the card's fill and before the scale, so that the arcs, ticks and
    // numbers are printed cleanly over it.
    Grain(base, {0, 0, kVuW, kVuH}, 2.5, 601);
    cairo_t* cr = base.Frame(0);
    // Level to needle angle in two steps: the meter curve turns decibels into travel and
    // VuTravelAngle turns travel into degrees. Marks spaced evenly in decibels are thus spaced as
    // the curve has them.
    auto angle = [](double db) { return VuTravelAngle(strip::CurvePosition(strip::kMeterScale, db)); };
    auto band = [&](Rgb c, double r, double w, double a0, double a1)
    {
        cairo_set_line_width(cr, w);
        SetColour(cr, c);
        // Cairo measures from the positive x axis, this scale from upright, hence the 90 degrees
        // taken off before converting to radians. The arc is drawn towards growing angles, so a0
        // has to be the left end; swapped ends would run the long way round.
        cairo_arc(cr, kVuPivotX, kVuPivotY, r, (a0 - 90) * kPi / 180, (a1 - 90) * kPi / 180);
        cairo_stroke(cr);
    };
    // The levels -100 and 4 reach past the outermost marks, -20 and +3, so that the black and red
    // arcs carry on beyond them. The clamp in VuTravelAngle keeps them inside the sector. Both
    // arcs meet at 0.
    band(p.faceInk, kVuArc, 0.9, angle(-100), angle(0));
    band(p.faceRed, kVuArc + 1.8, 4, angle(0), angle(4));
    std::vector<ScaleMark> black, red;
    for (double db : {-20.0, -10.0, -7.0, -5.0, -3.0, -1.0, 0.0}) black.push_back({angle(db), Signed(db), true});
    for (double db : {-6.0, -4.0, -2.0}) black.push_back({angle(db), "", false});
    for (double db : {1.0, 2.0, 3.0}) red.push_back({angle(db), Signed(db), true});
    ArcScale(cr, fonts, p.faceInk, kVuPivotX, kVuPivotY, kVuArc, kVuArc + 7, kVuArc + 4.5, kVuArc + 15, black, 7, 1.1);
    ArcScale(cr, fonts, p.faceRed, kVuPivotX, kVuPivotY, kVuArc, kVuArc + 7, kVuArc + 4.5, kVuArc + 15, red, 7, 1.1);

    Canvas& off = art.Add("VU_off.png", kVuW, kVuH, 1);
    cr = off.Frame(0);
    RoundedRect(cr, {1, 1, kVuW - 2, kVuH - 2}, 5);
    // Only 62% opaque, so that the scale stays faintly visible beneath the veil when the meter is
    // off.
    cairo_set_source_rgba(cr, 0.05, 0.05, 0.06, 0.62);
    cairo_fill(cr);
    Text(cr, fonts, Face::Bold, 9, Hex(0xd9d6cf), kVuW / 2, 52, "OFF", Align::Centre, 2);

    // Draws one needle in 51 positions, 2% of the travel apart, on otherwise empty frames. The
    // meter can then stack two needles over one face, and the sheet puts the thin red one below
    // the dark one.
    auto needles = [&](const char* file, Rgb colour, double width, double alpha)
    {
        Canvas& c = art.Add(file, kVuW, kVuH, 51);
        for (int f = 0; f < 51; ++f)
        {
            cairo_t* n = c.Frame(f);
            double x0, y0, x1, y1;
            const double a = VuTravelAngle(f / 50.0);
            // The needle starts 44 units from the pivot, inside the 50-unit cover that the glass
            // layer draws, so its lower end stays hidden. It ends at 118, just short of the long
            // ticks' 119.
            Polar(kVuPivotX, kVuPivotY, 44, a, x0, y0);
            Polar(kVuPivotX, kVuPivotY, kVuArc + 6, a, x1, y1);
            cairo_set_line_cap(n, CAIRO_LINE_CAP_ROUND);
            // The shadow is drawn first, wider than the needle and shifted right and down, so that
            // the needle covers its middle. Its opacity follows the needle's, which gives the 0.8
            // needle a fainter shadow.
            cairo_set_line_width(n, width + 1.5);
            cairo_set_source_rgba(n, 0, 0, 0, 0.12 * alpha);
            cairo_move_to(n, x0 + 1.2, y0 + 0.6);
            cairo_line_to(n, x1 + 1.2, y1 + 0.6);
            cairo_stroke(n);
            cairo_set_line_width(n, width);
            SetColour(n, colour, alpha);
            cairo_move_to(n, x0, y0);
            cairo_line_to(n, x1, y1);
            cairo_stroke(n);
        }
    };
    needles("VUneedle1.png", p.faceRed, 1.0, 0.8);
    needles("VUneedle.png", Hex(0x121212), 1.3, 1.0);

    Canvas& glass = art.Add("VUglass.png", kVuW, kVuH, 1);
    cr = glass.Frame(0);
    // The bezel's shadow along the top and a faint reflection.
    cairo_save(cr);
    // The clip keeps the two gradients and the pivot cover inside the rounded face, since
    // cairo_paint would otherwise fill the bitmap's corners too.
    RoundedRect(cr, {1, 1, kVuW - 2, kVuH - 2}, 5);
    cairo_clip(cr);
    cairo_pattern_t* shade = cairo_pattern_create_linear(0, 0, 0, 12);
    cairo_pattern_add_color_stop_rgba(shade, 0, 0, 0, 0, 0.4);
    cairo_pattern_add_color_stop_rgba(shade, 1, 0, 0, 0, 0);
    cairo_set_source(cr, shade);
    cairo_paint(cr);
    cairo_pattern_destroy(shade);
    cairo_pattern_t* sheen = cairo_pattern_create_linear(0, 0, 90, 110);
    cairo_pattern_add_color_stop_rgba(sheen, 0, 1, 1, 1, 0.16);
    cairo_pattern_add_color_stop_rgba(sheen, 0.6, 1, 1, 1, 0.04);
    // Two stops only 0.01 apart turn the fade into an edge: the reflection drops from 4% to
    // nothing along a slanted line. Past the last stop the gradient stays transparent.
    cairo_pattern_add_color_stop_rgba(sheen, 0.61, 1, 1, 1, 0);
    cairo_set_source(cr, sheen);
    cairo_paint(cr);
    cairo_pattern_destroy(sheen);
    // The cover over the pivot.
    cairo_arc(cr, kVuPivotX, kVuPivotY, 50, kPi, 2 * kPi);
    SetColour(cr, Hex(0x2a2c30));
    cairo_fill(cr);
    cairo_restore(cr);
    // The rim is stroked after the clip is lifted. Inside it, the outer half of the 1.2-unit line,
    // which lies beyond the clipped shape, would be cut off.
    cairo_set_line_width(cr, 1.2);
    RoundedRect(cr, {1, 1, kVuW - 2, kVuH - 2}, 5);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.8);
    cairo_stroke(cr);
}

void DrawMetersAndFader(Artwork& art)
{
    const Palette& p = kControls;
    // Gain-reduction meters: a slot with ticks, and a bar growing down from the top in 31 steps.
    Canvas& grBase = art.Add("gr_meter_base.png", 18, 100, 1);
    {
        cairo_t* cr = grBase.Frame(0);
        Recess(cr, {4, 1, 10, 98}, 2, p.screen);
        cairo_set_line_width(cr, 0.8);
        SetColour(cr, p.inkDim);
        for (int i = 0; i <= 10; ++i)
        {
            // Eleven ticks from 2 to 98, the same 96 units that the bar fills at full height, so
            // each tick marks a tenth of the bar. The first, middle and last are longer.
            const double y = 2 + i * 9.6;
            cairo_move_to(cr, 0.5, y);
            cairo_line_to(cr, i % 5 ? 2.5 : 3.5, y);
            cairo_move_to(cr, 17.5, y);
            cairo_line_to(cr, i % 5 ? 15.5 : 14.5, y);
        }
        cairo_stroke(cr);
    }
    auto bar = [&](const char* file, Rgb colour)
    {
        Canvas& c = art.Add(file, 18, 100, 31);
        for (int f = 0; f < 31; ++f)
        {
            // Frame 0 stays empty for no reduction. It still counts among the 31, so the frame
            // number remains the number of thirtieths shown.
            if (f == 0) continue;
            cairo_t* cr = c.Frame(f);
            // The bar hangs from y 2 and grows downward by 3.2 units a frame: frame 9 reaches 28.8
            // units, frame 30 the full 96.
            const double h = 96 * f / 30.0;
            // The gradient spans the full slot and not the present bar, so a given height keeps
            // its colour while the bar moves past it.
            cairo_pattern_t* g = cairo_pattern_create_linear(0, 2, 0, 98);
            cairo_pattern_add_color_stop_rgb(g, 0, colour.r, colour.g, colour.b);
            const Rgb deep = Scale(colour, 0.6);
            cairo_pattern_add_color_stop_rgb(g, 1, deep.r, deep.g, deep.b);
            cairo_rectangle(cr, 5.5, 2, 7, h);
            cairo_set_source(cr, g);
            cairo_fill(cr);
            cairo_pattern_destroy(g);
        }
    };
    bar("gr_meter.png", Hex(0xffa238));
    bar("gr_meter1.png", Hex(0x5fe06a));
    bar("gr_meter2.png", Hex(0x6aa8ff));

    // Fader: a slot the length of the handle's travel, and a handle with a line at its centre.
    Canvas& track = art.Add("fadertrack.png", 56, kTrackH, 1);
    // The handle's centre moves from 39 to 345 inside this bitmap. The slot runs from 35 to 349,
    // four units further at each end, so it still shows a little past the centre line at the
    // extremes.
    Recess(track.Frame(0), {25.5, kHandleH / 2 - 4, 5, kTrackH - kHandleH + 8}, 2.5, Hex(0x050506));
    Canvas& handle = art.Add("fader.png", 56, kHandleH, 1);
    cairo_t* cr = handle.Frame(0);
    // The drop shadow, one unit right and three down from the body that is painted over it next.
    RoundedRect(cr, {13, 12, 32, 58}, 3);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
    cairo_fill(cr);
    cairo_pattern_t* body = cairo_pattern_create_linear(0, 9, 0, 67);
    cairo_pattern_add_color_stop_rgb(body, 0, 0.78, 0.79, 0.81);
    cairo_pattern_add_color_stop_rgb(body, 0.45, 0.52, 0.53, 0.56);
    cairo_pattern_add_color_stop_rgb(body, 0.55, 0.30, 0.31, 0.33);
    cairo_pattern_add_color_stop_rgb(body, 1, 0.58, 0.59, 0.62);
    RoundedRect(cr, {12, 9, 32, 58}, 3);
    cairo_set_source(cr, body);
    cairo_fill(cr);
    cairo_pattern_destroy(body);
    cairo_set_line_width(cr, 1);
    for (double dy : {-14.0, -10.0, 10.0, 14.0})
    {
        cairo_move_to(cr, 15, kHandleH / 2 + dy);
        cairo_line_to(cr, 41, kHandleH / 2 + dy);
    }
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 1.6);
    // The line lies at half the bitmap's height, the point whose position FaderY returns, and so
    // it is what the user reads against the printed marks. Moving it within the bitmap would make
    // the fader read wrong at each mark.
    cairo_move_to(cr, 13, kHandleH / 2);
    cairo_line_to(cr, 43, kHandleH / 2);
    SetColour(cr, Hex(0xf7f3ea));
    cairo_stroke(cr);
}

// The dark panels that carry the module pages, the side-chain row and the display options, with their legends.
void DrawOverlays(Artwork& art)
{
    const Fonts& fonts = art.GetFonts();
    const Palette& p = kControls;
    const Rgb ink = p.ink, dim = p.inkDim;
    // Creates a panel with its outline and hands back the drawing context, so the caller can print
    // the legends straight on. The Canvas is made by art and outlives this helper's local
    // reference to it.
    auto panel = [&](const char* file, double w, double h) -> cairo_t*
    {
        Canvas& c = art.Add(file, w, h, 1);
        Panel(c, {0, 0, w, h}, p, static_cast<unsigned>(w * 7 + h), 4);
        cairo_t* cr = c.Frame(0);
        RoundedRect(cr, {0.5, 0.5, w - 1, h - 1}, 4);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.6);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        return cr;
    };
    // Page panels start at (268, 369); a legend under a control at (x, y) of size s lies at y + s + 6.
    constexpr double ox = 268, oy = 369;
    // For example the compressor's threshold knob at (294, 420), 68 units wide, gets its name at
    // (294 + 34 - 268, 420 + 68 + 6 - 369) = (60, 125) in the panel.
    auto below = [&](cairo_t* cr, double x, double y, double size, const char* text)
    { Label(cr, fonts, ink, x + size / 2 - ox, y + size + 6 - oy, text, 7); };

    // Takes the knob's editor position and shifts the scale into the page panel. Only panels that
    // start at (268, 369) may use it; the side-chain row and the meter panel call ScaleAround with
    // their own origins.
    auto scale = [&](cairo_t* c, KnobPlace k, const Range& r) { ScaleAround(c, fonts, dim, k, r, ox, oy); };
    const Range freq20k{20, 20000, 4, {100, 1000, 5000}, {{20, "20"}, {1000, "1k"}, {20000, "20k"}}};
    const Range percent{0, 100, 1, {25, 50, 75}, {{0, "0"}, {50, "50"}, {100, "100"}}};
    // Shared by the gate and the limiter. The square curve gives short times more of the turn: 100
    // falls at about 0.14 and 1000 at about 0.45, where a linear scale would put them at 0.02 and
    // 0.2.
    const Range release5k{
        0.1, 5000, 2, {10, 100, 500, 1000, 2000}, {{0.1, "0.1"}, {100, "100"}, {1000, "1k"}, {5000, "5k"}}};

    cairo_t* cr = panel("overlay_compressor.png", 230, 357);
    auto title = [&](cairo_t* c, const char* text) { Label(c, fonts, ink, 8, 11, text, 8, Align::Left); };
    title(cr, "COMPRESSOR");
    scale(cr, {294, 420, 68}, {-60, 0, 1, {-50, -40, -30, -20, -10}, {{-60, "-60"}, {-30, "-30"}, {0, "0"}}});
    scale(cr, {419, 445, 54}, {1, 50, 2, {2, 4, 10, 20}, {{1, "1"}, {4, "4"}, {10, "10"}, {50, "50"}}});
    scale(cr, {310, 546, 54}, {0.1, 100, 2, {1, 5, 10, 30, 60}, {{0.1, "0.1"}, {10, "10"}, {30, "30"}, {100, "100"}}});
    // Here 3 is numbered without having a tick, while 0.1, 0.5, 2 and 5 are ticked without a
    // number.
    scale(cr, {402, 546, 54}, {0.01, 10, 2, {0.1, 0.5, 1, 2, 5}, {{0.01, ".01"}, {1, "1"}, {3, "3"}, {10, "10s"}}});
    scale(cr, {310, 648, 54}, {0, 100, 1, {25, 50, 75}, {{0, "DRY"}, {100, "WET"}}});
    scale(cr, {402, 648, 54}, {-12, 12, 1, {-6, 0, 6}, {{-12, "-12"}, {0, "0"}, {12, "+12"}}});
    Label(cr, fonts, dim, 447 - ox, 388 - oy, "TYPE", 6.5);
    below(cr, 294, 420, 68, "THRESHOLD");
    below(cr, 419, 445, 54, "RATIO");
    Label(cr, fonts, ink, 383 - ox, 510 - oy, "GR", 7);
    below(cr, 310, 546, 54, "ATTACK");
    below(cr, 402, 546, 54, "RELEASE");
    below(cr, 310, 648, 54, "MIX");
    below(cr, 402, 648, 54, "MAKE-UP");

    cr = panel("overlay_gate_exp.png", 230, 357);
    title(cr, "GATE / EXPANDER");
    scale(cr, {349, 410, 68},
          {-90, 0, 1, {-75, -60, -45, -30, -15}, {{-90, "-90"}, {-60, "-60"}, {-30, "-30"}, {0, "0"}}});
    scale(cr, {310, 536, 54}, {0.1, 200, 2, {1, 10, 50, 100}, {{0.1, "0.1"}, {10, "10"}, {50, "50"}, {200, "200"}}});
    scale(cr, {402, 536, 54}, {0, 1000, 2, {10, 50, 100, 500}, {{0, "0"}, {50, "50"}, {250, "250"}, {1000, "1k"}}});
    scale(cr, {310, 638, 54}, release5k);
    scale(cr, {402, 638, 54},
          {-72, 0, 1, {-60, -48, -36, -24, -12}, {{-72, "OFF"}, {-48, "-48"}, {-24, "-24"}, {0, "0"}}});
    below(cr, 349, 410, 68, "THRESHOLD");
    Label(cr, fonts, dim, 306.5 - ox, 418 - oy, "GATE", 6.5);
    Label(cr, fonts, dim, 306.5 - ox, 462 - oy, "EXP", 6.5);
    Label(cr, fonts, ink, 454 - ox, 510 - oy, "ATTEN", 7);
    below(cr, 310, 536, 54, "ATTACK");
    below(cr, 402, 536, 54, "HOLD");
    below(cr, 310, 638, 54, "RELEASE");
    below(cr, 402, 638, 54, "RANGE");

    // The two de-esser pages have the same knobs and scales. Only the title and two legends
    // change: the last knob on the right reads "MAX GR" or "RANGE", and the meter "GR" or
    // "EXPAND".
    for (int expander = 0; expander < 2; ++expander)
    {
        cr = panel(expander ? "overlay_deesser1.png" : "overlay_deesser.png", 230, 357);
        title(cr, expander ? "DE-ESSER  EXPANDING" : "DE-ESSER");
        scale(cr, {296, 398, 42}, {-90, 0, 1, {-60, -30}, {{-90, "-90"}, {0, "0"}}});
        scale(cr, {296, 485, 42}, {1, 100, 2, {10, 25, 50}, {{1, "1"}, {100, "100"}}});
        scale(cr, {296, 572, 42}, {1, 5000, 2, {100, 500, 1000, 2000}, {{1, "1"}, {5000, "5k"}}});
        scale(cr, {296, 659, 42}, {0.1, 10, 2, {1, 2, 5}, {{0.1, "0.1"}, {1, "1"}, {10, "10"}}});
        scale(cr, {428, 485, 42}, freq20k);
        scale(cr, {428, 572, 42}, {0.1, 10, 2, {1, 2, 5}, {{0.1, "0.1"}, {1, "1"}, {10, "10"}}});
        scale(cr, {428, 659, 42}, {-24, 0, 1, {-18, -12, -6}, {{-24, "-24"}, {0, "0"}}});
        scale(cr, {362, 525, 42}, {-24, 24, 1, {-12, 0, 12}, {{-24, "-24"}, {0, "0"}, {24, "+24"}}});
        scale(cr, {362, 612, 42}, {-12, 12, 1, {-6, 0, 6}, {{-12, "-12"}, {0, "0"}, {12, "+12"}}});
        Label(cr, fonts, dim, 433 - ox, 378 - oy, "BAND", 6.5);
        Label(cr, fonts, dim, 443 - ox, 437 - oy, "WIDE", 6.5, Align::Left);
        below(cr, 296, 398, 42, "THRESHOLD");
        below(cr, 296, 485, 42, "ATTACK");
        below(cr, 296, 572, 42, "RELEASE");
        below(cr, 296, 659, 42, "RATIO");
        below(cr, 428, 485, 42, "FREQ");
        below(cr, 428, 572, 42, "Q");
        below(cr, 428, 659, 42, expander ? "RANGE" : "MAX GR");
        below(cr, 362, 525, 42, "GAIN");
        below(cr, 362, 612, 42, "OUTPUT");
        Label(cr, fonts, dim, 384 - ox, 688 - oy, "LISTEN", 6.5);
        Label(cr, fonts, dim, 377 - ox, 498 - oy, expander ? "EXPAND" : "GR", 6.5);
    }

    cr = panel("overlay_limiter.png", 230, 357);
    title(cr, "LIMITER");
    scale(cr, {349, 410, 68},
          {0, 48, 1, {6, 12, 18, 24, 30, 36, 42}, {{0, "0"}, {12, "12"}, {24, "24"}, {36, "36"}, {48, "48"}}});
    scale(cr, {310, 536, 54}, release5k);
    scale(cr, {402, 536, 54}, {-60, 0, 1, {-50, -40, -30, -20, -10}, {{-60, "-60"}, {-30, "-30"}, {0, "0"}}});
    below(cr, 349, 410, 68, "INPUT GAIN");
    Label(cr, fonts, ink, 454 - ox, 510 - oy, "GR", 7);
    below(cr, 310, 536, 54, "RELEASE");
    below(cr, 402, 536, 54, "CEILING");

    cr = panel("overlay_saturation.png", 230, 357);
    title(cr, "SATURATION");
    Label(cr, fonts, dim, 383 - ox, 377 - oy, "MODE", 6.5);
    // Stages: numbered at the knob's five detents.
    {
        constexpr int kStages = 5;
        std::vector<ScaleMark> marks;
        marks.reserve(kStages);
        // The digits belong to the ticks here, so they travel in the marks themselves instead of
        // in a separate list as in KnobScale.
        for (int k = 0; k < kStages; ++k) marks.push_back({KnobAngle(k / 4.0), std::to_string(k + 1), true});
        ArcScale(cr, fonts, ink, 337 - ox, 460 - oy, 23, 27, 27, 34, marks, 7, 1);
    }
    scale(cr, {402, 433, 54}, percent);
    scale(cr, {368, 500, 30}, {0, 100, 1, {50}, {{0, "0"}, {100, "100"}}});
    scale(cr, {310, 536, 54}, percent);
    scale(cr, {402, 536, 54}, percent);
    below(cr, 310, 433 + 8, 54, "STAGES");
    below(cr, 402, 433, 54, "FLUCTUATION");
    below(cr, 368, 500, 30, "MIX");
    below(cr, 310, 536, 54, "ODD");
    below(cr, 402, 536, 54, "EVEN");

    // Side-chain row, at (268, 305).
    cr = panel("overlay_SC.png", 230, 64);
    Label(cr, fonts, ink, 4, 8, "SC", 6.5, Align::Left);
    // The row has its own origin: the knob at (311, 319) lies at (43, 14) in this panel. The same
    // position is used when DrawSheet lays the knob on top.
    ScaleAround(cr, fonts, dim, {311, 319, 42}, freq20k, 268, 305);
    ScaleAround(cr, fonts, dim, {365, 319, 42}, freq20k, 268, 305);
    Label(cr, fonts, dim, 320 - 268, 312.5 - 305, "LC", 6.5, Align::Right);
    Label(cr, fonts, dim, 399 - 268, 312.5 - 305, "HC", 6.5, Align::Left);
    Label(cr, fonts, dim, 292.5 - 268, 331 - 305, "dB/o", 6);
    Label(cr, fonts, dim, 424.5 - 268, 331 - 305, "dB/o", 6);
    cr = panel("overlay_SC1.png", 230, 64);
    Label(cr, fonts, dim, 115, 32, "NO SIDE CHAIN", 7);

    // Display options, at (276, 181).
    auto options = [&](const char* file) -> cairo_t*
    {
        // Draws what the three option panels have in common and returns the context, so that each
        // caller adds its own legends.
        cairo_t* c = panel(file, 446, 54);
        Label(c, fonts, dim, 74, 16, "SHOW", 6.5, Align::Right);
        Label(c, fonts, dim, 74, 36, "SIGNAL", 6.5, Align::Right);
        return c;
    };
    cr = options("overlay_SCOPEConfig.png");
    Label(cr, fonts, dim, 330, 16, "PAUSE", 6.5, Align::Right);
    Label(cr, fonts, dim, 377, 16, "SYNC", 6.5, Align::Left);
    Label(cr, fonts, dim, 330, 35, "LOOP", 6.5, Align::Right);
    cr = options("overlay_SPECConfig.png");
    Label(cr, fonts, dim, 217, 16, "TILT", 6.5, Align::Right);
    Label(cr, fonts, dim, 217, 36, "SPEED", 6.5, Align::Right);
    Label(cr, fonts, dim, 330, 16, "PAUSE", 6.5, Align::Right);
    cr = options("overlay_PDConfig.png");
    Label(cr, fonts, dim, 217, 16, "SCALE", 6.5, Align::Right);
    Label(cr, fonts, dim, 217, 36, "SPEED", 6.5, Align::Right);
    Label(cr, fonts, dim, 330, 16, "PAUSE", 6.5, Align::Right);

    // VU page panel at (352, 184): legends of the meter display keys, printed above each key.
    cr = panel("overlay_VU.png", 164, 48);
    const char* keys[] = {"IN", "GR", "OUT", "I/O"};
    // Written as editor position less the panel's origin: the keys start at 358, repeat every 31
    // and are 22 wide, so 11 more is the middle. The first legend lies at 17. It shows through the
    // free space above the cap in the key's bitmap.
    for (int i = 0; i < 4; ++i) Label(cr, fonts, ink, 358 + 31 * i + 11 - 352, 5, keys[i], 6.5);
    Label(cr, fonts, dim, 499 - 352, 5, "CAL", 6.5);
    ScaleAround(cr, fonts, dim, {487, 199, 24}, {-36, 0, 1, {-27, -18, -9}, {{-36, "-36"}, {0, "0"}}}, 352, 184);

    // Loudness matching panel at (744, 39), its three keys below at y 75.
    cr = panel("overlay_qvrn.png", 79, 44);
    Label(cr, fonts, ink, 39.5, 9, "QV-RN LITE", 6.5);
    const char* modes[] = {"OFF", "FAST", "SLOW"};
    for (int i = 0; i < 3; ++i) Label(cr, fonts, dim, 751 + 24 * i + 8 - 744, 27, modes[i], 6);

    // The display base: a pale screen, the grey of the displays' own background, for their dark grid, labels and
    // traces; a faint grid of its own. It stops 9 units above the bitmap's lower edge (y 181 in the editor), clear
    // of the monitor captions and the smart-silence lamp that begin at y 182.
    constexpr double kScreenHeight = 143;
    Canvas& scope = art.Add("Scopebase2.png", 450, 152, 1);
    cr = scope.Frame(0);
    Recess(cr, {0.5, 0.5, 449, kScreenHeight - 0.5}, 4, Hex(0xc8c8c8));
    cairo_set_line_width(cr, 0.5);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.06);
    for (int i = 1; i < 10; ++i)
    {
        cairo_move_to(cr, i * 45, 2);
        cairo_line_to(cr, i * 45, kScreenHeight - 2);
    }
    for (int i = 1; i < 4; ++i)
    {
        cairo_move_to(cr, 2, i * 38);
        cairo_line_to(cr, 448, i * 38);
    }
    cairo_stroke(cr);
}

// Assembles a picture of the complete editor in one theme from finished bitmaps, addressed by file
// name and frame. They are laid down in the order of the calls, so the background comes first and
// a panel has to come before the knobs and keys that sit on it.
void DrawSheet(Artwork& art, int theme)
{
    // "BG_default.png" loses its prefix and then its extension, and the sheet becomes
    // "PellanV2-default".
    std::string name = kThemes[theme].file + 3;
    name.resize(name.size() - 4);
    Canvas& sheet = art.AddSheet("PellanV2-" + name, kWidth, kHeight);
    auto at = [&](const char* file, int frame, double x, double y) { art.Place(sheet, file, frame, x, y); };
    at(kThemes[theme].file, 0, 0, 0);
    at("pluginmenu.png", 0, 7, 5);
    at("button_themes.png", 0, 215, 4);
    at("button_undo.png", 1, 257, 4);
    at("button_redo.png", 0, 289, 4);
    at("button_previous.png", 0, 504, 5);
    at("button_next.png", 0, 530, 5);
    at("setup_button.png", 0, 581, 4);
    at("iconupdateavailable.png", 0, 818, 7);
    at("button_2xOS.png", 1, 596, 257);
    at("button_2xOS1.png", 0, 596, 289);
    at("button_bypass.png", 0, 667, 277);
    at("overlay_qvrn.png", 0, 744, 39);
    // The comparison serves as the frame number, 1 for the key in the middle and 0 for its
    // neighbours, so just "FAST" is lit.
    for (int i = 0; i < 3; ++i) at("button_routeoffon.png", i == 1, 751 + 24 * i, 75);
    at("gainmatch.png", 0, 698, 334);
    at("led_qvrngainactive.png", 0, 717, 334);
    at("ssp.png", 0, 697, 183);
    at("sspth.png", 3, 697, 215);
    for (int i = 0; i < 4; ++i)
    {
        at("fadertrack.png", 0, 512 + 50 * i, 366);
        const double travel = i < 2 ? 211.0 / 307 : 163.0 / 307;
        // The same travel as in FaderY but without the half handle, because this is the top of the
        // bitmap and not the handle's centre. A travel of 1 puts it at 366, level with the track.
        at("fader.png", 0, 512 + 50 * i, kFaderTop + (kTrackH - kHandleH) * (1 - travel));
    }
    at("button_link.png", 1, 557, 364);
    at("button_link.png", 0, 657, 364);
    at("button_link.png", 0, 607, 364);
    at("button_pol.png", 0, 513, 335);
    at("button_pol.png", 1, 594, 335);
    at("button_mon_stereomono.png", 0, 534, 204);
    for (int i = 0; i < 5; ++i) at("button_mon_mode.png", i == 0, 575 + 23 * i, 182);
    at("button_onoff.png", 1, 507, 245);
    at("knob_small_white.png", 80, 512, 271);
    at("lamp_clip.png", 0, 558, 282);
    at("overlay_VU.png", 0, 352, 184);
    for (int i = 0; i < 4; ++i) at("button_meter.png", i == 0, 358 + 31 * i, 182);
    at("knob_mini_black.png", 60, 487, 199);
    for (double x0 : {290.0, 508.0})
    {
        // The layers of one meter go from the face up to the glass. The glass must come last,
        // since its cover hides the lower ends of the needles and its shadow falls on everything
        // below it.
        at("VUbase.png", 0, x0, 53);
        at("lamp_vu.png", 0, x0 + 166, 71);
        at("VUneedle1.png", 40, x0, 53);
        at("VUneedle.png", x0 < 300 ? 37 : 30, x0, 53);
        at("VUglass.png", 0, x0, 53);
    }
    at("button_switch.png", 0, 292, 193);
    // Thirteen slots 40 units apart, in step with the numbers and arrows that DrawBackground
    // prints.
    for (int i = 0; i < 13; ++i)
    {
        at("drop_route.png", i, 740, 167 + 40 * i);
        at("button_routeoffon.png", 1, 793, 169 + 40 * i);
        at("button_routesolo.png", i == 4, 809, 169 + 40 * i);
        at("showmodule.png", 0, 738, 189 + 40 * i);
    }
    // First equaliser.
    at("drop_EQ_12.png", 0, 46, 52);
    at("button_onoff.png", 1, 17, 55);
    at("button_solo.png", 0, 104, 49);
    at("drop_chmode.png", 0, 180, 56);
    const double rows[] = {100, 205, 310, 415, 519};
    for (int b = 0; b < 5; ++b)
    {
        const double top = rows[b];
        at("button_onoff.png", b != 2, 240, top);
        if (b == 0) at("button_HF.png", 0, 74, top + 1);
        if (b == 4) at("button_LF.png", 1, 74, top + 2);
        // The frequency pointers advance by 7 frames a band, from 10 to 38, all within the strip's
        // 0 to 50.
        at("knob_med_red.png", 10 + b * 7, 23, top + 24);
        // Frame 25 is the middle of 51 and points at 0 dB. The remainder varies the gains as 25,
        // 31, 37, 25, 31; frame 31 reads 0.62 * 36 - 18, about +4.3 dB.
        at("knob_large_grey.png", 25 + (b % 3) * 6, 101, top + 11);
        at("knob_med_black.png", 20, 192, top + 24);
        at("button_solo_EQ.png", b == 1, 10, top + 14);
    }
    at("button_onoff.png", 1, 13, 697);
    at("knob_med_blue.png", 8, 55, 652);
    at("drop_slopes.png", 1, 15, 628);
    at("button_onoff.png", 0, 240, 697);
    at("knob_med_blue.png", 44, 159, 652);
    at("drop_slopes.png", 3, 233, 628);
    // The compressor page.
    at("drop_multi.png", 4, 307, 257);
    at("button_onoff.png", 1, 279, 260);
    at("button_solo.png", 0, 379, 253);
    at("drop_chmode.png", 0, 419, 265);
    at("overlay_SC.png", 0, 268, 305);
    at("button_SC_INT_EXT.png", 0, 444, 316);
    at("button_SC_mon.png", 0, 444, 340);
    at("button_SC_LC.png", 1, 322, 307);
    at("drop_slopes.png", 1, 283, 336);
    at("knob_small_black.png", 30, 311, 319);
    at("button_SC_HC.png", 0, 377, 307);
    at("drop_slopes.png", 1, 415, 336);
    at("knob_small_black.png", 70, 365, 319);
    at("button_link.png", 0, 350, 306);
    at("overlay_compressor.png", 0, 268, 369);
    at("button_link.png", 0, 280, 283);
    at("button_autorelease.png", 0, 466, 560);
    at("drop_comp_type.png", 0, 422, 394);
    // Frame 30 of 50 on the linear scale from -60 to 0 points at -24 dB.
    at("knob_large_grey.png", 30, 294, 420);
    at("knob_med_black.png", 12, 310, 546);
    at("knob_med_black.png", 30, 402, 546);
    at("knob_med_red.png", 22, 419, 445);
    at("knob_med_blue.png", 25, 402, 648);
    at("knob_med_blue.png", 50, 310, 648);
    at("gr_meter_base.png", 0, 374, 404);
    // The bar's frames have no slot of their own, so the base is laid at the same position first.
    at("gr_meter.png", 9, 374, 404);
    at("button_resize.png", 0, 821, 725);
}
} // namespace

// The other module pages side by side, each cut from (266, 300) of the editor.
void DrawPagesSheet(Artwork& art)
{
    Canvas& sheet = art.AddSheet("PellanV2-pages", 4 * 234, 430);
    int page = 0;
    // Lets the pages keep their editor coordinates: the cut's origin is taken off and the page's
    // column added. An overlay at (268, 369) lands at (2, 69) on the first page and at (236, 69)
    // on the second. It reads page by reference, so raising page moves the calls that follow.
    auto at = [&](const char* file, int frame, double x, double y)
    { art.Place(sheet, file, frame, x - 266 + page * 234, y - 300); };
    // Lays a page's ground: the first theme's plain panel colour, the side-chain row and the
    // overlay. It has to be the first call for each page, as the fill covers the full 234-unit
    // column.
    auto common = [&](const char* overlay, const char* sc)
    {
        cairo_t* cr = sheet.Whole();
        cairo_rectangle(cr, page * 234, 0, 234, 430);
        SetColour(cr, kThemes[0].panel);
        cairo_fill(cr);
        at(sc, 0, 268, 305);
        at(overlay, 0, 268, 369);
    };
    common("overlay_gate_exp.png", "overlay_SC.png");
    at("knob_large_grey.png", 20, 349, 410);
    at("knob_med_black.png", 10, 310, 536);
    at("knob_med_black.png", 25, 402, 536);
    at("knob_med_black.png", 15, 310, 638);
    at("button_switch.png", 1, 298, 424);
    at("knob_med_red.png", 40, 402, 638);
    at("gr_meter_base.png", 0, 445, 404);
    at("gr_meter1.png", 12, 445, 404);
    at("knob_small_black.png", 30, 311, 319);
    at("knob_small_black.png", 70, 365, 319);
    // Moves on to the next column. The sheet is four columns wide, so page must stay at 3 or
    // below.
    ++page;
    common("overlay_deesser.png", "overlay_SC.png");
    at("drop_deesser_eq_type.png", 1, 418, 383);
    at("button_switch.png", 0, 417, 421);
    // The first entry names its type so that the bare pairs after it can take the same one. The
    // six knobs share one bitmap and frame.
    for (auto [x, y] : {std::pair{428, 485}, {428, 572}, {296, 659}, {296, 485}, {296, 572}, {428, 659}})
        at("knob_small_black.png", 40, x, y);
    at("knob_small_red.png", 60, 296, 398);
    at("knob_small_white.png", 50, 362, 525);
    at("knob_small_white.png", 50, 362, 612);
    at("drop_deesser_listenmode.png", 0, 367, 693);
    at("gr_meter_base.png", 0, 368, 391);
    at("gr_meter.png", 8, 368, 391);
    ++page;
    common("overlay_limiter.png", "overlay_SC1.png");
    at("knob_large_grey.png", 15, 349, 410);
    at("knob_med_blue.png", 20, 310, 536);
    at("button_autorelease.png", 1, 295, 434);
    at("knob_med_red.png", 48, 402, 536);
    at("gr_meter_base.png", 0, 445, 404);
    at("gr_meter.png", 5, 445, 404);
    ++page;
    common("overlay_saturation.png", "overlay_SC1.png");
    at("drop_sat_tube.png", 1, 358, 381);
    at("knob_sat_stage.png", 2, 310, 433);
    at("knob_med_blue.png", 20, 310, 536);
    at("knob_med_red.png", 30, 402, 536);
    at("knob_med_black.png", 10, 402, 433);
    at("knob_small_white1.png", 100, 368, 500);
}

// Entry point that draws the complete set into art. The bitmaps come first because the sheets
// place them by name; among the bitmap functions themselves, nothing is read back from another.
void DrawStripArtwork(Artwork& art)
{
    for (const Theme& t : kThemes) DrawBackground(art, t);
    DrawKnobs(art);
    DrawButtons(art);
    DrawMenus(art);
    DrawVu(art);
    DrawMetersAndFader(art);
    DrawOverlays(art);
    // One sheet for each entry of kThemes. The count is written out, so it has to change together
    // with that table.
    for (int i = 0; i < 9; ++i) DrawSheet(art, i);
    DrawPagesSheet(art);
}
