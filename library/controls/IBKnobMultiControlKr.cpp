// The knob's value box: placed beside the knob, shown on hover or always, and the prompt opened over it.
#include "library/controls/IBKnobMultiControlKr.h"

#include "framework/graphics/IGraphics.h"

// Draws a knob with a value box whose place is worked out on attaching and on rescaling, not while
// drawing. Draw and PromptBox both start from that stored box and widen it in the same way, so the
// typed value appears where the shown one was. Hovering merely sets a flag and asks for a redraw;
// Draw decides whether the text is visible.
IBKnobMultiControlKr::IBKnobMultiControlKr(int x, int y, int paramIdx, const IBitmap& bitmap, const IText& text,
                                           const IColor& valueBoxColor, int textLength, int direction, double gearing,
                                           bool promptDisabled, bool showValueOnHover, bool appendUnit,
                                           int valueBoxPosition, bool alwaysShowValue, bool fillValueBox,
                                           float rightEdgeOffset, float bottomOffset)
    : KnobGestureControl(static_cast<float>(x), static_cast<float>(y), bitmap, paramIdx, direction, gearing, text,
                         promptDisabled, knob::WheelRounding::StepGrid),
      mValueBoxColor(valueBoxColor), mShowValueOnHover(showValueOnHover), mAppendUnit(appendUnit),
      mAlwaysShowValue(alwaysShowValue), mFillValueBox(fillValueBox), mValueBoxPosition(valueBoxPosition),
      mRightEdgeOffset(rightEdgeOffset), mBottomOffset(bottomOffset)
{
    // ValueBox takes this length, so it must be set before the control is attached.
    mTextEntryLength = textLength;
}

void IBKnobMultiControlKr::UpdateValueBox()
{
    // The box cannot be computed without a graphics context, so it stays unchanged until there is
    // one.
    if (!GetUI()) return;
    mValueBox = ValueBox(*GetUI(), mText, mTextEntryLength, mRECT, mValueBoxPosition);
    if (mValueBoxPosition == 2) mValueBox = mValueBox.GetTranslated(0.f, mBottomOffset);
}

IRECT IBKnobMultiControlKr::GetDrawBounds() const
{
    // The box can lie outside the knob's own rectangle, so the drawing area has to include it.
    return mRECT.Union(mValueBox.GetPadded(1.f));
}

IRECT IBKnobMultiControlKr::PromptBox() const
{
    IRECT box = mValueBox;
    if (mText.align == EAlign::Far) box.R += mRightEdgeOffset;
    return box;
}

void IBKnobMultiControlKr::OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod)
{
    KeepPressModifiers(mod);
    KnobGestureControl::OnMouseDrag(x, y, dX, dY, mod);
}

void IBKnobMultiControlKr::OnMouseDblClick(float, float, const IMouseMod& mod)
{
    KeepPressModifiers(mod);
    PromptAt(PromptBox());
}

void IBKnobMultiControlKr::OnMouseOver(float x, float y, const IMouseMod& mod)
{
    // The call names IBKnobControl, so an override in KnobGestureControl would be passed over.
    IBKnobControl::OnMouseOver(x, y, mod);
    if (mHover) return;
    mHover = true;
    SetDirty(false);
}

void IBKnobMultiControlKr::OnMouseOut()
{
    IBKnobControl::OnMouseOut();
    mHover = false;
    SetDirty(false);
}

void IBKnobMultiControlKr::Draw(IGraphics& g)
{
    DrawBitmapByValue(g, *this);
    const IParam* param = GetParam();
    if (!param || !((mHover && mShowValueOnHover) || mAlwaysShowValue)) return;
    IRECT box = mValueBox;
    // The fill comes before the edge is moved: with R at 100 and an offset of 4, the fill ends at
    // 100 and the text area at 104.
    if (mFillValueBox) g.FillRect(mValueBoxColor, box);
    if (mText.align == EAlign::Far) box.R += mRightEdgeOffset;
    DrawValueText(g, *this, *param, mAppendUnit, box, false, mValueBoxColor);
}
