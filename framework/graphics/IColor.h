// Colours, text styles, blends and the modifier record of a mouse or key event.
#pragma once

#include <string>

struct IColor
{
    int A = 255, R = 0, G = 0, B = 0;
    constexpr IColor() = default;
    constexpr IColor(int a, int r, int g, int b) : A(a), R(r), G(g), B(b) {}
    constexpr bool operator==(const IColor&) const = default;
};

constexpr IColor COLOR_BLACK(255, 0, 0, 0);
constexpr IColor COLOR_WHITE(255, 255, 255, 255);
constexpr IColor COLOR_TRANSPARENT(0, 0, 0, 0);

enum class EAlign
{
    Near,
    Center,
    Far
};

enum class EVAlign
{
    Top,
    Middle,
    Bottom
};

struct IText
{
    float size = 14.f; // editor units
    IColor fgColor = COLOR_BLACK;
    std::string font; // an identifier given to IGraphics::LoadFont; empty: the first font loaded
    EAlign align = EAlign::Center;
    EVAlign valign = EVAlign::Middle;
    IColor textEntryBGColor = COLOR_WHITE;
    IColor textEntryFGColor = COLOR_BLACK;

    IText() = default;
    IText(float textSize, const IColor& color, const char* fontID = "", EAlign a = EAlign::Center,
          EVAlign va = EVAlign::Middle)
        : size(textSize), fgColor(color), font(fontID), align(a), valign(va)
    {
    }
};

// Opacity of a drawn bitmap or shape, 0..1.
struct IBlend
{
    float weight = 1.f;
};

// Buttons and keys held during an event; a touch identifier and radius for touch input.
struct IMouseMod
{
    bool L = false, R = false, S = false, C = false, A = false;
    int touchID = 0;
    float touchRadius = 0.f;

    constexpr IMouseMod() = default;
    constexpr IMouseMod(bool l, bool r = false, bool s = false, bool c = false, bool a = false)
        : L(l), R(r), S(s), C(c), A(a)
    {
    }
    constexpr bool operator==(const IMouseMod&) const = default;
};
