// The look the analysis displays share: a set of colours, the label text and the frame.
#pragma once

#include "framework/graphics/IColor.h"

#include <array>

enum EVColor
{
    kBG = 0, // background
    kFG,     // grid lines
    kPR,     // pressed
    kFR,     // frame
    kHL,     // highlighted labels and readouts
    kSH,     // shadow
    kX1,
    kX2,
    kX3,
    kNumVColors
};

struct IVStyle
{
    std::array<IColor, kNumVColors> colors{};
    IText labelText;
    bool showLabel = false;
    bool drawFrame = false;
    float frameThickness = 1.f;

    const IColor& Color(EVColor c) const { return colors[static_cast<size_t>(c)]; }
};

// The style the editor gives its three displays: dark labels on the pale base of the display bitmap.
IVStyle MakeDisplayStyle();
