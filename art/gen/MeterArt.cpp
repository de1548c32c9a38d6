// The needle meter's editor: five themes, each an instrument of its own, on meter areas of 472 x 272 units under a
// title bar of 36. Faces are printed from the needle tables, about the needle's pivot.
#include "art/gen/Artwork.h"
#include "art/gen/Kit.h"
#include "meter/NeedleScale.h"

#include <cmath>
#include <cstdio>

namespace
{
using meter::kPivotX;
using meter::kPivotY;
constexpr double kArea = meter::kMeterAreaWidth;
constexpr double kAreaH = meter::kMeterAreaHeight;
constexpr double kTitleH = 36;
constexpr double kPi = 3.14159265358979323846;

// Face geometry, in meter-area units about the pivot.
constexpr double kArcRadius = 200; // the scale's arc
constexpr double kTickMajor = 11;  // tick length outwards from the arc
constexpr double kTickMinor = 6.5;
constexpr double kNumberRadius = 222;  // centres of the numbers
constexpr double kNeedleTip = 213;     // the needle reaches into the ticks
constexpr double kHousing = 62;        // radius of the cover over the pivot
constexpr double kPercentRadius = 140; // the VU overlay's second scale
constexpr double kLegendClearance = 4; // between the cover's rim and a legend beside it
const Rect kWindow{22, 26, 428, 203};  // the face seen through the bezel

struct Theme
{
    const char* name;
    Palette palette;
    Rgb needle;
    Rgb lampColour;
    double windowBottom; // where the bottom strip starts
    bool deluxe;
    Rgb bezelInk; // legends printed on the bezel
};

Theme MakeWhite()
{
    Palette p;
    p.panel = Hex(0xc4c7cb);
    p.grain = 4;
    p.sheen = 0.07;
    p.ink = Hex(0x2b2e33);
    p.inkDim = Hex(0x55595f);
    p.cutDark = Hex(0x6c7076);
    p.cutLight = Hex(0xf4f6f8);
    p.cap = CapFinish::Aluminium;
    p.capTint = Hex(0xeef0f2);
    p.skirt = Hex(0x3a3d42);
    p.pointer = Hex(0x1c1d20);
    p.lampOn = Hex(0xff3b2a);
    p.lampOff = Hex(0x3a2826);
    p.button = Hex(0xdfe1e4);
    p.legendOff = Hex(0x555a60);
    p.legendOn = Hex(0x1b1c1f);
    p.screen = Hex(0x17191b);
    p.screenText = Hex(0xe8e6df);
    p.face = Hex(0xf7f6f1);
    p.faceInk = Hex(0x17181a);
    p.faceRed = Hex(0xd0251b);
    p.bezel = Hex(0xc4c7cb);
    return {"White", p, Hex(0x121212), Hex(0xff3b2a), 229, false, p.ink};
}

Theme MakeClassic()
{
    Palette p;
    p.panel = Hex(0x221d19); // black bakelite, a little warm
    p.grain = 4;
    p.sheen = 0.12;
    p.ink = Hex(0xe6dcc4);
    p.inkDim = Hex(0xb0a58c);
    p.cutDark = Hex(0x080706);
    p.cutLight = Hex(0x51473d);
    p.cap = CapFinish::Black;
    p.capTint = Hex(0xffffff);
    p.skirt = Hex(0x171412);
    p.pointer = Hex(0xf1e7cf);
    p.lampOn = Hex(0xff4a2a);
    p.lampOff = Hex(0x33231c);
    p.button = Hex(0x3a332d);
    p.legendOff = Hex(0x9c927d);
    p.legendOn = Hex(0xfff1d6);
    p.screen = Hex(0x110e0c);
    p.screenText = Hex(0xf3dca8);
    p.face = Hex(0xf1dc9e); // lamp-lit parchment
    p.faceInk = Hex(0x2b1d0e);
    p.faceRed = Hex(0xb3231a);
    p.bezel = Hex(0x221d19);
    p.faceGlow = 0.55;
    return {"Classic", p, Hex(0x1a120a), Hex(0xff4a2a), 229, false, p.ink};
}

Theme MakeBlack()
{
    Palette p;
    p.panel = Hex(0x1b1c1e);
    p.grain = 3;
    p.sheen = 0.10;
    p.ink = Hex(0xd6d8db);
    p.inkDim = Hex(0x8d9096);
    p.cutDark = Hex(0x050506);
    p.cutLight = Hex(0x3e4044);
    p.cap = CapFinish::Black;
    p.capTint = Hex(0xffffff);
    p.skirt = Hex(0x0f1011);
    p.pointer = Hex(0xffffff);
    p.lampOn = Hex(0xff3a26);
    p.lampOff = Hex(0x2a1c1b);
    p.button = Hex(0x2d2f32);
    p.legendOff = Hex(0x8a8d92);
    p.legendOn = Hex(0xffffff);
    p.screen = Hex(0x0a0b0c);
    p.screenText = Hex(0xe9ebee);
    p.face = Hex(0x141517);
    p.faceInk = Hex(0xeceef0);
    p.faceRed = Hex(0xf0412e);
    p.bezel = Hex(0x1b1c1e);
    return {"Black", p, Hex(0xf4f4f2), Hex(0xff3a26), 229, false, p.ink};
}

Theme MakeRetro()
{
    Palette p;
    p.panel = Hex(0x55593f); // olive hammer finish
    p.grain = 7;
    p.sheen = 0.09;
    p.ink = Hex(0xf0e6c8);
    p.inkDim = Hex(0xc8bf9f);
    p.cutDark = Hex(0x23251a);
    p.cutLight = Hex(0x858a68);
    p.cap = CapFinish::Cream;
    p.capTint = Hex(0xeee3c6);
    p.skirt = Hex(0x2b2a22);
    p.pointer = Hex(0x2b1e12);
    p.lampOn = Hex(0xffb02e);
    p.lampOff = Hex(0x33291a);
    p.button = Hex(0x6b6f52);
    p.legendOff = Hex(0xc9c2a6);
    p.legendOn = Hex(0xfff6dc);
    p.screen = Hex(0x16140e);
    p.screenText = Hex(0xffc766);
    p.face = Hex(0x201a12); // dark card behind amber light
    p.faceInk = Hex(0xffc35e);
    p.faceRed = Hex(0xff5a36);
    p.bezel = Hex(0x55593f);
    p.faceGlow = 0.9;
    return {"Retro", p, Hex(0xffd68a), Hex(0xffb02e), 229, false, p.ink};
}

Theme MakeDeluxe()
{
    Palette p;
    p.panel = Hex(0x1a2233); // deep blue lacquer
    p.grain = 3;
    p.sheen = 0.14;
    p.ink = Hex(0xe0c27e);
    p.inkDim = Hex(0xb39a63);
    p.cutDark = Hex(0x070a10);
    p.cutLight = Hex(0x44506a);
    p.cap = CapFinish::Brass;
    p.capTint = Hex(0xf1cf86);
    p.skirt = Hex(0x141a26);
    p.pointer = Hex(0x1b140a);
    p.lampOn = Hex(0xff4028);
    p.lampOff = Hex(0x2a1d1d);
    p.button = Hex(0x2b3448);
    p.legendOff = Hex(0xa89466);
    p.legendOn = Hex(0xffe3a8);
    p.screen = Hex(0x0b0e15);
    p.screenText = Hex(0xf0d495);
    p.face = Hex(0xf5ecd7); // ivory
    p.faceInk = Hex(0x2a2215);
    p.faceRed = Hex(0xa52a1e);
    p.bezel = Hex(0xb8955a); // brushed brass
    return {"Deluxe", p, Hex(0x1a140b), Hex(0xff4028), 238, true, Hex(0x1c2130)};
}

// Themes in the order of the "Theme" parameter; files carry the number + 1 in two digits.
std::vector<Theme> Themes()
{
    return {MakeWhite(), MakeClassic(), MakeBlack(), MakeRetro(), MakeDeluxe()};
}

std::string File(const char* stem, int theme, const char* tail = "")
{
    char name[64];
    std::snprintf(name, sizeof name, "%s%02d%s.png", stem, theme + 1, tail);
    return name;
}

const char* const kMeterModes[] = {"PEAK", "RMS", "RMS +3 dB", "EBU ML", "EBU SL", "VU", "PPM"};
const char* const kMeterModeTexts[] = {"Peak", "RMS", "RMS+3dB", "EBU ML", "EBU SL", "VU", "PPM"};
const char* const kProcessing[] = {"STEREO", "LEFT", "RIGHT", "MID", "SIDE"};
const char* const kProcessing1[] = {"L / R", "M / S"};
const char* const kThemeNames[] = {"White", "Classic", "Black", "Retro", "Deluxe"};
const char* const kLedModes[] = {"Meter 0", "Digital peak"};

// Layout positions in meter-area units (the editor's y less the title bar).
struct Spot
{
    double x, y;
};
constexpr Spot kLed{393, 106};
constexpr Spot kCurrentLabel{27, 165};
constexpr Spot kMaxLabel{343, 165};
constexpr Spot kModeSwitch{179, 130};
constexpr Spot kProcessingMenu{377, 30};
constexpr Spot kThemeMenu{58, 0};
constexpr Spot kPreGain{207, 213};
constexpr double kPreGainSize = 59;
constexpr Spot kVuScale{73, 76};
constexpr double kSideColumn = 452; // the three option switches (Deluxe one unit right)
constexpr double kOptionY[3] = {37, 117, 197};
constexpr double kKeyLegendSize = 6.5; // the legend printed on the link key, at most

double VuAngle(double db)
{
    return meter::NeedleAngle(meter::LookupNeedleScale(meter::kVuNeedlePoints, db));
}
double PpmAngle(double db)
{
    return meter::NeedleAngle(meter::LookupNeedleScale(meter::kPpmNeedlePoints, db));
}

// The card behind the glass: flat or lit from below, with a fine grain.
void FaceCard(Canvas& canvas, const Theme& t, unsigned seed)
{
    cairo_t* cr = canvas.Frame(0);
    const Palette& p = t.palette;
    cairo_rectangle(cr, 0, 0, kArea, kAreaH);
    SetColour(cr, p.face);
    cairo_fill(cr);
    if (p.faceGlow > 0)
    {
        // Lamps behind the card light its lower middle.
        cairo_pattern_t* glow = cairo_pattern_create_radial(kPivotX, kPivotY - 40, 20, kPivotX, kPivotY - 40, 330);
        const Rgb hot = Mix(p.face, {1, 0.95, 0.8}, 0.35 * p.faceGlow);
        const Rgb cold = Scale(p.face, 1 - 0.45 * p.faceGlow);
        cairo_pattern_add_color_stop_rgb(glow, 0, hot.r, hot.g, hot.b);
        cairo_pattern_add_color_stop_rgb(glow, 1, cold.r, cold.g, cold.b);
        cairo_set_source(cr, glow);
        cairo_paint(cr);
        cairo_pattern_destroy(glow);
    }
    Grain(canvas, {0, 0, kArea, kAreaH}, 2.5, seed);
}

void ArcBand(cairo_t* cr, Rgb colour, double radius, double width, double fromAngle, double toAngle)
{
    cairo_save(cr);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    SetColour(cr, colour);
    // cairo measures from +x, counter to our clockwise-from-up angles.
    cairo_arc(cr, kPivotX, kPivotY, radius, (fromAngle - 90) * kPi / 180, (toAngle - 90) * kPi / 180);
    cairo_stroke(cr);
    cairo_restore(cr);
}

std::string Signed(double v)
{
    char text[16];
    std::snprintf(text, sizeof text, v > 0 ? "+%g" : "%g", v);
    return text;
}

// The dB scale of every mode but "PPM": numbers at the table's points, red from 0 dB up.
void DbScale(cairo_t* cr, const Fonts& fonts, const Theme& t)
{
    const Palette& p = t.palette;
    ArcBand(cr, p.faceInk, kArcRadius, 1.2, VuAngle(-100), VuAngle(0));
    ArcBand(cr, p.faceRed, kArcRadius + 2.5, 6, VuAngle(0), VuAngle(4));
    std::vector<ScaleMark> black, red;
    const double numbered[] = {-20, -10, -7, -5, -3, -2, -1, 0};
    for (double db : numbered) black.push_back({VuAngle(db), Signed(db), true});
    for (double db : {-15.0, -6.0, -4.0, -0.5, -1.5, -2.5}) black.push_back({VuAngle(db), "", false});
    for (double db : {1.0, 2.0, 3.0}) red.push_back({VuAngle(db), Signed(db), true});
    for (double db : {0.5, 1.5, 2.5}) red.push_back({VuAngle(db), "", false});
    ArcScale(cr, fonts, p.faceInk, kPivotX, kPivotY, kArcRadius, kArcRadius + kTickMajor, kArcRadius + kTickMinor,
             kNumberRadius, black, 11, 1.6);
    ArcScale(cr, fonts, p.faceRed, kPivotX, kPivotY, kArcRadius, kArcRadius + kTickMajor, kArcRadius + kTickMinor,
             kNumberRadius, red, 11, 1.6);
    Text(cr, fonts, Face::Bold, 9, p.faceInk, kPivotX - 150, kPivotY - 152, "dB", Align::Centre, 0.5);
}

// The PPM scale: marks 1 to 7 four dB apart about the reference (mark 4), red above mark 6.
void PpmScale(cairo_t* cr, const Fonts& fonts, const Theme& t)
{
    const Palette& p = t.palette;
    ArcBand(cr, p.faceInk, kArcRadius, 1.2, PpmAngle(-48), PpmAngle(8));
    ArcBand(cr, p.faceRed, kArcRadius + 2.5, 6, PpmAngle(8), PpmAngle(14));
    std::vector<ScaleMark> black, red, db;
    for (int mark = 1; mark <= 7; ++mark)
    {
        const double level = (mark - 4) * 4.0; // dB about the reference
        (mark >= 7 ? red : black).push_back({PpmAngle(level), std::to_string(mark), true});
        db.push_back({PpmAngle(level), Signed(level), true});
    }
    for (double level : {-10.0, -6.0, -2.0, 2.0, 6.0}) black.push_back({PpmAngle(level), "", false});
    red.push_back({PpmAngle(10), "", false});
    ArcScale(cr, fonts, p.faceInk, kPivotX, kPivotY, kArcRadius, kArcRadius + kTickMajor + 2, kArcRadius + kTickMinor,
             kNumberRadius + 1, black, 15, 2.0);
    ArcScale(cr, fonts, p.faceRed, kPivotX, kPivotY, kArcRadius, kArcRadius + kTickMajor + 2, kArcRadius + kTickMinor,
             kNumberRadius + 1, red, 15, 2.0);
    // The same marks in dB, small, inside the arc.
    ArcScale(cr, fonts, p.faceInk, kPivotX, kPivotY, kArcRadius - 1, kArcRadius - 1, kArcRadius - 1, kArcRadius - 12,
             db, 7.5, 0.0);
    Text(cr, fonts, Face::Bold, 7.5, p.faceInk, kPivotX - 150, kPivotY - 140, "dB", Align::Centre, 0.5);
}

// What both faces share: the overload lamp's legend.
void FaceCommon(cairo_t* cr, const Fonts& fonts, const Theme& t)
{
    Text(cr, fonts, Face::Bold, 7, t.palette.faceInk, kLed.x + 16, kLed.y + 38, "OVER", Align::Centre, 0.8);
}

void DrawFaces(Artwork& art, const Theme& t, int index)
{
    const Fonts& fonts = art.GetFonts();
    Canvas& bg = art.Add(File("bg", index), kArea, kAreaH, 1);
    FaceCard(bg, t, 100 + index);
    DbScale(bg.Frame(0), fonts, t);
    FaceCommon(bg.Frame(0), fonts, t);
    Canvas& ppm = art.Add(File("bgppm", index), kArea, kAreaH, 1);
    FaceCard(ppm, t, 110 + index);
    PpmScale(ppm.Frame(0), fonts, t);
    FaceCommon(ppm.Frame(0), fonts, t);

    // VU overlay: the modulation scale in per cent, placed by the same table.
    Canvas& vu = art.Add(File("bgvu", index), 325, 103, 1);
    cairo_t* cr = vu.Frame(0);
    cairo_translate(cr, -kVuScale.x, -kVuScale.y);
    std::vector<ScaleMark> marks;
    for (int percent = 0; percent <= 100; percent += 20)
    {
        const double db = percent == 0 ? -100 : 20 * std::log10(percent / 100.0);
        marks.push_back({VuAngle(db), std::to_string(percent), true});
    }
    for (int percent = 10; percent < 100; percent += 20)
        marks.push_back({VuAngle(20 * std::log10(percent / 100.0)), "", false});
    ArcBand(cr, t.palette.faceInk, kPercentRadius, 0.9, VuAngle(-100), VuAngle(0));
    ArcScale(cr, fonts, t.palette.faceInk, kPivotX, kPivotY, kPercentRadius, kPercentRadius + 7, kPercentRadius + 4,
             kPercentRadius + 16, marks, 7.5, 1.1);
    double px, py;
    Polar(kPivotX, kPivotY, kPercentRadius + 16, VuAngle(0) + 9, px, py);
    Text(cr, fonts, Face::Bold, 7.5, t.palette.faceInk, px, py, "%", Align::Centre);
}

// The bezel round the window, the cover over the pivot and the glass; transparent where the face shows.
void DrawFrame(Artwork& art, const Theme& t, int index)
{
    const Fonts& fonts = art.GetFonts();
    const Palette& p = t.palette;
    Palette bezel = p;
    bezel.panel = p.bezel;
    Canvas& frame = art.Add(File("frame", index), kArea, kAreaH, 1);
    const Rect window{kWindow.x, kWindow.y, kWindow.w, t.windowBottom - kWindow.y};
    const double radius = 9;
    auto bezelPath = [&](cairo_t* cr)
    {
        cairo_rectangle(cr, 0, 0, kArea, kAreaH);
        // The window less the pivot cover.
        RoundedRect(cr, window, radius);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    };
    {
        cairo_t* cr = frame.Frame(0);
        bezelPath(cr);
        SetColour(cr, p.bezel);
        cairo_fill(cr);
        cairo_arc(cr, kPivotX, kPivotY, kHousing, kPi, 2 * kPi);
        cairo_fill(cr);
    }
    Grain(frame, {0, 0, kArea, kAreaH}, bezel.grain, 200 + index, t.deluxe);
    cairo_t* cr = frame.Frame(0);
    // Light from above: the bezel's top is lighter.
    cairo_save(cr);
    bezelPath(cr);
    cairo_clip(cr);
    cairo_pattern_t* sheen = cairo_pattern_create_linear(0, 0, 0, kAreaH);
    cairo_pattern_add_color_stop_rgba(sheen, 0, 1, 1, 1, 0.10);
    cairo_pattern_add_color_stop_rgba(sheen, 1, 0, 0, 0, 0.14);
    cairo_set_source(cr, sheen);
    cairo_paint(cr);
    cairo_pattern_destroy(sheen);
    cairo_restore(cr);
    // The shadow the bezel casts into the window, deepest under its top edge.
    cairo_save(cr);
    RoundedRect(cr, window, radius);
    cairo_clip(cr);
    cairo_pattern_t* shade = cairo_pattern_create_linear(0, window.y, 0, window.y + 16);
    cairo_pattern_add_color_stop_rgba(shade, 0, 0, 0, 0, 0.42);
    cairo_pattern_add_color_stop_rgba(shade, 1, 0, 0, 0, 0);
    cairo_set_source(cr, shade);
    cairo_paint(cr);
    cairo_pattern_destroy(shade);
    for (double side : {0.0, 1.0})
    {
        const double x0 = side ? window.Right() : window.x;
        cairo_pattern_t* edge = cairo_pattern_create_linear(x0, 0, x0 + (side ? -6 : 6), 0);
        cairo_pattern_add_color_stop_rgba(edge, 0, 0, 0, 0, 0.22);
        cairo_pattern_add_color_stop_rgba(edge, 1, 0, 0, 0, 0);
        cairo_set_source(cr, edge);
        cairo_paint(cr);
        cairo_pattern_destroy(edge);
    }
    // A trace of glass: one soft diagonal reflection, brightest high on the left.
    cairo_pattern_t* glass = cairo_pattern_create_linear(window.x, window.y, window.x + 170, window.y + 190);
    cairo_pattern_add_color_stop_rgba(glass, 0, 1, 1, 1, 0.16);
    cairo_pattern_add_color_stop_rgba(glass, 0.55, 1, 1, 1, 0.05);
    cairo_pattern_add_color_stop_rgba(glass, 0.56, 1, 1, 1, 0.0);
    cairo_set_source(cr, glass);
    cairo_paint(cr);
    cairo_pattern_destroy(glass);
    cairo_restore(cr);
    // The window's lip and the cover's rim.
    cairo_set_line_width(cr, 1.2);
    RoundedRect(cr, window, radius);
    SetColour(cr, p.cutDark, 0.9);
    cairo_stroke(cr);
    cairo_save(cr);
    cairo_translate(cr, 0, 1);
    RoundedRect(cr, window.Inset(-1.2), radius + 1.2);
    SetColour(cr, p.cutLight, 0.45);
    cairo_stroke(cr);
    cairo_restore(cr);
    // The cover over the pivot: a dome lit from above, with a soft shadow on the face.
    cairo_save(cr);
    RoundedRect(cr, window, radius);
    cairo_clip(cr);
    cairo_pattern_t* drop = cairo_pattern_create_radial(kPivotX, kPivotY, kHousing, kPivotX, kPivotY, kHousing + 9);
    cairo_pattern_add_color_stop_rgba(drop, 0, 0, 0, 0, 0.35);
    cairo_pattern_add_color_stop_rgba(drop, 1, 0, 0, 0, 0);
    cairo_set_source(cr, drop);
    cairo_arc(cr, kPivotX, kPivotY, kHousing + 9, kPi, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(drop);
    cairo_restore(cr);
    cairo_pattern_t* dome = cairo_pattern_create_linear(0, kPivotY - kHousing, 0, kPivotY);
    cairo_pattern_add_color_stop_rgba(dome, 0, 1, 1, 1, 0.16);
    cairo_pattern_add_color_stop_rgba(dome, 1, 0, 0, 0, 0.1);
    cairo_arc(cr, kPivotX, kPivotY, kHousing, kPi, 2 * kPi);
    cairo_set_source(cr, dome);
    cairo_fill(cr);
    cairo_pattern_destroy(dome);
    cairo_set_line_width(cr, 1);
    cairo_arc(cr, kPivotX, kPivotY, kHousing - 0.5, kPi, 2 * kPi);
    SetColour(cr, p.cutDark, 0.8);
    cairo_stroke(cr);
    cairo_arc(cr, kPivotX, kPivotY, kHousing - 1.6, kPi * 1.1, kPi * 1.9);
    SetColour(cr, p.cutLight, 0.5);
    cairo_stroke(cr);

    // Pre-gain: its scale round the knob, placed by the knob's travel over -36 .. +36 dB.
    const double kx = kPreGain.x + kPreGainSize / 2, ky = kPreGain.y + kPreGainSize / 2;
    std::vector<ScaleMark> marks;
    for (int db = -36; db <= 36; db += 12)
    {
        const bool numbered = db == -36 || db == 0 || db == 36;
        marks.push_back({KnobAngle((db + 36) / 72.0), "", numbered});
    }
    ArcScale(cr, fonts, t.bezelInk, kx, ky, 20.5, 25, 23.5, 0, marks, 7, 1.0, 1.0);
    // The ends' numbers beyond their ticks; "Deluxe" sets its link key 13 units lower, so they tuck in and down to
    // stay clear of it.
    const double endX = t.deluxe ? 21 : 27, endY = t.deluxe ? 26 : 24.5;
    Text(cr, fonts, Face::Bold, 7, t.bezelInk, kx - endX, ky + endY, "-36", Align::Right);
    Text(cr, fonts, Face::Bold, 7, t.bezelInk, kx + endX, ky + endY, "+36", Align::Left);
    // The name on the bezel, clear of the pivot cover's rim down to the foot of its second line, which the rim would
    // otherwise run through.
    const double nameRight =
        kPivotX - std::sqrt(std::pow(kHousing + kLegendClearance, 2) - std::pow(kPivotY - (ky + 19), 2));
    Text(cr, fonts, Face::Bold, 7, t.bezelInk, nameRight, ky + 8, "PRE-GAIN", Align::Right, 0.6);
    Text(cr, fonts, Face::Bold, 6.5, t.bezelInk, nameRight, ky + 16.5, "dB", Align::Right, 0.6);
}

// Legends of the controls that only the left meter carries and both layouts show: the option column, match, layout and
// track label. The link key, which the single layout hides, carries its own.
void DrawFrameAdd(Artwork& art, const Theme& t, int index)
{
    const Fonts& fonts = art.GetFonts();
    const Palette& p = t.palette;
    Canvas& add = art.Add(File("frame", index, "_add"), kArea, kAreaH, 1);
    cairo_t* cr = add.Frame(0);
    const double column = (t.deluxe ? kSideColumn + 1 : kSideColumn) + 8;
    // Each legend reads upwards, ending just above its key.
    const char* const legends[3] = {"INPUT", "PEAK NDL", "DIGITS"};
    for (int i = 0; i < 3; ++i)
    {
        const double length = TextWidth(cr, fonts, Face::Bold, 7, legends[i], 0.6);
        TextUp(cr, fonts, Face::Bold, 7, t.bezelInk, column, kOptionY[i] - 3 - length / 2, legends[i], 0.6);
    }
    // The track label's slot.
    Recess(cr, {337, (t.deluxe ? 256 : 246) - 0.5, 100, 16}, 2.5, p.screen);
    const double keysY = t.deluxe ? 252 : 239;
    const double keySize = t.deluxe ? 21.25 : 26.5;
    Text(cr, fonts, Face::Bold, 6.5, t.bezelInk, 309 + keySize / 2, keysY - 4.5, "MATCH", Align::Centre, 0.5);
    const double layoutY = t.deluxe ? 254 : 244;
    Text(cr, fonts, Face::Bold, 6.5, t.bezelInk, 442 + 9.25, layoutY - 4.5, "LAYOUT", Align::Centre, 0.4);
    Text(cr, fonts, Face::Bold, 6.5, t.bezelInk, 387, (t.deluxe ? 256 : 246) - 5, "TRACK", Align::Centre, 0.6);
    // The seam between the meters: a cut down the right edge.
    EngravedLine(cr, p, kArea - 0.5, 0, kArea - 0.5, kAreaH);
}

void DrawNeedles(Artwork& art, const Theme& t, int index)
{
    auto needle = [&](const std::string& file, Rgb colour, double width, double alpha)
    {
        Canvas& c = art.Add(file, kArea, kAreaH * 2, 1);
        cairo_t* cr = c.Frame(0);
        const double cx = kArea / 2, cy = kAreaH; // the pivot, at the bitmap's centre
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // Its shadow on the card, a little right of it and soft.
        for (int i = 3; i >= 1; --i)
        {
            cairo_set_line_width(cr, width + i * 1.2);
            cairo_set_source_rgba(cr, 0, 0, 0, 0.06 * alpha);
            cairo_move_to(cr, cx + 2.2, cy - kHousing + 4);
            cairo_line_to(cr, cx + 2.2, cy - kNeedleTip + 3);
            cairo_stroke(cr);
        }
        // A tapered blade: full width at the pivot, fine at the tip.
        SetColour(cr, colour, alpha);
        cairo_move_to(cr, cx - width * 0.9, cy + 20);
        cairo_line_to(cr, cx - width * 0.35, cy - kNeedleTip);
        cairo_line_to(cr, cx + width * 0.35, cy - kNeedleTip);
        cairo_line_to(cr, cx + width * 0.9, cy + 20);
        cairo_close_path(cr);
        cairo_fill(cr);
    };
    needle(File("needle", index), t.needle, 2.0, 1.0);
    needle(File("needleghost", index), t.palette.faceRed, 1.6, 0.8);
}

void DrawReadoutLabels(Artwork& art, const Theme& t, int index)
{
    const Fonts& fonts = art.GetFonts();
    const Palette& p = t.palette;
    auto label = [&](const char* stem, const char* caption)
    {
        Canvas& c = art.Add(File(stem, index), 102, 60, 1);
        cairo_t* cr = c.Frame(0);
        Text(cr, fonts, Face::Bold, 8, p.faceInk, 51, 12, caption, Align::Centre, 1.2);
        // A thin printed window round the digits, which the readout draws in the face's own colour.
        cairo_set_line_width(cr, 1);
        RoundedRect(cr, {4.5, 21.5, 93, 36}, 3);
        SetColour(cr, p.faceInk, 0.07);
        cairo_fill_preserve(cr);
        SetColour(cr, p.faceInk, 0.55);
        cairo_stroke(cr);
    };
    label("current", "CURRENT");
    label("max", "MAX");
}

void DrawMeterControls(Artwork& art, const Theme& t, int index)
{
    const Fonts& fonts = art.GetFonts();
    const Palette& p = t.palette;
    // Overload lamp: 51 steps of brightness.
    Canvas& led = art.Add(File("peakled", index), 32, 32, 51);
    for (int f = 0; f < 51; ++f) Lamp(led.Frame(f), p, t.lampColour, 16, 16, 6, f / 50.0);

    // Meter mode: the legend printed on the face, with a small arrow for its menu.
    Canvas& mode = art.Add(File("metermode", index), 114, 40, 7);
    for (int f = 0; f < 7; ++f)
    {
        cairo_t* cr = mode.Frame(f);
        const double size = f == 5 ? 22 : (f == 6 ? 18 : 14);
        Text(cr, fonts, Face::Bold, size, p.faceInk, 57, 18, kMeterModes[f], Align::Centre, f >= 5 ? 1.5 : 0.8);
        cairo_move_to(cr, 53, 33);
        cairo_line_to(cr, 61, 33);
        cairo_line_to(cr, 57, 37);
        cairo_close_path(cr);
        SetColour(cr, p.faceInk, 0.55);
        cairo_fill(cr);
    }

    auto selector = [&](const std::string& file, const char* const* texts, int count)
    {
        Canvas& c = art.Add(file, 64, 30, count);
        for (int f = 0; f < count; ++f) SelectorWindow(c.Frame(f), fonts, p, {2, 4, 60, 22}, texts[f], 8.5);
    };
    selector(File("processingmode", index), kProcessing, 5);
    selector(File("processingmode", index, "1"), kProcessing1, 2);

    // Option keys: a lamp that is dark for off and lit for on.
    auto optionKey = [&](Canvas& c, int f, double level)
    {
        cairo_t* cr = c.Frame(f);
        Button(cr, fonts, p, {1, 1, 14, 14}, "", ButtonState::Off);
        Lamp(cr, p, t.lampColour, 8, 7.6, 2.6, level);
    };
    Canvas& onoff = art.Add(File("onoff", index), 16, 16, 2);
    for (int f = 0; f < 2; ++f) optionKey(onoff, f, f);
    // Red needle: off, the maximum (half lit), the needle follower (fully lit).
    Canvas& red = art.Add(File("redneedlemode", index), 16, 16, 3);
    for (int f = 0; f < 3; ++f) optionKey(red, f, f / 2.0);

    // The link key is lit when on and carries its legend on its cap, so that the single layout, which hides it, hides
    // its legend too; the match key's legend is printed on the panel above it.
    const double keySize = t.deluxe ? 21.25 : 26.5;
    const Rect key{1.5, 1.5, keySize - 3, keySize - 3};
    // The largest legend up to kKeyLegendSize that leaves a unit and a half clear on either side of the cap.
    double legendSize = kKeyLegendSize;
    while (TextWidth(led.Frame(0), fonts, Face::Bold, legendSize, "LINK", legendSize * 0.06) > key.w - 4)
        legendSize -= 0.25;
    auto roundKey = [&](const std::string& file, bool latching, const char* legend)
    {
        Canvas& c = art.Add(file, keySize, keySize, 2);
        for (int f = 0; f < 2; ++f)
        {
            cairo_t* cr = c.Frame(f);
            const ButtonState state = f ? (latching ? ButtonState::On : ButtonState::Pressed) : ButtonState::Off;
            Button(cr, fonts, p, key, legend, state, legendSize);
        }
    };
    roundKey(File("linkgain", index), true, "LINK");
    roundKey(File("gainmatch", index), false, "");

    // Pre-gain knob, 31 steps over its travel.
    Canvas& knob = art.Add(File("pregain", index), kPreGainSize, kPreGainSize, 31);
    KnobStrip(knob, p, {kPreGainSize / 2, kPreGainSize / 2, 13.5, 17.5}, [](int f) { return KnobAngle(f / 30.0); });
}

void DrawTitle(Artwork& art, const Theme& t, int index, bool dual)
{
    const Fonts& fonts = art.GetFonts();
    const Palette& p = t.palette;
    const double width = dual ? 2 * kArea : kArea;
    Canvas& title = art.Add(File(dual ? "tadouble" : "tasingle", index), width, kTitleH, 1);
    Panel(title, {0, 0, width, kTitleH}, p, 300 + index * 2 + dual);
    cairo_t* cr = title.Frame(0);
    HeaderText kind;
    if (dual) kind = {"NEEDLE METER", Face::Bold, 8, width - 16, 18, 1.6, Align::Right};
    HeaderBand(cr, fonts, p, width, kTitleH, 0, kTitleH - 1, {"OSTRELNOGPU", Face::Bold, 11, 46, 18, 1.6}, kind);
    // The set-up key's legend: beside it on the right, or on its left where the single layout's preset bar begins.
    if (dual)
        Text(cr, fonts, Face::Bold, 7, p.inkDim, 230, 18, "SETUP", Align::Left, 0.8);
    else
        Text(cr, fonts, Face::Bold, 7, p.inkDim, 206, 18, "SETUP", Align::Right, 0.8);
    // The preset bar's slot; its arrows sit to the right of the text.
    const double barX = dual ? 377 : 235;
    Recess(cr, {barX, 9, 176, 16}, 3, p.screen);
}

// Bitmaps shared by the five themes: neutral dark keys and windows.
void DrawShared(Artwork& art)
{
    const Fonts& fonts = art.GetFonts();
    Palette p = MakeBlack().palette;
    p.button = Hex(0x3a3c40);
    Canvas& themes = art.Add("themes.png", 64, 22, 5);
    for (int f = 0; f < 5; ++f) SelectorWindow(themes.Frame(f), fonts, p, {2, 3, 60, 16}, kThemeNames[f], 8);

    Canvas& layout = art.Add("layout.png", 18.5, 18.5, 2);
    for (int f = 0; f < 2; ++f)
    {
        cairo_t* cr = layout.Frame(f);
        Button(cr, fonts, p, {1, 1, 16.5, 16.5}, "", ButtonState::Off);
        cairo_set_line_width(cr, 1);
        SetColour(cr, p.legendOn);
        if (f == 0)
            cairo_rectangle(cr, 6.5, 5.5, 5, 6);
        else
        {
            cairo_rectangle(cr, 4.5, 5.5, 4, 6);
            cairo_rectangle(cr, 10, 5.5, 4, 6);
        }
        cairo_stroke(cr);
    }
    Canvas& resize = art.Add("button_resize.png", 16, 16, 2);
    for (int f = 0; f < 2; ++f)
    {
        ResizeRidges(resize.Frame(f), 16, 5, 4, {0, 0, 0}, 0.6, f ? p.lampOn : Hex(0xb0b3b8), f ? 1.0 : 0.7);
    }
    // Header keys: the second frame is the key held or under the mouse.
    auto key = [&](const char* file, const std::function<void(cairo_t*, Rgb)>& icon)
    {
        Canvas& c = art.Add(file, 20, 20, 2);
        for (int f = 0; f < 2; ++f)
        {
            cairo_t* cr = c.Frame(f);
            Palette kp = p;
            kp.button = f ? Scale(p.button, 1.4) : p.button;
            Button(cr, fonts, kp, {1, 1, 18, 18}, "", ButtonState::Off);
            icon(cr, f ? p.legendOn : Hex(0xc8cacd));
        }
    };
    key("menu01.png", [](cairo_t* cr, Rgb c) { MenuBars(cr, c, 6, 7.5, 8, 1.3); });
    auto arrow = [](double dir)
    {
        return [dir](cairo_t* cr, Rgb c)
        {
            SetColour(cr, c);
            cairo_move_to(cr, 10 - 2.5 * dir, 6);
            cairo_line_to(cr, 10 + 3 * dir, 10.5);
            cairo_line_to(cr, 10 - 2.5 * dir, 15);
            cairo_close_path(cr);
            cairo_fill(cr);
        };
    };
    key("prev01.png", arrow(-1));
    key("next01.png", arrow(1));

    Canvas& update = art.Add("iconupdateavailable.png", 12, 24, 2);
    for (int f = 0; f < 2; ++f)
    {
        UpdateArrow(update.Frame(f), f ? Hex(0xffa238) : Hex(0x9a9da2), f ? 1.0 : 0.6);
    }
    Canvas& setup = art.Add("setup_button.png", 16, 16, 2);
    for (int f = 0; f < 2; ++f)
    {
        cairo_t* cr = setup.Frame(f);
        Button(cr, fonts, p, {1, 1, 14, 14}, "", f ? ButtonState::Pressed : ButtonState::Off);
        Lamp(cr, p, Hex(0xffa238), 8, 7.6, 2.6, f);
    }

    // The config page: settings beside their fields, units after them.
    Canvas& cfg = art.Add("cfgpage.png", 2 * kArea, kAreaH, 1);
    Palette cp = p;
    cp.panel = Hex(0x232427);
    cp.grain = 3;
    Panel(cfg, {0, 0, 2 * kArea, kAreaH}, cp, 400);
    cairo_t* cr = cfg.Frame(0);
    SectionTitle(cr, fonts, cp, 22, 450, 22, "SETTINGS");
    struct Row
    {
        double y; // centre, meter-area units
        const char* label;
        const char* unit;
    };
    const Row rows[] = {{65, "Meter mode", ""},    {96, "Reference level", "dB"}, {128, "Delay", "ms"},
                        {161, "Overload LED", ""}, {191, "Overload level", "dB"}, {223, "Needle hold", "ms"}};
    for (const Row& r : rows)
    {
        Text(cr, fonts, Face::Bold, 10, cp.ink, 234, r.y, r.label, Align::Right);
        if (*r.unit) Text(cr, fonts, Face::Bold, 10, cp.inkDim, 296, r.y, r.unit, Align::Left);
    }
    EngravedLine(cr, cp, 60, 250, 410, 250);
    Text(cr, fonts, Face::Sans, 8.5, cp.inkDim, 236, 260, "Drag a value up or down, or double-click to type it.");

    Canvas& value = art.Add("value.png", 46, 16, 1);
    Recess(value.Frame(0), {0.5, 0.5, 45, 15}, 2.5, cp.screen);
    auto menu = [&](const char* file, const char* const* texts, int count, double size)
    {
        Canvas& c = art.Add(file, 57, 20, count);
        for (int f = 0; f < count; ++f) SelectorWindow(c.Frame(f), fonts, cp, {0.5, 1, 56, 18}, texts[f], size);
    };
    menu("metermodeconfig.png", kMeterModeTexts, 7, 7.5);
    menu("LEDpeakmodeconfig.png", kLedModes, 2, 6.3);
}

void DrawSheets(Artwork& art, const std::vector<Theme>& themes)
{
    for (int i = 0; i < static_cast<int>(themes.size()); ++i)
    {
        const Theme& t = themes[i];
        const double editorH = kTitleH + kAreaH;
        Canvas& sheet = art.AddSheet(std::string("Ostrelnogpu-") + t.name, 2 * kArea, editorH * 2);
        for (int row = 0; row < 2; ++row)
        {
            // Top: VU mode with readouts; below: PPM mode with the config page closed.
            const double oy = row * editorH;
            const bool ppm = row == 1;
            art.Place(sheet, File("tadouble", i), 0, 0, oy);
            for (int m = 0; m < 2; ++m)
            {
                const double ox = m * kArea, ay = oy + kTitleH;
                art.Place(sheet, File(ppm ? "bgppm" : "bg", i), 0, ox, ay);
                if (!ppm) art.Place(sheet, File("bgvu", i), 0, ox + kVuScale.x, ay + kVuScale.y);
                art.Place(sheet, File("peakled", i), m ? 50 : 10, ox + kLed.x, ay + kLed.y);
                art.Place(sheet, File("current", i), 0, ox + kCurrentLabel.x, ay + kCurrentLabel.y);
                art.Place(sheet, File("max", i), 0, ox + kMaxLabel.x, ay + kMaxLabel.y);
                art.Place(sheet, File("metermode", i), ppm ? 6 : 5, ox + kModeSwitch.x, ay + kModeSwitch.y);
                // Needles: rotate the bitmaps about their centres as the editor does.
                const double pos[2] = {ppm ? 0.5 : 0.725, ppm ? 0.795 : 0.61};
                for (int ghost = 1; ghost >= 0; --ghost)
                {
                    Canvas& n = art.Get(File(ghost ? "needleghost" : "needle", i));
                    cairo_t* cr = sheet.Whole();
                    cairo_translate(cr, ox + kPivotX, ay + kPivotY);
                    cairo_rotate(cr, meter::NeedleAngle(pos[m] + (ghost ? 0.06 : 0)) * kPi / 180);
                    cairo_scale(cr, 1.0 / art.GetScale(), 1.0 / art.GetScale());
                    cairo_set_source_surface(cr, n.Surface(), -kPivotX * art.GetScale(), -kPivotY * art.GetScale());
                    cairo_paint(cr);
                }
                art.Place(sheet, File("frame", i), 0, ox, ay);
                art.Place(sheet, File("pregain", i), 15, ox + kPreGain.x, ay + kPreGain.y);
                cairo_t* cr = sheet.Whole();
                const Rgb ink = t.palette.faceInk;
                const double readAlpha = 178 / 255.0;
                Text(cr, art.GetFonts(), Face::Bold, 28, Luma(t.palette.face) > 0.5 ? Rgb{0, 0, 0} : Rgb{1, 1, 1},
                     ox + 120, ay + 205, m ? "-3.2" : "0.0", Align::Right, 0, readAlpha);
                Text(cr, art.GetFonts(), Face::Bold, 28, Hex(0xba2825), ox + 436, ay + 205, "+1.4", Align::Right);
                (void)ink;
            }
            art.Place(sheet, File("frame", i, "_add"), 0, 0, oy + kTitleH);
            art.Place(sheet, File("processingmode", i, "1"), 0, kProcessingMenu.x, oy + kTitleH + kProcessingMenu.y);
            art.Place(sheet, "themes.png", i, kThemeMenu.x, oy + kTitleH + kThemeMenu.y);
            const double sx = t.deluxe ? kSideColumn + 1 : kSideColumn;
            art.Place(sheet, File("onoff", i), 1, sx, oy + kTitleH + kOptionY[0]);
            art.Place(sheet, File("redneedlemode", i), 2, sx, oy + kTitleH + kOptionY[1]);
            art.Place(sheet, File("onoff", i), 0, sx, oy + kTitleH + kOptionY[2]);
            art.Place(sheet, "layout.png", 1, 442, oy + (t.deluxe ? 290 : 280));
            art.Place(sheet, File("linkgain", i), 1, 277, oy + (t.deluxe ? 288 : 275));
            art.Place(sheet, File("gainmatch", i), 0, 309, oy + (t.deluxe ? 288 : 275));
            art.Place(sheet, "menu01.png", 0, 16, oy + 8);
            art.Place(sheet, "iconupdateavailable.png", 0, 2, oy + 6);
            art.Place(sheet, "setup_button.png", 0, 210, oy + 10);
            art.Place(sheet, "prev01.png", 0, 558, oy + 6);
            art.Place(sheet, "next01.png", 0, 582, oy + 6);
            art.Place(sheet, "button_resize.png", 0, 2 * kArea - 16, oy + editorH - 16);
            cairo_t* cr = sheet.Whole();
            Text(cr, art.GetFonts(), Face::Bold, 16, Hex(0x818181), 465, oy + 17, "VU Standard");
            Text(cr, art.GetFonts(), Face::Bold, 15, Hex(0xacacac), 387, oy + (t.deluxe ? 299.5 : 289.5), "Vocals");
        }
    }
    // The config page over the White theme.
    Canvas& cfg = art.AddSheet("Ostrelnogpu-config", 2 * kArea, kTitleH + kAreaH);
    art.Place(cfg, File("tadouble", 0), 0, 0, 0);
    art.Place(cfg, "cfgpage.png", 0, 0, kTitleH);
    art.Place(cfg, "setup_button.png", 1, 210, 10);
    art.Place(cfg, "metermodeconfig.png", 5, 245, 91);
    art.Place(cfg, "LEDpeakmodeconfig.png", 0, 245, 187);
    const double fields[] = {124, 156, 219, 251};
    const char* values[] = {"-18.0", "0", "0.0", "2000"};
    for (int i = 0; i < 4; ++i)
    {
        art.Place(cfg, "value.png", 0, 243, fields[i]);
        Text(cfg.Whole(), art.GetFonts(), Face::Bold, 16, Hex(0xacacac), 289, fields[i] + 8, values[i], Align::Right);
    }
}
} // namespace

void DrawMeterArtwork(Artwork& art)
{
    const std::vector<Theme> themes = Themes();
    for (int i = 0; i < static_cast<int>(themes.size()); ++i)
    {
        const Theme& t = themes[i];
        DrawTitle(art, t, i, true);
        DrawTitle(art, t, i, false);
        DrawFaces(art, t, i);
        DrawMeterControls(art, t, i);
        DrawReadoutLabels(art, t, i);
        DrawNeedles(art, t, i);
        DrawFrame(art, t, i);
        DrawFrameAdd(art, t, i);
    }
    DrawShared(art);
    DrawSheets(art, themes);
}
