// A bitmap switch bound to a parameter that keeps its press's modifiers; an invisible one still takes clicks.
#pragma once

#include "framework/graphics/IBSwitchControl.h"
#include "library/controls/ControlSupport.h"

class IBSwitchControlKr : public IBSwitchControl, public PressModifiers
{
public:
    IBSwitchControlKr(int x, int y, int paramIdx, const IBitmap& bitmap, bool visible = true)
        : IBSwitchControl(static_cast<float>(x), static_cast<float>(y), bitmap, paramIdx), mVisible(visible)
    {
    }
    void OnMouseDown(float x, float y, const IMouseMod& mod) override
    {
        KeepPressModifiers(mod);
        IBSwitchControl::OnMouseDown(x, y, mod);
    }
    void OnMouseUp(float x, float y, const IMouseMod& mod) override
    {
        ClearPressModifiers();
        IBSwitchControl::OnMouseUp(x, y, mod);
    }
    void Draw(IGraphics& g) override
    {
        if (mVisible) DrawBitmapByValue(g, *this);
    }

private:
    bool mVisible;
};
