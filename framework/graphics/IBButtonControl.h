// A bitmap button drawn by its value: frame 1 at rest, the last frame while its value is 1.
#pragma once

#include "framework/graphics/IBitmapBase.h"
#include "framework/graphics/IControl.h"

class IBButtonControl : public IControl, public IBitmapBase
{
public:
    IBButtonControl(float x, float y, const IBitmap& bitmap, IActionFunction action = nullptr)
        : IControl(FrameRect(x, y, bitmap), kNoParameter, std::move(action)), IBitmapBase(bitmap)
    {
        mDblAsSingleClick = true;
    }
    void Draw(IGraphics& g) override { DrawBitmapByValue(g, *this); }
};
