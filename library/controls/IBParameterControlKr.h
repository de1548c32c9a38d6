// A value field: a background bitmap with its parameter's value text over it, dragged like a knob.
#pragma once

#include "library/controls/KnobGestureControl.h"

class IBParameterControlKr : public KnobGestureControl
{
public:
    IBParameterControlKr(int x, int y, int paramIdx, const IBitmap& bitmap, const IText& text, int direction,
                         double gearing, bool promptDisabled, bool appendUnit);

    void OnMouseDblClick(float x, float y, const IMouseMod& mod) override;
    void Draw(IGraphics& g) override;

private:
    bool mAppendUnit;
};
