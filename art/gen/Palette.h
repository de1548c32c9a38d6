// Colours of one theme: every bitmap of a plug-in is drawn from one of these.
#pragma once

#include <algorithm>

struct Rgb
{
    double r = 0, g = 0, b = 0;
};

constexpr Rgb Hex(unsigned v)
{
    return {((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0};
}

inline Rgb Mix(Rgb a, Rgb b, double t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Multiplies brightness; factors above 1 lighten, kept inside 0..1.
inline Rgb Scale(Rgb c, double k)
{
    return {std::clamp(c.r * k, 0.0, 1.0), std::clamp(c.g * k, 0.0, 1.0), std::clamp(c.b * k, 0.0, 1.0)};
}

inline double Luma(Rgb c)
{
    return 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b;
}

// Knob cap finishes.
enum class CapFinish
{
    Aluminium, // turned bare metal
    Black,     // black plastic with a turned metal top
    Brass,     // turned brass
    Cream,     // ivory plastic
    Plastic,   // coloured plastic, the tint is its colour
};

struct Palette
{
    // Panel material: base colour, grain strength (0..1 of one 8-bit step scale), sheen from the top light.
    Rgb panel;
    double grain = 3.0;
    double sheen = 0.08;
    // Legends printed on the panel, and their dimmer second rank.
    Rgb ink;
    Rgb inkDim;
    // Engraved lines: the cut's shaded and lit edges.
    Rgb cutDark;
    Rgb cutLight;
    // Knob: cap finish and tint, skirt, pointer.
    CapFinish cap = CapFinish::Aluminium;
    Rgb capTint;
    Rgb skirt;
    Rgb pointer;
    // Lamps.
    Rgb lampOn;
    Rgb lampOff;
    // Buttons: cap colour and legend colours off and on.
    Rgb button;
    Rgb legendOff;
    Rgb legendOn;
    // Recessed displays: glass and text.
    Rgb screen;
    Rgb screenText;
    // Meter faces: card, ink, red zone, bezel.
    Rgb face;
    Rgb faceInk;
    Rgb faceRed;
    Rgb bezel;
    double faceGlow = 0.0; // 0 front-lit card, up to 1 back-lit from below
};
