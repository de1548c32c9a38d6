// A bitmap switch: each press steps its value by one frame and wraps past the last back to the first.
#pragma once

#include "framework/graphics/IBitmapBase.h"
#include "framework/graphics/IControl.h"

class IBSwitchControl : public IControl, public IBitmapBase
{
public:
    IBSwitchControl(float x, float y, const IBitmap& bitmap, int paramIdx = kNoParameter)
        : IControl(FrameRect(x, y, bitmap), paramIdx), IBitmapBase(bitmap)
    {
        mDblAsSingleClick = true;
    }
    void Draw(IGraphics& g) override { DrawBitmapByValue(g, *this); }
    // Adds 1/(N - 1) (1 for fewer than two frames); above 1.001 the value becomes 0.
    void OnMouseDown(float x, float y, const IMouseMod& mod) override;
    void OnMouseUp(float, float, const IMouseMod&) override { SetDirty(false); }
};
