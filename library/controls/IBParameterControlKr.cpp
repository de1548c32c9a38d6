// Value-field gestures: those of the knob, vertical or horizontal, with three-decimal wheel rounding.
#include "library/controls/IBParameterControlKr.h"

#include "framework/graphics/IGraphics.h"

// Shows a parameter's value as text over a bitmap and leaves dragging and the wheel to
// KnobGestureControl; a direction other than kVertical is taken as kHorizontal.
IBParameterControlKr::IBParameterControlKr(int x, int y, int paramIdx, const IBitmap& bitmap, const IText& text,
                                           int direction, double gearing, bool promptDisabled, bool appendUnit)
    : KnobGestureControl(static_cast<float>(x), static_cast<float>(y), bitmap, paramIdx,
                         direction == kVertical ? kVertical : kHorizontal, gearing, text, promptDisabled,
                         knob::WheelRounding::ThreeDecimals),
      mAppendUnit(appendUnit)
{
}

void IBParameterControlKr::OnMouseDblClick(float, float, const IMouseMod&)
{
    // The prompt covers the whole field, the same rectangle the text is drawn in.
    PromptAt(mRECT);
}

void IBParameterControlKr::Draw(IGraphics& g)
{
    DrawBitmapByValue(g, *this);
    // The bitmap is already the background, so the text gets a transparent one.
    if (const IParam* param = GetParam()) DrawValueText(g, *this, *param, mAppendUnit, mRECT, false, COLOR_TRANSPARENT);
}
