// Momentary buttons: a bitmap one and an invisible area. Each holds its parameter at 1 while pressed and returns it
// to 0 on release, so a click makes two edits and the plug-in acts on the 1.
#pragma once

#include "framework/graphics/IBSwitchControl.h"
#include "library/controls/ControlSupport.h"

class IBPushControlKr : public IBSwitchControl, public PressModifiers
{
public:
    // The bitmap's first frame shows at rest, its last while held.
    IBPushControlKr(int x, int y, int paramIdx, const IBitmap& bitmap)
        : IBSwitchControl(static_cast<float>(x), static_cast<float>(y), bitmap, paramIdx)
    {
    }

    void OnMouseDown(float, float, const IMouseMod& mod) override
    {
        KeepPressModifiers(mod);
        SetValue(1.0);
        SetDirty(true);
    }
    void OnMouseUp(float, float, const IMouseMod&) override
    {
        ClearPressModifiers();
        SetValue(0.0);
        SetDirty(true);
    }
};

class IBPushControlHiddenKr : public IControl, public PressModifiers
{
public:
    IBPushControlHiddenKr(const IRECT& bounds, int paramIdx) : IControl(bounds, paramIdx) {}

    void OnMouseDown(float, float, const IMouseMod& mod) override
    {
        KeepPressModifiers(mod);
        SetValue(1.0);
        SetDirty(true);
    }
    void OnMouseUp(float, float, const IMouseMod&) override
    {
        ClearPressModifiers();
        SetValue(0.0);
        SetDirty(true);
    }
    void Draw(IGraphics&) override {}
};
