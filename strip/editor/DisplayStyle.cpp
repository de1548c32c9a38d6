// The analysis displays' common style.
#include "strip/editor/DisplayStyle.h"

// Grid labels sit in 12-unit strips along the plot edges: a 13-unit face would not fit them.
constexpr float kLabelSize = 10.f;

IVStyle MakeDisplayStyle()
{
    IVStyle style;
    // Dark grid and labels on the pale screen of the display bitmap; highlighted labels and the readouts go black,
    // since a near-white highlight would vanish on that screen.
    style.colors = {IColor(255, 200, 200, 200), IColor(60, 0, 0, 0),    IColor(255, 240, 240, 240),
                    IColor(0, 0, 0, 0),         IColor(255, 0, 0, 0),   IColor(60, 0, 0, 0),
                    IColor(255, 0, 0, 0),       IColor(255, 0, 255, 0), IColor(255, 0, 0, 255)};
    style.labelText = IText(kLabelSize, IColor(255, 70, 70, 70), "Roboto-Regular");
    style.frameThickness = 1.f;
    return style;
}
