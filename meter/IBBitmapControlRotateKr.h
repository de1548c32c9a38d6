// The needle: a bitmap as large as its meter area turned about its centre, the needle's pivot, by its value.
#pragma once

#include "library/controls/IBBitmapControlKr.h"

class IBBitmapControlRotateKr : public IBBitmapControlKr
{
public:
    // The blade reaches this far from the pivot, with its shadow; it sweeps inside that radius (editor units).
    static constexpr float kReach = 222.f;

    IBBitmapControlRotateKr(int x, int y, const IBitmap& bitmap, double minAngle, double maxAngle);

    void Draw(IGraphics& g) override;
    // Turns the needle; only the strip it sweeps between the two angles is repainted. UI thread.
    void SetNeedle(double value);

    double Angle(double value) const;
    // The area the blade covers at any angle between these two (degrees, clockwise from upright).
    IRECT SweptArea(double fromAngle, double toAngle) const;

private:
    float PivotX() const { return mRECT.MW(); }
    float PivotY() const { return mRECT.MH(); }

    double mMinAngle, mMaxAngle;
};
