// The drawing kit.
#include "art/gen/Kit.h"

#include <algorithm>
#include <cmath>

namespace
{
// Draws the parts of an editor, from panels and lettering to knobs, lamps and buttons, in scale-1
// units. Functions given a context paint at the caller's current origin, while Panel, Grain and
// KnobStrip take a canvas and treat all its frames. Grain and the knob cap write pixels directly
// through Pixels, between or after cairo passes. Later drawing covers earlier drawing, so
// backgrounds have to come first. Lettering goes through Text, which places it by the middle of
// its capitals.
constexpr double kPi = 3.14159265358979323846;
constexpr double kKnobTravel = 270.0; // degrees
// Light comes from above: shadows fall this far below what casts them, as a share of its size.
constexpr double kShadowDrop = 0.08;

double Radians(double degrees)
{
    return degrees * kPi / 180.0;
}

// A repeatable hash of a pixel into -1..1.
double Noise(unsigned x, unsigned y, unsigned seed)
{
    // Unsigned arithmetic wraps by definition, so the same pixel and seed give the same value on
    // each run.
    unsigned h = x * 374761393u + y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // The low 16 bits run from 0 to 65535, which the division maps to 0..2 and the subtraction to
    // -1..1.
    return (h & 0xffff) / 32767.5 - 1.0;
}

// Hinting is off for both shapes and metrics, so letters are not snapped to the pixel grid and
// keep their proportions at different scales. The font stays set on the context, which is why
// callers save and restore around this.
void SetFont(cairo_t* cr, const Fonts& fonts, Face face, double size)
{
    cairo_set_font_face(cr, fonts.Get(face));
    cairo_set_font_size(cr, size);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

// Cap height of the face at `size`, for centring capitals.
double CapHeight(cairo_t* cr)
{
    // The bearing is negative for a letter that rises above the baseline, hence the sign change
    // below. The font must already be set.
    cairo_text_extents_t e;
    cairo_text_extents(cr, "H", &e);
    return -e.y_bearing;
}
} // namespace

// Angles are measured from straight up: 0 gives -135 degrees, 0.5 gives 0 and 1 gives 135. Input
// outside 0..1 stops at the ends.
double KnobAngle(double normalized)
{
    return -kKnobTravel / 2 + kKnobTravel * std::clamp(normalized, 0.0, 1.0);
}

// Angle 0 points up and positive angles turn clockwise, since y grows downwards. Radius 10 at 90
// degrees lands 10 units to the right of the centre.
void Polar(double cx, double cy, double radius, double angle, double& x, double& y)
{
    x = cx + radius * std::sin(Radians(angle));
    y = cy - radius * std::cos(Radians(angle));
}

void SetColour(cairo_t* cr, Rgb c, double alpha)
{
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

void RoundedRect(cairo_t* cr, Rect r, double radius)
{
    // Corners larger than half the shorter side would overlap, so a 10 x 4 box asked for radius 3
    // gets 2.
    radius = std::min({radius, r.w / 2, r.h / 2});
    // Keeps a current point left by earlier drawing, such as text, from being joined to the first
    // corner. The straight sides come from cairo linking one arc to the next.
    cairo_new_sub_path(cr);
    cairo_arc(cr, r.Right() - radius, r.y + radius, radius, -kPi / 2, 0);
    cairo_arc(cr, r.Right() - radius, r.Bottom() - radius, radius, 0, kPi / 2);
    cairo_arc(cr, r.x + radius, r.Bottom() - radius, radius, kPi / 2, kPi);
    cairo_arc(cr, r.x + radius, r.y + radius, radius, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

double TextWidth(cairo_t* cr, const Fonts& fonts, Face face, double size, const std::string& text, double tracking)
{
    cairo_save(cr);
    SetFont(cr, fonts, face, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    cairo_restore(cr);
    double letters = 0;
    // Counts characters rather than bytes: UTF-8 continuation bytes have 10 as their top bits and
    // are passed over.
    for (char ch : text) letters += (static_cast<unsigned char>(ch) & 0xc0) != 0x80;
    // Tracking goes between letters only, so three letters at 1.2 add 2.4. An empty string adds
    // nothing.
    return e.x_advance + tracking * std::max(0.0, letters - 1);
}

void Text(cairo_t* cr, const Fonts& fonts, Face face, double size, Rgb colour, double x, double y,
          const std::string& text, Align align, double tracking, double alpha)
{
    cairo_save(cr);
    SetFont(cr, fonts, face, size);
    const double width = TextWidth(cr, fonts, face, size, text, tracking);
    double left = x;
    if (align == Align::Centre) left = x - width / 2;
    if (align == Align::Right) left = x - width;
    // y is the middle of the capitals, not the baseline, so the baseline lies half a cap height
    // lower. Descenders do not shift the text.
    const double baseline = y + CapHeight(cr) / 2;
    SetColour(cr, colour, alpha);
    // Untracked text is shown in one call. Tracked text has to be placed a character at a time,
    // because cairo_show_text has no letter spacing.
    if (tracking == 0)
    {
        cairo_move_to(cr, left, baseline);
        cairo_show_text(cr, text.c_str());
    }
    else
    {
        double pen = left;
        for (size_t i = 0; i < text.size();)
        {
            // One UTF-8 character: a lead byte and its continuation bytes.
            size_t n = 1;
            while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xc0) == 0x80) ++n;
            const std::string one = text.substr(i, n);
            i += n;
            cairo_text_extents_t e;
            cairo_text_extents(cr, one.c_str(), &e);
            cairo_move_to(cr, pen, baseline);
            cairo_show_text(cr, one.c_str());
            // The tracking added after the last letter moves only the pen, which agrees with the
            // width from TextWidth.
            pen += e.x_advance + tracking;
        }
    }
    cairo_restore(cr);
}

void TextUp(cairo_t* cr, const Fonts& fonts, Face face, double size, Rgb colour, double x, double y,
            const std::string& text, double tracking)
{
    cairo_save(cr);
    // Moving the origin before turning makes (x, y) the centre of the text, which then reads from
    // bottom to top.
    cairo_translate(cr, x, y);
    cairo_rotate(cr, -kPi / 2);
    Text(cr, fonts, face, size, colour, 0, 0, text, Align::Centre, tracking);
    cairo_restore(cr);
}

void Grain(Canvas& canvas, Rect area, double strength, unsigned seed, bool brushed)
{
    Pixels px(canvas.Surface());
    const int s = canvas.Scale();
    // The same grain to the eye at every scale: finer pixels average out, so they may vary more.
    strength *= s / 2.0;
    // Must round just as the Canvas constructor does, or the rows would drift from the real frame
    // starts further down the strip.
    const int frameRows = static_cast<int>(std::lround(canvas.Height() * s));
    // The near edges round down and the far edges up, so partly covered pixels are included. The
    // limits keep the loops within one frame.
    const int x0 = std::max(0, static_cast<int>(area.x * s));
    const int x1 = std::min(px.Width(), static_cast<int>(std::ceil(area.Right() * s)));
    const int y0 = std::max(0, static_cast<int>(area.y * s));
    const int y1 = std::min(frameRows, static_cast<int>(std::ceil(area.Bottom() * s)));
    for (int frame = 0; frame < canvas.Frames(); ++frame)
        for (int y = y0; y < y1; ++y)
        {
            // Noise takes the row within the frame, not within the strip, so each frame gets
            // identical grain and the surface does not flicker as frames change.
            unsigned* row = px.Row(frame * frameRows + y);
            // Brushed metal: a streak per row, long along x.
            const double streak = brushed ? Noise(0, static_cast<unsigned>(y), seed + 7) * 0.8 : 0;
            for (int x = x0; x < x1; ++x)
            {
                unsigned& p = row[x];
                const int a = (p >> 24) & 255;
                // Fully transparent pixels stay empty, so rounded panel corners gain no specks.
                if (a == 0) continue;
                // The strength counts in steps of 0..255 and shrinks with alpha, as the stored
                // colour does. On an opaque pixel without streaks, strength 4 and noise 0.5 give
                // 1.4 at scale 2, which rounds to one step.
                const double n = (Noise(static_cast<unsigned>(x), static_cast<unsigned>(y), seed) * 0.7 + streak) *
                                 strength * a / 255.0;
                auto shift = [&](int shiftBits)
                {
                    const int v = static_cast<int>((p >> shiftBits) & 255) + static_cast<int>(std::lround(n));
                    // Premultiplied colour may not exceed its alpha, so a is the upper limit. All
                    // three channels move by the same amount, which changes brightness rather than
                    // hue.
                    return static_cast<unsigned>(std::clamp(v, 0, a)) << shiftBits;
                };
                p = (p & 0xff000000u) | shift(16) | shift(8) | shift(0);
            }
        }
}

void Panel(Canvas& canvas, Rect area, const Palette& palette, unsigned seed, double radius)
{
    for (int f = 0; f < canvas.Frames(); ++f)
    {
        cairo_t* cr = canvas.Frame(f);
        cairo_pattern_t* light = cairo_pattern_create_linear(0, area.y, 0, area.Bottom());
        // The sheen brightens the top and darkens the bottom by the same share: 0.1 gives factors
        // of 1.1 and 0.9.
        const Rgb top = Scale(palette.panel, 1 + palette.sheen);
        const Rgb bottom = Scale(palette.panel, 1 - palette.sheen);
        cairo_pattern_add_color_stop_rgb(light, 0, top.r, top.g, top.b);
        cairo_pattern_add_color_stop_rgb(light, 1, bottom.r, bottom.g, bottom.b);
        cairo_set_source(cr, light);
        RoundedRect(cr, area, radius);
        cairo_fill(cr);
        cairo_pattern_destroy(light);
    }
    // Grain covers all frames in one call and alters only what is already painted, so it has to
    // follow the fills. Streaks appear only when the palette pairs an aluminium cap with some
    // grain.
    Grain(canvas, area, palette.grain, seed, palette.cap == CapFinish::Aluminium && palette.grain > 0);
}

// The light copy goes first so that the dark line covers their overlap. For a horizontal line at y
// 20 the light one spans 20.25 to 21.25 and the dark one 19.5 to 20.5, leaving a lit rim below.
void EngravedLine(cairo_t* cr, const Palette& palette, double x1, double y1, double x2, double y2)
{
    cairo_save(cr);
    cairo_set_line_width(cr, 1.0);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    // Lit edge half a unit below and right, shaded edge on the line.
    SetColour(cr, palette.cutLight, 0.55);
    cairo_move_to(cr, x1 + 0.5, y1 + 0.75);
    cairo_line_to(cr, x2 + 0.5, y2 + 0.75);
    cairo_stroke(cr);
    SetColour(cr, palette.cutDark, 0.85);
    cairo_move_to(cr, x1, y1);
    cairo_line_to(cr, x2, y2);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void EngravedBox(cairo_t* cr, const Palette& palette, Rect r, double radius)
{
    cairo_save(cr);
    cairo_set_line_width(cr, 1.0);
    SetColour(cr, palette.cutLight, 0.5);
    // Shifts the coordinates instead of the rectangle. The shift must be undone before the dark
    // outline, which belongs on r itself.
    cairo_translate(cr, 0.5, 0.75);
    RoundedRect(cr, r, radius);
    cairo_stroke(cr);
    cairo_translate(cr, -0.5, -0.75);
    SetColour(cr, palette.cutDark, 0.85);
    RoundedRect(cr, r, radius);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void HeaderBand(cairo_t* cr, const Fonts& fonts, const Palette& palette, double width, double height, double shade,
                double lineY, const HeaderText& name, const HeaderText& kind)
{
    // shade is the opacity of a black layer over the panel. It is laid down before the line and
    // lettering so that they are not dimmed.
    if (shade > 0)
    {
        cairo_rectangle(cr, 0, 0, width, height);
        cairo_set_source_rgba(cr, 0, 0, 0, shade);
        cairo_fill(cr);
    }
    EngravedLine(cr, palette, 0, lineY, width, lineY);
    Text(cr, fonts, name.face, name.size, palette.ink, name.x, name.y, name.text, name.align, name.tracking);
    // The second text is optional, and an empty string leaves it out.
    if (!kind.text.empty())
        Text(cr, fonts, kind.face, kind.size, palette.inkDim, kind.x, kind.y, kind.text, kind.align, kind.tracking);
}

void MenuBars(cairo_t* cr, Rgb colour, double x, double y, double length, double lineWidth, double spacing)
{
    cairo_save(cr);
    cairo_set_line_width(cr, lineWidth);
    SetColour(cr, colour);
    // y is the middle of the top bar and spacing runs from centre to centre: y 10 with spacing 4
    // puts bars at 10, 14 and 18.
    for (int i = 0; i < 3; ++i)
    {
        cairo_move_to(cr, x, y + i * spacing);
        cairo_line_to(cr, x + length, y + i * spacing);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}

void UpdateArrow(cairo_t* cr, Rgb colour, double alpha)
{
    cairo_save(cr);
    cairo_set_line_width(cr, 1.6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    SetColour(cr, colour, alpha);
    // The coordinates are fixed, so the caller moves the origin to place the arrow. With its round
    // ends it covers about 1.2 to 10.8 across and 5.2 to 19.8 down.
    cairo_move_to(cr, 6, 6);
    cairo_line_to(cr, 6, 16);
    cairo_move_to(cr, 2.5, 12.5);
    cairo_line_to(cr, 6, 16);
    cairo_line_to(cr, 9.5, 12.5);
    cairo_move_to(cr, 2, 19);
    cairo_line_to(cr, 10, 19);
    // One stroke for the whole path keeps a translucent colour even where the shaft and head meet.
    cairo_stroke(cr);
    cairo_restore(cr);
}

void ResizeRidges(cairo_t* cr, double size, double first, double step, Rgb shade, double shadeAlpha, Rgb lit,
                  double litAlpha)
{
    cairo_save(cr);
    cairo_set_line_width(cr, 1);
    // Each ridge is a diagonal from the bottom edge to the right edge, d units from the corner.
    // Size 16 with first 3 and step 4 gives d of 3, 7 and 11, the first running from (12, 15) to
    // (15, 12).
    const double edge = size - 1;
    for (int i = 0; i < 3; ++i)
    {
        const double d = first + i * step;
        SetColour(cr, shade, shadeAlpha);
        cairo_move_to(cr, edge - d, edge);
        cairo_line_to(cr, edge, edge - d);
        cairo_stroke(cr);
        SetColour(cr, lit, litAlpha);
        // The lit line runs parallel, about one unit nearer the corner, so each ridge shows a dark
        // and a bright side.
        cairo_move_to(cr, size - d, edge + 0.5);
        cairo_line_to(cr, edge + 0.5, size - d);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

void Legend(cairo_t* cr, const Fonts& fonts, const Palette& palette, double x, double y, const std::string& text,
            Align align, double size)
{
    // Tracking grows with the type, so size 10 is spaced by 0.8.
    Text(cr, fonts, Face::Bold, size, palette.ink, x, y, text, align, size * 0.08);
}

void SectionTitle(cairo_t* cr, const Fonts& fonts, const Palette& palette, double x1, double x2, double y,
                  const std::string& title)
{
    constexpr double kSize = 8.5;
    constexpr double kGap = 6;
    const double tracking = 1.2;
    // Measured with the same face, size and tracking as the drawing below, so the gap in the rule
    // fits the title.
    const double width = TextWidth(cr, fonts, Face::Bold, kSize, title, tracking);
    const double mid = (x1 + x2) / 2;
    Text(cr, fonts, Face::Bold, kSize, palette.inkDim, mid, y, title, Align::Centre, tracking);
    // A side is ruled only if room is left beyond the gap. A title 40 wide between 0 and 100 gets
    // rules from 0 to 24 and from 76 to 100.
    if (mid - width / 2 - kGap > x1) EngravedLine(cr, palette, x1, y, mid - width / 2 - kGap, y);
    if (mid + width / 2 + kGap < x2) EngravedLine(cr, palette, mid + width / 2 + kGap, y, x2, y);
}

void Recess(cairo_t* cr, Rect r, double radius, Rgb glass)
{
    cairo_save(cr);
    // The cut: a light lip along the bottom, shade along the top.
    RoundedRect(cr, {r.x - 0.5, r.y - 0.5, r.w + 1, r.h + 1.5}, radius + 0.5);
    SetColour(cr, {1, 1, 1}, 0.10);
    cairo_fill(cr);
    RoundedRect(cr, r, radius);
    SetColour(cr, glass);
    // Keeps the path so that the same outline becomes the clip, which holds the shadow and sheen
    // inside the glass.
    cairo_fill_preserve(cr);
    cairo_clip(cr);
    // Inner shadow from the top edge.
    cairo_pattern_t* shade = cairo_pattern_create_linear(0, r.y, 0, r.y + std::min(6.0, r.h * 0.5));
    // The shadow is 6 units deep, or half the height in a low window: 4 units when r.h is 8. Past
    // the last stop the gradient stays transparent, so painting the whole clip is harmless.
    cairo_pattern_add_color_stop_rgba(shade, 0, 0, 0, 0, 0.55);
    cairo_pattern_add_color_stop_rgba(shade, 1, 0, 0, 0, 0);
    cairo_set_source(cr, shade);
    cairo_paint(cr);
    cairo_pattern_destroy(shade);
    // A trace of glass: a faint sheen across the upper half.
    cairo_pattern_t* sheen = cairo_pattern_create_linear(0, r.y, 0, r.Bottom());
    cairo_pattern_add_color_stop_rgba(sheen, 0, 1, 1, 1, 0.07);
    cairo_pattern_add_color_stop_rgba(sheen, 0.48, 1, 1, 1, 0.03);
    // Falling to nothing between 48 and 50 percent gives the reflection a visible edge at
    // mid-height instead of a slow fade.
    cairo_pattern_add_color_stop_rgba(sheen, 0.5, 1, 1, 1, 0);
    cairo_set_source(cr, sheen);
    cairo_paint(cr);
    cairo_pattern_destroy(sheen);
    cairo_restore(cr);
    // The outline waits until the clip is gone, since the clip would cut off the outer half of its
    // stroke.
    cairo_save(cr);
    cairo_set_line_width(cr, 1);
    RoundedRect(cr, r, radius);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.6);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void SelectorWindow(cairo_t* cr, const Fonts& fonts, const Palette& palette, Rect r, const std::string& text,
                    double size, bool arrow)
{
    Recess(cr, r, 2.5, palette.screen);
    // Space kept for the arrow moves the text left by half of it. With the fixed 1 unit to the
    // right, text sits 3 units left of centre beside an arrow and 1 unit right of centre without
    // one.
    const double arrowSpace = arrow ? 8 : 0;
    Text(cr, fonts, Face::Bold, size, palette.screenText, r.Cx() - arrowSpace / 2 + 1, r.Cy() + 0.5, text);
    if (arrow)
    {
        const double ax = r.Right() - 7, ay = r.Cy() + 0.5;
        cairo_move_to(cr, ax - 2.5, ay - 1.5);
        cairo_line_to(cr, ax + 2.5, ay - 1.5);
        cairo_line_to(cr, ax, ay + 1.7);
        cairo_close_path(cr);
        SetColour(cr, palette.screenText, 0.7);
        cairo_fill(cr);
    }
}

void Screw(cairo_t* cr, const Palette& palette, double cx, double cy, double radius)
{
    cairo_save(cr);
    // A slightly larger disc, set a little lower, shows as a shadow mostly under the head, which
    // is painted over it.
    cairo_arc(cr, cx, cy + 0.6, radius + 0.4, 0, 2 * kPi);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_fill(cr);
    cairo_pattern_t* head = cairo_pattern_create_linear(cx, cy - radius, cx, cy + radius);
    const Rgb hi = Mix(palette.panel, {1, 1, 1}, 0.45), lo = Scale(palette.panel, 0.55);
    cairo_pattern_add_color_stop_rgb(head, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(head, 1, lo.r, lo.g, lo.b);
    cairo_arc(cr, cx, cy, radius, 0, 2 * kPi);
    cairo_set_source(cr, head);
    cairo_fill(cr);
    cairo_pattern_destroy(head);
    cairo_set_line_width(cr, radius * 0.3);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.55);
    // The slot ends about 0.74 of the radius from the centre, so it stays within the head.
    cairo_move_to(cr, cx - radius * 0.7, cy - radius * 0.25);
    cairo_line_to(cr, cx + radius * 0.7, cy + radius * 0.25);
    cairo_stroke(cr);
    cairo_restore(cr);
}

namespace
{
// Brightness of a point of a turned cap, dx and dy from its centre in radii (dy down), lit from above.
double CapLight(CapFinish finish, double dx, double dy)
{
    const double d = std::sqrt(dx * dx + dy * dy);
    // Measured like the angles of Polar, zero at the top and clockwise. cos(2 * theta) is
    // therefore 1 at top and bottom and -1 at the sides, which makes the vertical band of light.
    const double theta = std::atan2(dx, -dy);
    // The noise depends only on the distance, cut to a whole number of ninetieths of the radius,
    // so each groove has one brightness all the way round.
    const double ring = Noise(static_cast<unsigned>(d * 90), 0, 11) * 0.025; // the turning grooves
    double light = 0;
    switch (finish)
    {
    case CapFinish::Aluminium:
    case CapFinish::Brass:
        // Concentric grooves throw the light into a band along the line towards it.
        light = 0.66 + 0.20 * std::cos(2 * theta) * (0.35 + 0.65 * d) - 0.10 * dy + ring;
        break;
    case CapFinish::Black:
        light = 0.16 + 0.09 * std::cos(2 * theta) * d - 0.06 * dy + ring * 0.6;
        break;
    case CapFinish::Cream:
        // No band here: this finish is nearly even and darkens towards the rim, as the fourth
        // power stays small until d nears 1.
        light = 0.90 - 0.08 * dy - 0.14 * std::pow(d, 4) + ring * 0.3;
        break;
    case CapFinish::Plastic:
        light = 0.62 + 0.12 * std::cos(2 * theta) * d - 0.16 * dy - 0.1 * std::pow(d, 4) + ring * 0.4;
        break;
    }
    // The chamfer round the top: lit at the top, in shade at the bottom.
    constexpr double kChamfer = 0.88;
    // The effect grows from nothing at 0.88 to 0.28 at the rim, added at the top and taken away at
    // the bottom. Aluminium reaches 0.66 + 0.20 + 0.10 + 0.28 = 1.24 at the top rim before the
    // grooves; Pixels::Blend limits what is stored.
    if (d > kChamfer) light += (-dy / std::max(d, 1e-9)) * 0.28 * (d - kChamfer) / (1 - kChamfer);
    return light;
}
} // namespace

// Works in three passes over the strip: shadow and skirt with cairo, the cap through Pixels, then
// the pointer with cairo again. The middle pass has its own block so that Pixels marks the surface
// dirty before the pointers are drawn.
void KnobStrip(Canvas& canvas, const Palette& palette, const KnobShape& shape,
               const std::function<double(int frame)>& angleOfFrame)
{
    const double outer = std::max(shape.cap, shape.skirt);
    for (int f = 0; f < canvas.Frames(); ++f)
    {
        cairo_t* cr = canvas.Frame(f);
        // Soft shadow below.
        const double drop = outer * kShadowDrop;
        // Full strength inside 0.85 of the outer radius, fading out at 1.16. The frame needs that
        // much room, as its clip cuts off the rest.
        cairo_pattern_t* shadow = cairo_pattern_create_radial(shape.cx, shape.cy + drop, outer * 0.85, shape.cx,
                                                              shape.cy + drop, outer * 1.16);
        cairo_pattern_add_color_stop_rgba(shadow, 0, 0, 0, 0, 0.55);
        cairo_pattern_add_color_stop_rgba(shadow, 1, 0, 0, 0, 0);
        cairo_set_source(cr, shadow);
        cairo_arc(cr, shape.cx, shape.cy + drop, outer * 1.16, 0, 2 * kPi);
        cairo_fill(cr);
        cairo_pattern_destroy(shadow);
        if (shape.skirt > shape.cap)
        {
            cairo_pattern_t* skirt = cairo_pattern_create_linear(0, shape.cy - shape.skirt, 0, shape.cy + shape.skirt);
            const Rgb hi = Scale(palette.skirt, 1.35), lo = Scale(palette.skirt, 0.6);
            cairo_pattern_add_color_stop_rgb(skirt, 0, hi.r, hi.g, hi.b);
            cairo_pattern_add_color_stop_rgb(skirt, 1, lo.r, lo.g, lo.b);
            cairo_set_source(cr, skirt);
            cairo_arc(cr, shape.cx, shape.cy, shape.skirt, 0, 2 * kPi);
            cairo_fill(cr);
            cairo_pattern_destroy(skirt);
        }
    }
    {
        // The cap, shaded per pixel (with its edge smoothed over one pixel).
        Pixels px(canvas.Surface());
        const int s = canvas.Scale();
        const int frameRows = static_cast<int>(std::lround(canvas.Height() * s));
        // The cap loops run in image pixels, so the shape is converted from scale-1 units once
        // here.
        const double cx = shape.cx * s, cy = shape.cy * s, r = shape.cap * s;
        for (int f = 0; f < canvas.Frames(); ++f)
            for (int y = static_cast<int>(cy - r - 1); y <= static_cast<int>(cy + r + 1); ++y)
                for (int x = static_cast<int>(cx - r - 1); x <= static_cast<int>(cx + r + 1); ++x)
                {
                    // Samples the middle of the pixel, in radii from the cap centre, as CapLight
                    // expects.
                    const double dx = (x + 0.5 - cx) / r, dy = (y + 0.5 - cy) / r;
                    // Distance inside the edge in pixels, plus a half: a pixel centred on the edge
                    // gets 0.5. With r 20, a centre 19.75 pixels out gets 0.75.
                    const double coverage = std::clamp((1 - std::sqrt(dx * dx + dy * dy)) * r + 0.5, 0.0, 1.0);
                    // Rows outside the frame must be dropped here, because Blend checks only the
                    // whole image and would let a cap spill into the next frame.
                    if (coverage <= 0 || y < 0 || y >= frameRows) continue;
                    // The frame number plays no part in the shading, so the light stands still
                    // while the pointer turns.
                    const Rgb c = Scale(palette.capTint, CapLight(palette.cap, dx, dy));
                    px.Blend(x, f * frameRows + y, c.r, c.g, c.b, coverage);
                }
    }
    for (int f = 0; f < canvas.Frames(); ++f)
    {
        cairo_t* cr = canvas.Frame(f);
        const double angle = angleOfFrame(f);
        double x0, y0, x1, y1;
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // The pointer: a line on the cap, continued as a notch across the skirt.
        const double width = std::max(1.1, shape.cap * 0.1);
        // A cap radius of 15 gives a pointer 1.5 wide, running from 4.2 to 12.9 units from the
        // centre.
        Polar(shape.cx, shape.cy, shape.cap * 0.28, angle, x0, y0);
        Polar(shape.cx, shape.cy, shape.cap * 0.86, angle, x1, y1);
        cairo_set_line_width(cr, width);
        SetColour(cr, palette.pointer);
        cairo_move_to(cr, x0, y0);
        cairo_line_to(cr, x1, y1);
        cairo_stroke(cr);
        if (shape.skirt > shape.cap)
        {
            // The notch starts just clear of the cap and stops half a line width short of the
            // skirt's edge, which its round end then just reaches.
            Polar(shape.cx, shape.cy, shape.cap + width * 0.6, angle, x0, y0);
            Polar(shape.cx, shape.cy, shape.skirt - width * 0.5, angle, x1, y1);
            cairo_move_to(cr, x0, y0);
            cairo_line_to(cr, x1, y1);
            cairo_stroke(cr);
        }
    }
}

// Marks use the angles of Polar, so ticks line up with a pointer drawn at the same angle. Major
// ticks run from r0 to r1 and minor ones to rMinor.
void ArcScale(cairo_t* cr, const Fonts& fonts, Rgb ink, double cx, double cy, double r0, double r1, double rMinor,
              double rText, const std::vector<ScaleMark>& marks, double textSize, double tickWidth, double minorShare)
{
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    SetColour(cr, ink);
    for (const ScaleMark& m : marks)
    {
        double x0, y0, x1, y1;
        Polar(cx, cy, r0, m.angle, x0, y0);
        Polar(cx, cy, m.major ? r1 : rMinor, m.angle, x1, y1);
        cairo_set_line_width(cr, m.major ? tickWidth : tickWidth * minorShare);
        cairo_move_to(cr, x0, y0);
        cairo_line_to(cr, x1, y1);
        // Stroked one by one because the line width can differ between marks.
        cairo_stroke(cr);
        // A label depends only on its text, so a minor mark can have one too. Text restores the
        // context, leaving the ink and line ends as they were for the next tick.
        if (!m.text.empty())
        {
            double tx, ty;
            Polar(cx, cy, rText, m.angle, tx, ty);
            Text(cr, fonts, Face::Bold, textSize, ink, tx, ty, m.text);
        }
    }
    cairo_restore(cr);
}

void Lamp(cairo_t* cr, const Palette& palette, Rgb colour, double cx, double cy, double r, double level)
{
    cairo_save(cr);
    // Limits the level before it is used as an opacity and as a mixing share below.
    level = std::clamp(level, 0.0, 1.0);
    // Glow spilling onto the panel.
    if (level > 0)
    {
        // The glow reaches 2.4 radii, 7.2 units for a lamp of radius 3, so the frame needs that
        // margin. Bezel and lens are painted over its middle.
        cairo_pattern_t* glow = cairo_pattern_create_radial(cx, cy, r * 0.8, cx, cy, r * 2.4);
        cairo_pattern_add_color_stop_rgba(glow, 0, colour.r, colour.g, colour.b, 0.55 * level);
        cairo_pattern_add_color_stop_rgba(glow, 1, colour.r, colour.g, colour.b, 0);
        cairo_set_source(cr, glow);
        cairo_arc(cr, cx, cy, r * 2.4, 0, 2 * kPi);
        cairo_fill(cr);
        cairo_pattern_destroy(glow);
    }
    // Bezel ring.
    cairo_pattern_t* bezel = cairo_pattern_create_linear(0, cy - r * 1.3, 0, cy + r * 1.3);
    cairo_pattern_add_color_stop_rgb(bezel, 0, 0.08, 0.08, 0.08);
    cairo_pattern_add_color_stop_rgb(bezel, 1, 0.55, 0.55, 0.55);
    cairo_set_source(cr, bezel);
    cairo_arc(cr, cx, cy, r * 1.3, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(bezel);
    // Lens: dark tinted glass when off, a hot core when lit.
    const Rgb off = Mix(palette.lampOff, Scale(colour, 0.3), 0.5);
    // The level moves the rim and the core from their unlit colours to their lit ones, so frames
    // in between show a partly lit lamp.
    const Rgb edge = Mix(off, Scale(colour, 0.85), level);
    const Rgb core = Mix(Mix(off, {1, 1, 1}, 0.08), Mix(colour, {1, 1, 1}, 0.75), level);
    cairo_pattern_t* lens = cairo_pattern_create_radial(cx, cy - r * 0.15, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgb(lens, 0, core.r, core.g, core.b);
    cairo_pattern_add_color_stop_rgb(lens, 1, edge.r, edge.g, edge.b);
    cairo_set_source(cr, lens);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(lens);
    // Specular highlight of the dome.
    cairo_pattern_t* highlight = cairo_pattern_create_radial(cx, cy - r * 0.5, 0, cx, cy - r * 0.5, r * 0.55);
    // The highlight's own circle would reach 1.05 radii above the centre, so it is filled through
    // the lens disc to keep it off the bezel.
    cairo_pattern_add_color_stop_rgba(highlight, 0, 1, 1, 1, 0.45);
    cairo_pattern_add_color_stop_rgba(highlight, 1, 1, 1, 1, 0);
    cairo_set_source(cr, highlight);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(highlight);
    cairo_restore(cr);
}

void Button(cairo_t* cr, const Fonts& fonts, const Palette& palette, Rect r, const std::string& legend,
            ButtonState state, double textSize)
{
    cairo_save(cr);
    // A pressed button is lit as well; only Off leaves the lamp dark.
    const bool on = state != ButtonState::Off;
    const double sink = state == ButtonState::Pressed ? 0.6 : 0;
    // Shadow.
    RoundedRect(cr, {r.x + 0.3, r.y + 1.2, r.w - 0.6, r.h - 0.6}, 3);
    cairo_set_source_rgba(cr, 0, 0, 0, state == ButtonState::Pressed ? 0.25 : 0.5);
    cairo_fill(cr);
    // Pressing lowers the cap by 0.6 without resizing it. In a box 20 high its bottom moves from
    // 18.9 to 19.5 and stays inside. The thinner shadow and darker body add to the effect.
    Rect cap{r.x + 0.5, r.y + 0.5 + sink, r.w - 1, r.h - 1.6};
    cairo_pattern_t* body = cairo_pattern_create_linear(0, cap.y, 0, cap.Bottom());
    const double press = state == ButtonState::Pressed ? 0.85 : 1.0;
    const Rgb hi = Scale(palette.button, 1.35 * press), lo = Scale(palette.button, 0.8 * press);
    cairo_pattern_add_color_stop_rgb(body, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(body, 1, lo.r, lo.g, lo.b);
    RoundedRect(cr, cap, 2.5);
    cairo_set_source(cr, body);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(body);
    cairo_set_line_width(cr, 0.8);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.7);
    cairo_stroke(cr);
    // Lamp strip across the top of the cap.
    const double stripH = std::max(2.0, cap.h * 0.14);
    // Placed relative to the cap, so the lamp strip and the legend sink with it.
    Rect strip{cap.x + cap.w * 0.22, cap.y + cap.h * 0.16, cap.w * 0.56, stripH};
    if (on)
    {
        cairo_pattern_t* glow =
            cairo_pattern_create_radial(strip.Cx(), strip.Cy(), 0, strip.Cx(), strip.Cy(), strip.w * 0.7);
        cairo_pattern_add_color_stop_rgba(glow, 0, palette.lampOn.r, palette.lampOn.g, palette.lampOn.b, 0.45);
        cairo_pattern_add_color_stop_rgba(glow, 1, palette.lampOn.r, palette.lampOn.g, palette.lampOn.b, 0);
        cairo_set_source(cr, glow);
        // Painted without a clip, so the light also falls on the panel around the button. A box 40
        // wide has a strip of about 21.8 and a glow radius of about 15.3.
        cairo_paint(cr);
        cairo_pattern_destroy(glow);
    }
    RoundedRect(cr, strip, stripH / 2);
    const Rgb lamp = on ? Mix(palette.lampOn, {1, 1, 1}, 0.35) : palette.lampOff;
    SetColour(cr, lamp);
    cairo_fill(cr);
    // Centred at 62 percent of the cap height to leave the top for the lamp strip.
    Text(cr, fonts, Face::Bold, textSize, on ? palette.legendOn : palette.legendOff, cap.Cx(), cap.y + cap.h * 0.62,
         legend, Align::Centre, textSize * 0.06);
    cairo_restore(cr);
}
