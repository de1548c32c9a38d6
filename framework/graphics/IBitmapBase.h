// What bitmap controls share: their bitmap, the rectangle of one frame, and drawing the frame of a value.
#pragma once

#include "framework/graphics/IBitmap.h"
#include "framework/graphics/IRECT.h"

#include <algorithm>

class IControl;
class IGraphics;

class IBitmapBase
{
public:
    explicit IBitmapBase(const IBitmap& bitmap) : mBitmap(bitmap) {}
    virtual ~IBitmapBase() = default;

    // The rectangle of one frame with its top-left corner at (x, y).
    static IRECT FrameRect(float x, float y, const IBitmap& bitmap)
    {
        return IRECT::MakeXYWH(x, y, static_cast<float>(bitmap.FrameWidth()), static_cast<float>(bitmap.FrameHeight()));
    }
    // Frame number (from 1) for a normalised value: 1 + int(value x (N - 1) + 0.5), kept within 1..N.
    static int FrameForValue(double value, int nFrames)
    {
        if (nFrames <= 1) return 1;
        return std::clamp(1 + static_cast<int>(value * (nFrames - 1) + 0.5), 1, nFrames);
    }
    // The frame of the control's value, at the frame's size centred on the control's rectangle.
    void DrawBitmapByValue(IGraphics& g, const IControl& control) const;
    void DrawFrameCentred(IGraphics& g, const IControl& control, int frame) const;

protected:
    IBitmap mBitmap;
};
