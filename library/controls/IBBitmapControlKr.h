// A plain bitmap drawn by its value (backgrounds, captions, lamps); it takes the mouse for its tooltip and nothing
// else.
#pragma once

#include "framework/graphics/IBitmapBase.h"
#include "framework/graphics/IControl.h"

class IBBitmapControlKr : public IControl, public IBitmapBase
{
public:
    IBBitmapControlKr(int x, int y, const IBitmap& bitmap)
        : IControl(FrameRect(static_cast<float>(x), static_cast<float>(y), bitmap)), IBitmapBase(bitmap)
    {
    }
    void OnMouseDown(float, float, const IMouseMod&) override {}
    void OnMouseUp(float, float, const IMouseMod&) override {}
    void OnMouseDrag(float, float, float, float, const IMouseMod&) override {}
    void OnMouseDblClick(float, float, const IMouseMod&) override {}
    void OnMouseWheel(float, float, const IMouseMod&, float) override {}
    void Draw(IGraphics& g) override { DrawBitmapByValue(g, *this); }
};
