// The analysis displays' common style.
#include "strip/editor/DisplayStyle.h"

// Grid labels sit in 12-unit strips along the plot edges.
constexpr float kLabelSize = 10.f;

IVStyle MakeDisplayStyle()
{
    IVStyle style;
    // The display bitmap is a dark recess: grid and labels are light on it, the highlight brighter still.
    style.colors = {IColor(255, 200, 200, 200), IColor(56, 220, 232, 226),  IColor(255, 240, 240, 240),
                    IColor(0, 0, 0, 0),         IColor(255, 250, 250, 240), IColor(60, 0, 0, 0),
                    IColor(255, 0, 0, 0),       IColor(255, 0, 255, 0),     IColor(255, 0, 0, 255)};
    style.labelText = IText(kLabelSize, IColor(255, 168, 178, 172), "Roboto-Regular");
    style.frameThickness = 1.f;
    return style;
}
