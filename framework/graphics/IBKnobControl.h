// A knob drawn from a bitmap with one frame per position, turned by dragging.
#pragma once

#include "framework/graphics/IBitmapBase.h"
#include "framework/graphics/IKnobControlBase.h"

class IBKnobControl : public IKnobControlBase, public IBitmapBase
{
public:
    IBKnobControl(float x, float y, const IBitmap& bitmap, int paramIdx, int direction = kVertical,
                  double gearing = 4.0)
        : IKnobControlBase(FrameRect(x, y, bitmap), paramIdx, direction, gearing), IBitmapBase(bitmap)
    {
    }
    void Draw(IGraphics& g) override { DrawBitmapByValue(g, *this); }
};
