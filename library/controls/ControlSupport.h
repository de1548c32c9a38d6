// What the library's controls share: sending an editor command, keeping a press's modifiers, value texts and boxes.
#pragma once

#include "framework/graphics/IColor.h"
#include "framework/graphics/IRECT.h"

#include <string>

class IControl;
class IGraphics;
class IParam;

// Calls the plug-in's parameter-change handler with the tag as index, the editor as source, no sample offset.
void SendActionTag(const IControl& control, int tag);

// The modifier record of the current press, kept from the press until the release, so that a handler running
// inside the press can ask which keys were held.
class PressModifiers
{
public:
    const IMouseMod& GetPressModifiers() const { return mPressMod; }

protected:
    void KeepPressModifiers(const IMouseMod& mod) { mPressMod = mod; }
    void ClearPressModifiers() { mPressMod = IMouseMod(); }

private:
    IMouseMod mPressMod;
};

// The parameter's display text, then a blank and its unit when asked for and present.
std::string ValueText(const IParam& param, bool appendUnit);
// As wide and as high as N zeros in the style, centred horizontally on `base`; vertically 0 top, 1 centre, 2 bottom.
IRECT ValueBox(IGraphics& g, const IText& style, int nChars, const IRECT& base, int position);
// Draws the value text in the box, filled first when asked; half the text alpha while disabled.
void DrawValueText(IGraphics& g, const IControl& control, const IParam& param, bool appendUnit, const IRECT& box,
                   bool fill, const IColor& fillColor);
