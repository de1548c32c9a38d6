// The drawing kit every editor is built from: panel, engraved lines and titles, legends, knobs, lamps, buttons,
// displays and scales. Coordinates are scale-1 units; angles are degrees clockwise from straight up.
#pragma once

#include "art/gen/Canvas.h"
#include "art/gen/Fonts.h"
#include "art/gen/Palette.h"

#include <functional>
#include <string>
#include <vector>

struct Rect
{
    double x = 0, y = 0, w = 0, h = 0;
    double Right() const { return x + w; }
    double Bottom() const { return y + h; }
    double Cx() const { return x + w / 2; }
    double Cy() const { return y + h / 2; }
    Rect Inset(double d) const { return {x + d, y + d, w - 2 * d, h - 2 * d}; }
};

enum class Align
{
    Left,
    Centre,
    Right,
};

// A knob's pointer angle for a normalised position: 270 degrees of travel, from -135 (7:30) to +135 (4:30).
double KnobAngle(double normalized);
// The point at `radius` and `angle` around (cx, cy).
void Polar(double cx, double cy, double radius, double angle, double& x, double& y);

void SetColour(cairo_t* cr, Rgb c, double alpha = 1.0);
void RoundedRect(cairo_t* cr, Rect r, double radius);

// Text whose capitals are centred on y. `tracking` adds space between letters, in units.
void Text(cairo_t* cr, const Fonts& fonts, Face face, double size, Rgb colour, double x, double y,
          const std::string& text, Align align = Align::Centre, double tracking = 0, double alpha = 1.0);
double TextWidth(cairo_t* cr, const Fonts& fonts, Face face, double size, const std::string& text, double tracking = 0);
// Text turned a quarter clockwise counter (reads upwards), centred on (x, y).
void TextUp(cairo_t* cr, const Fonts& fonts, Face face, double size, Rgb colour, double x, double y,
            const std::string& text, double tracking = 0);

// Panel material over `area` of every frame: the colour, lit from above, with a fine grain.
void Panel(Canvas& canvas, Rect area, const Palette& palette, unsigned seed, double radius = 0);
// Adds the grain alone to the pixels of `area` that are already painted.
void Grain(Canvas& canvas, Rect area, double strength, unsigned seed, bool brushed = false);

// A line cut into the panel: its upper edge in shadow, its lower edge catching the light.
void EngravedLine(cairo_t* cr, const Palette& palette, double x1, double y1, double x2, double y2);
void EngravedBox(cairo_t* cr, const Palette& palette, Rect r, double radius);
// A section title: spaced capitals with an engraved line running out to either side between x1 and x2.
void SectionTitle(cairo_t* cr, const Fonts& fonts, const Palette& palette, double x1, double x2, double y,
                  const std::string& title);
// A product's header across the top of its panel: shaded by `shade` (0: the panel as it is) over `height`, an
// engraved line at `lineY`, the product's name in the ink and what the product is in the dim ink (none when empty).
struct HeaderText
{
    std::string text;
    Face face;
    double size, x, y, tracking;
    Align align = Align::Left;
};
void HeaderBand(cairo_t* cr, const Fonts& fonts, const Palette& palette, double width, double height, double shade,
                double lineY, const HeaderText& name, const HeaderText& kind);
// The plug-in menu key's three bars, `length` long and `spacing` apart from (x, y).
void MenuBars(cairo_t* cr, Rgb colour, double x, double y, double length, double lineWidth, double spacing = 3);
// The update indicator's arrow into a tray, in a frame of 12 x 24.
void UpdateArrow(cairo_t* cr, Rgb colour, double alpha);
// The resize corner's three ridges in a frame of size x size: each a shaded cut with a lit edge, the first `first`
// from the corner and the others `step` further.
void ResizeRidges(cairo_t* cr, double size, double first, double step, Rgb shade, double shadeAlpha, Rgb lit,
                  double litAlpha);

// A legend printed on the panel.
void Legend(cairo_t* cr, const Fonts& fonts, const Palette& palette, double x, double y, const std::string& text,
            Align align = Align::Centre, double size = 9);

// A window sunk into the panel (for displays, value fields and selectors), with its glass.
void Recess(cairo_t* cr, Rect r, double radius, Rgb glass);
// A selector window showing `text`, with a small arrow telling that it opens a menu.
void SelectorWindow(cairo_t* cr, const Fonts& fonts, const Palette& palette, Rect r, const std::string& text,
                    double size, bool arrow = true);
void Screw(cairo_t* cr, const Palette& palette, double cx, double cy, double radius);

// A multi-frame knob: frame i shows the pointer at angleOfFrame(i). The cap and its light do not turn.
struct KnobShape
{
    double cx, cy;
    double cap;   // radius of the cap
    double skirt; // radius of the skirt below it (0: none)
};
void KnobStrip(Canvas& canvas, const Palette& palette, const KnobShape& shape,
               const std::function<double(int frame)>& angleOfFrame);

// Scale marks round a knob or along an arc: ticks from r0 to r1 (major) or r0 to rMinor, numbers at rText.
struct ScaleMark
{
    double angle;
    std::string text; // empty: tick only
    bool major = true;
};
// Minor ticks are `minorShare` of the major ones' width.
void ArcScale(cairo_t* cr, const Fonts& fonts, Rgb ink, double cx, double cy, double r0, double r1, double rMinor,
              double rText, const std::vector<ScaleMark>& marks, double textSize, double tickWidth = 1.0,
              double minorShare = 0.7);

// A round lamp, lens radius r, at brightness `level` 0 (dark) .. 1 (fully lit), with its glow.
void Lamp(cairo_t* cr, const Palette& palette, Rgb colour, double cx, double cy, double r, double level);

enum class ButtonState
{
    Off,
    On,
    Pressed,
};
// A push button with its legend and a lamp strip that lights when on.
void Button(cairo_t* cr, const Fonts& fonts, const Palette& palette, Rect r, const std::string& legend,
            ButtonState state, double textSize = 8.5);
