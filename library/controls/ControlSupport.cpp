// Editor commands and value texts of the library's controls.
#include "library/controls/ControlSupport.h"

#include "framework/graphics/IControl.h"
#include "framework/graphics/IGraphics.h"
#include "framework/plugin/IEditorDelegate.h"

// Sends commands through the same delegate call that reports parameter changes, and formats,
// places and draws parameter values for the controls. Without a delegate a command is dropped
// silently.
void SendActionTag(const IControl& control, int tag)
{
    if (IEditorDelegate* delegate = control.GetDelegate()) delegate->OnParamChange(tag, kUI, -1);
}

std::string ValueText(const IParam& param, bool appendUnit)
{
    std::string text;
    param.GetDisplay(text);
    if (appendUnit && *param.GetLabel()) text += std::string(" ") + param.GetLabel();
    return text;
}

IRECT ValueBox(IGraphics& g, const IText& style, int nChars, const IRECT& base, int position)
{
    // A negative count is clamped to 0, as its conversion to size_t would ask for an enormous
    // string.
    const std::string zeros(static_cast<std::size_t>(nChars > 0 ? nChars : 0), '0');
    const IRECT measured = g.MeasureText(style, zeros.c_str(), base);
    const float w = measured.W(), h = measured.H();
    const float left = base.MW() - 0.5f * w;
    // Top is the starting value, so a position other than 1 or 2 also ends up there.
    float top = base.T;
    if (position == 1)
        top = base.MH() - 0.5f * h;
    else if (position == 2)
        top = base.B - h;
    return IRECT::MakeXYWH(left, top, w, h);
}

void DrawValueText(IGraphics& g, const IControl& control, const IParam& param, bool appendUnit, const IRECT& box,
                   bool fill, const IColor& fillColor)
{
    if (fill) g.FillRect(fillColor, box);
    // The style is a local copy, so halving its alpha does not accumulate in the control over
    // repeated draws.
    IText style = control.GetText();
    if (control.IsDisabled()) style.fgColor.A /= 2;
    g.DrawText(style, ValueText(param, appendUnit).c_str(), box);
}
