// The tilt equaliser's editor: one graphite panel, 420 x 400 units.
#include "art/gen/Artwork.h"
#include "art/gen/Kit.h"
#include "framework/plugin/IParam.h"
#include "tilt/TiltParameters.h"

#include <cmath>
#include <cstdio>

namespace
{
// Draws the bitmaps of the editor with cairo and adds them to an Artwork under their file names,
// then composes a preview sheet from them. The Place table ties it together: the background takes
// its legends and scales from the same positions the sheet puts the bitmaps at, so moving an entry
// moves both. Scale marks and knob frames both get their angles from KnobAngle, which keeps
// pointers and marks in step. The sheet looks bitmaps up by file name and frame, so it has to come
// after the functions that add them.
constexpr double kWidth = 420;
constexpr double kHeight = 400;
constexpr double kHeader = 36;
constexpr double kRowLabelY = 48; // labels of the selector row
// The selector bitmaps end at 57 + 32 = 89 and the clip lamp's starts at 100, so the rule runs
// between them.
constexpr double kRuleY = 96;     // engraved line under the selector row
constexpr double kKnobLabelGap = 17;
constexpr double kPi = 3.14159265358979323846;

// The lambda is called on the spot, so the palette can be filled field by field and still be
// const.
const Palette kTilt = []
{
    Palette p;
    p.panel = Hex(0x2e3033);
    p.grain = 5.0;
    p.sheen = 0.10;
    p.ink = Hex(0xe4dfd2);
    p.inkDim = Hex(0xa9a497);
    p.cutDark = Hex(0x0c0d0e);
    p.cutLight = Hex(0x6a6d72);
    p.cap = CapFinish::Aluminium;
    p.capTint = Hex(0xe9ebee);
    p.skirt = Hex(0x1d1e20);
    p.pointer = Hex(0xf08a24);
    p.lampOn = Hex(0xffa238);
    p.lampOff = Hex(0x2a2420);
    p.button = Hex(0x45484d);
    p.legendOff = Hex(0x9b9a95);
    p.legendOn = Hex(0xfff3dc);
    p.screen = Hex(0x0f1112);
    p.screenText = Hex(0xf2ede2);
    return p;
}();

const Rgb kActiveGreen = Hex(0x62e36a);
const Rgb kClipRed = Hex(0xff3b2a);

// The name is used twice, to add the bitmap and to place it on the sheet, so both uses must go
// through the same entry.
struct Place
{
    const char* file;
    double x, y;
};

// Layout positions (top-left corners at scale 1) of every bitmap control.
constexpr Place kQuality{"selector_filtermode.png", 15, 57};
constexpr Place kFrequency{"simple_parameter.png", 82, 57};
constexpr Place kUnitGain{"auto_gain.png", 151, 57};
constexpr Place kClipProtection{"clip_protection.png", 215, 57};
constexpr Place kChannel{"selector_chanmode.png", 279, 57};
// Shares the Channel selector's bitmap; a change to that strip shows in both controls.
constexpr Place kMonitor{"selector_chanmode.png", 343, 57};
constexpr Place kByPass{"led_active.png", 26, 129};
constexpr Place kLimit{"led_limit.png", 348, 129};
// 94 wide, so its middle is at 164 + 47 = 211, the same axis as the Slope dial (83 + 128).
constexpr Place kClipLed{"led_clip.png", 164, 100};
constexpr Place kSlope{"balance_gain.png", 83, 131};
constexpr Place kGain{"gain.png", 20, 219};
constexpr Place kMix{"mix.png", 348, 219};
constexpr Place kFilterMode{"DA_button.png", 8, 368};
constexpr Place kMenu{"pluginmenu.png", 7, 7};
constexpr Place kUpdate{"iconupdateavailable.png", 406, 8};
// 16 square, so it ends exactly at the panel's corner: 404 + 16 = 420 and 384 + 16 = 400.
constexpr Place kResize{"button_resize.png", 404, 384};

constexpr double kSlopeSize = 256, kSmallKnob = 54;
// The centre is relative to the bitmap; adding the Place gives the centre on the panel, for Slope
// 211, 259.
const KnobShape kSlopeShape{kSlopeSize / 2, kSlopeSize / 2, 60, 74};
const KnobShape kSmallShape{kSmallKnob / 2, kSmallKnob / 2, 15.5, 19.5};

// Normalised position of `value` on a parameter's travel, through the parameter's own shape.
double Normalized(int index, double value)
{
    // A temporary parameter set up from the row does the mapping, so a change of range or shape in
    // the table moves the marks too. The index is not checked and must be a valid row.
    IParam param;
    InitParam(param, tilt::kParamRows[index]);
    return param.ToNormalized(value);
}

std::string Number(double v, bool sign)
{
    char text[16];
    // Negative values bring their own minus and zero gets no sign: with `sign`, 12 gives "+12", 0
    // gives "0" and -12 gives "-12".
    std::snprintf(text, sizeof text, sign && v > 0 ? "+%g" : "%g", v);
    return text;
}

// Marks every `minorStep`, numbered every `majorStep`, placed by the parameter's shape.
std::vector<ScaleMark> KnobMarks(int index, double majorStep, double minorStep, bool sign)
{
    const ParamRow& row = tilt::kParamRows[index];
    std::vector<ScaleMark> marks;
    // Rounding keeps the last mark when the quotient lands a hair under a whole number: a travel
    // of 100 in steps of 10/3 gives 30, hence 31 marks. The travel should be a multiple of
    // minorStep, which must not be zero.
    const int count = static_cast<int>(std::lround((row.maxValue - row.minValue) / minorStep));
    for (int i = 0; i <= count; ++i)
    {
        // Computed from the index rather than summed up, so rounding errors don't grow along the
        // scale.
        const double v = row.minValue + i * minorStep;
        // Major steps are counted from the minimum, not from zero.
        const double k = (v - row.minValue) / majorStep;
        // The tolerance absorbs the rounding of steps such as 10/3: with a major step of 10, i = 3
        // gives k = 1 and a number, i = 1 gives 0.333 and a bare tick.
        const bool major = std::fabs(k - std::round(k)) < 1e-9;
        marks.push_back({KnobAngle(Normalized(index, v)), major ? Number(v, sign) : "", major});
    }
    return marks;
}

void DrawBackground(Artwork& art)
{
    const Fonts& fonts = art.GetFonts();
    Canvas& bg = art.Add("background.png", kWidth, kHeight, 1);
    Panel(bg, {0, 0, kWidth, kHeight}, kTilt, 1);
    cairo_t* cr = bg.Frame(0);
    // Header band, a shade darker, with the name.
    HeaderBand(cr, fonts, kTilt, kWidth, kHeader, 0.22, kHeader, {"RAMBETH", Face::Bold, 13, 40, 18.5, 2.2},
               {"TILT EQUALISER", Face::Sans, 9, 139, 18.5, 1.4});

    // Selector row: labels above each window.
    auto above = [&](const Place& p, double w, const char* label)
    { Legend(cr, fonts, kTilt, p.x + w / 2, kRowLabelY, label, Align::Centre, 8); };
    above(kQuality, 64, "QUALITY");
    above(kFrequency, 64, "FREQUENCY");
    // One title spans both output buttons, from 153 to 277; their own names are on the buttons
    // themselves.
    SectionTitle(cr, fonts, kTilt, kUnitGain.x + 2, kClipProtection.x + 62, kRowLabelY, "OUTPUT");
    above(kChannel, 64, "CHANNEL");
    above(kMonitor, 64, "MONITOR");
    // The two rules stop at 150 and 272, leaving a gap centred on 211, above the clip lamp.
    EngravedLine(cr, kTilt, 10, kRuleY, 150, kRuleY);
    EngravedLine(cr, kTilt, 272, kRuleY, 410, kRuleY);

    // Lamps: legends under their buttons.
    Legend(cr, fonts, kTilt, kByPass.x + 24, kByPass.y + 54, "ACTIVE", Align::Centre, 8);
    Legend(cr, fonts, kTilt, kLimit.x + 24, kLimit.y + 54, "LIMIT", Align::Centre, 8);

    // Slope: the big dial's scale, numbered every 10 %, with the flat centre marked.
    const double sx = kSlope.x + kSlopeShape.cx, sy = kSlope.y + kSlopeShape.cy;
    ArcScale(cr, fonts, kTilt.ink, sx, sy, 84, 95, 90, 107, KnobMarks(tilt::kSlope, 10, 10.0 / 3, false), 8.5, 1.3);
    {
        double x, y;
        // The angle takes the same route as the scale's marks, so the dot stays at the 50 mark
        // whatever shape the parameter has.
        Polar(sx, sy, 97, KnobAngle(Normalized(tilt::kSlope, 50)), x, y);
        // Cairo's y grows downwards, so subtracting 2.5 lifts the dot.
        cairo_arc(cr, x, y - 2.5, 1.6, 0, 6.283185307);
        SetColour(cr, kTilt.pointer);
        cairo_fill(cr);
    }
    // Name and direction under the dial, clear of its rectangle.
    const double nameY = kSlope.y + kSlopeSize + 6.5;
    // The baseline row is at 131 + 256 + 6.5 = 393.5, still inside the panel's 400.
    Legend(cr, fonts, kTilt, sx, nameY, "SLOPE", Align::Centre, 9);
    // The space after the last escape is needed: a hex escape takes in all hex digits that follow,
    // and the D of DARKER is one.
    Text(cr, fonts, Face::Bold, 7.5, kTilt.inkDim, sx - 36, nameY, "\xE2\x97\x82 DARKER", Align::Right, 0.8);
    Text(cr, fonts, Face::Bold, 7.5, kTilt.inkDim, sx + 36, nameY, "BRIGHTER \xE2\x96\xB8", Align::Left, 0.8);

    // Small knobs: ticks just outside the skirt, numbers beyond, the name under the numbers.
    auto smallScale = [&](const Place& p, int index, double major, double minor, bool sign, const char* name)
    {
        const double cx = p.x + kSmallShape.cx, cy = p.y + kSmallShape.cy;
        ArcScale(cr, fonts, kTilt.ink, cx, cy, 22, 26.5, 24.5, 34, KnobMarks(index, major, minor, sign), 7.5, 1.0);
        // Gain and Mix share the same y, so both names land on one line at 219 + 54 + 17 = 290.
        Legend(cr, fonts, kTilt, cx, p.y + kSmallKnob + kKnobLabelGap, name, Align::Centre, 8.5);
    };
    smallScale(kGain, tilt::kGain, 12, 6, true, "GAIN dB");
    smallScale(kMix, tilt::kMix, 25, 12.5, false, "MIX %");

    // Filter mode: legend beside its button.
    Legend(cr, fonts, kTilt, kFilterMode.x + 31, kFilterMode.y + 12, "FILTER", Align::Left, 8);
}

void DrawKnobs(Artwork& art)
{
    auto strip = [&](const Place& p, double size, int frames, const KnobShape& shape, Palette palette)
    {
        Canvas& c = art.Add(p.file, size, size, frames);
        // Dividing by frames - 1 puts the first frame at 0 and the last at 1, so a strip needs at
        // least two frames. With 49 frames, frame 24 is exactly the middle.
        KnobStrip(c, palette, shape, [frames](int f) { return KnobAngle(f / double(frames - 1)); });
    };
    strip(kSlope, kSlopeSize, 31, kSlopeShape, kTilt);
    strip(kGain, kSmallKnob, 49, kSmallShape, kTilt);
    strip(kMix, kSmallKnob, 21, kSmallShape, kTilt);
}

void DrawSwitches(Artwork& art)
{
    const Fonts& fonts = art.GetFonts();
    auto button = [&](const Place& p, const char* legend)
    {
        Canvas& c = art.Add(p.file, 64, 32, 2);
        // Frame 0 is the released look and frame 1 the pressed one; the sheet relies on this
        // order.
        for (int f = 0; f < 2; ++f)
            Button(c.Frame(f), fonts, kTilt, {3, 4, 58, 25}, legend, f ? ButtonState::On : ButtonState::Off, 7.5);
    };
    button(kUnitGain, "UNIT GAIN");
    button(kClipProtection, "CLIP PROT");

    // Illuminated push lamps; ByPass lights while the processing is active (value "Off").
    auto lamp = [&](const Place& p, Rgb colour, bool litAtZero)
    {
        Canvas& c = art.Add(p.file, 48, 48, 2);
        for (int f = 0; f < 2; ++f)
        {
            cairo_t* cr = c.Frame(f);
            // With litAtZero, frame 0 is lit and frame 1 dark; without it, frame 0 is dark and
            // frame 1 lit.
            const bool lit = (f == 0) == litAtZero;
            // A round push collar round the lens, lit from above.
            cairo_arc(cr, 24, 25.2, 15.5, 0, 2 * kPi);
            // The shadow goes down first, slightly larger and 1.2 lower than the collar, so the
            // collar leaves just a dark rim showing, widest at the bottom.
            cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
            cairo_fill(cr);
            // The gradient runs over the collar's own height, 24 - 15 = 9 to 24 + 15 = 39.
            cairo_pattern_t* collar = cairo_pattern_create_linear(0, 9, 0, 39);
            const Rgb hi = Scale(kTilt.button, 1.5), lo = Scale(kTilt.button, 0.7);
            cairo_pattern_add_color_stop_rgb(collar, 0, hi.r, hi.g, hi.b);
            cairo_pattern_add_color_stop_rgb(collar, 1, lo.r, lo.g, lo.b);
            cairo_arc(cr, 24, 24, 15, 0, 2 * kPi);
            cairo_set_source(cr, collar);
            cairo_fill(cr);
            // The context holds its own reference to its source, so the one from the creation is
            // dropped here.
            cairo_pattern_destroy(collar);
            Lamp(cr, kTilt, colour, 24, 24, 8.5, lit ? 1.0 : 0.0);
        }
    };
    lamp(kByPass, kActiveGreen, true);
    lamp(kLimit, kTilt.lampOn, false);

    // Filter mode: a small key showing the mode it sets.
    Canvas& da = art.Add(kFilterMode.file, 24, 24, 3);
    // The frame number indexes the mode texts, so that list needs at least three entries.
    for (int f = 0; f < 3; ++f)
    {
        cairo_t* cr = da.Frame(f);
        // The key has no off state, as each frame names a mode; the legend is left empty because
        // the text is drawn over it next.
        Button(cr, fonts, kTilt, {1, 1, 22, 22}, "", ButtonState::On, 8);
        Text(cr, fonts, Face::Bold, 8, kTilt.legendOn, 12, 15, tilt::kFilterModeTexts[f]);
    }
}

void DrawDisplays(Artwork& art)
{
    const Fonts& fonts = art.GetFonts();
    auto selector = [&](const char* file, std::span<const char* const> texts)
    {
        // One frame per text, in the list's order: adding a text lengthens the strip, and
        // reordering the list changes which frame a value shows.
        Canvas& c = art.Add(file, 64, 32, static_cast<int>(texts.size()));
        for (int f = 0; f < c.Frames(); ++f) SelectorWindow(c.Frame(f), fonts, kTilt, {3, 5, 58, 22}, texts[f], 8.5);
    };
    selector(kQuality.file, tilt::kQualityTexts);
    selector(kChannel.file, tilt::kChannelTexts);
    // The frequency field: the control writes the value into this window.
    Canvas& field = art.Add(kFrequency.file, 64, 32, 1);
    // The same rectangle as the selector windows, so the field lines up with its row.
    Recess(field.Frame(0), {3, 5, 58, 22}, 2.5, kTilt.screen);

    // Clip lamp: a red lens behind the word, from dark to fully lit in eleven steps.
    Canvas& clip = art.Add(kClipLed.file, 94, 28, 11);
    for (int f = 0; f < 11; ++f)
    {
        cairo_t* cr = clip.Frame(f);
        // The floating divisor matters: f / 10 would be 0 for all frames but the last.
        const double level = f / 10.0;
        const Rect lens{22, 7, 50, 14};
        Recess(cr, lens.Inset(-2), 4, Hex(0x0a0a0a));
        if (level > 0)
        {
            // The glow fades out at radius 46 from x = 47, just inside the 94 wide bitmap, so no
            // edge shows at the sides. It is painted before the lens and the word, which must lie
            // on top.
            cairo_pattern_t* glow = cairo_pattern_create_radial(47, 14, 6, 47, 14, 46);
            cairo_pattern_add_color_stop_rgba(glow, 0, kClipRed.r, kClipRed.g, kClipRed.b, 0.5 * level);
            cairo_pattern_add_color_stop_rgba(glow, 1, kClipRed.r, kClipRed.g, kClipRed.b, 0);
            cairo_set_source(cr, glow);
            cairo_paint(cr);
            cairo_pattern_destroy(glow);
        }
        // Goes from a dark red at level 0 to the clip red, lightened a quarter towards white, at
        // level 1.
        const Rgb lensColour = Mix(Hex(0x3a1210), Mix(kClipRed, {1, 1, 1}, 0.25), level);
        RoundedRect(cr, lens, 3);
        SetColour(cr, lensColour);
        cairo_fill(cr);
        Text(cr, fonts, Face::Bold, 8.5, Mix(Hex(0x8a5550), Hex(0xfff0e8), level), 47, 14.3, "CLIP", Align::Centre,
             1.5);
    }
}

void DrawHeaderButtons(Artwork& art)
{
    // Plug-in menu: a round key with three bars; the second frame is the key under the mouse.
    Canvas& menu = art.Add(kMenu.file, 23, 23, 2);
    for (int f = 0; f < 2; ++f)
    {
        cairo_t* cr = menu.Frame(f);
        // A copy, so that the lighter key of the second frame leaves the shared palette alone.
        Palette p = kTilt;
        p.button = f ? Scale(kTilt.button, 1.35) : kTilt.button;
        Button(cr, art.GetFonts(), p, {2, 2, 19, 19}, "", ButtonState::Off);
        MenuBars(cr, f ? kTilt.legendOn : kTilt.ink, 7.5, 8.5, 8, 1.4);
    }
    // Update indicator: an arrow, dim when up to date, lit when an update waits.
    Canvas& update = art.Add(kUpdate.file, 12, 24, 2);
    for (int f = 0; f < 2; ++f)
    {
        cairo_t* cr = update.Frame(f);
        // Drawn before the arrow so that it lies behind it; a radius of 0.1 leaves practically no
        // lens.
        if (f) Lamp(cr, kTilt, kTilt.lampOn, 6, 12, 0.1, 0.7);
        UpdateArrow(cr, f ? kTilt.lampOn : kTilt.inkDim, f ? 1.0 : 0.55);
    }
    // Resize corner: three ridges, lit under the mouse.
    Canvas& resize = art.Add(kResize.file, 16, 16, 2);
    for (int f = 0; f < 2; ++f)
    {
        ResizeRidges(resize.Frame(f), 16, 5, 4, kTilt.cutDark, 0.9, f ? kTilt.lampOn : kTilt.cutLight, f ? 1.0 : 0.8);
    }
}

void DrawSheet(Artwork& art)
{
    Canvas& sheet = art.AddSheet("RambethV2", kWidth, kHeight);
    // The background goes first, as whatever is placed later covers it.
    art.Place(sheet, "background.png", 0, 0, 0);
    art.Place(sheet, kMenu.file, 0, kMenu.x, kMenu.y);
    art.Place(sheet, kUpdate.file, 1, kUpdate.x, kUpdate.y);
    art.Place(sheet, kByPass.file, 0, kByPass.x, kByPass.y);
    art.Place(sheet, kClipProtection.file, 1, kClipProtection.x, kClipProtection.y);
    art.Place(sheet, kUnitGain.file, 0, kUnitGain.x, kUnitGain.y);
    // Frame 1 is the lit one here, while ByPass above is lit in frame 0.
    art.Place(sheet, kLimit.file, 1, kLimit.x, kLimit.y);
    art.Place(sheet, kFilterMode.file, 0, kFilterMode.x, kFilterMode.y);
    art.Place(sheet, kQuality.file, 2, kQuality.x, kQuality.y);
    art.Place(sheet, kChannel.file, 0, kChannel.x, kChannel.y);
    // Monitor shows the fourth text of the Channel strip, so that list needs at least four.
    art.Place(sheet, kMonitor.file, 3, kMonitor.x, kMonitor.y);
    art.Place(sheet, kFrequency.file, 0, kFrequency.x, kFrequency.y);
    // Frame 20 of 31 stands at 20/30, two thirds of the travel; Mix at 20 of 21 is at its end, and
    // Gain at 30 of 49 is at 0.625.
    art.Place(sheet, kSlope.file, 20, kSlope.x, kSlope.y);
    art.Place(sheet, kMix.file, 20, kMix.x, kMix.y);
    art.Place(sheet, kGain.file, 30, kGain.x, kGain.y);
    art.Place(sheet, kClipLed.file, 7, kClipLed.x, kClipLed.y);
    art.Place(sheet, kResize.file, 0, kResize.x, kResize.y);
    // The values the controls write themselves, as the editor shows them.
    cairo_t* cr = sheet.Whole();
    // Written after the placing, or the empty field's bitmap would cover it; the offset is the
    // middle of the 64 x 32 window.
    Text(cr, art.GetFonts(), Face::Sans, 14, {1, 1, 1}, kFrequency.x + 32, kFrequency.y + 16, "1000 Hz");
}
} // namespace

// The entry for callers outside this file; the drawing functions above are local to it.
void DrawTiltArtwork(Artwork& art)
{
    DrawBackground(art);
    DrawSwitches(art);
    DrawDisplays(art);
    DrawKnobs(art);
    DrawHeaderButtons(art);
    DrawSheet(art);
}
