// Knob gestures: default on the format's modifier, geared and fine drags, wheel, value prompt and value box.
#include "library/controls/IBKnobMultiControlKr.h"

#include "framework/graphics/GestureRules.h"
#include "framework/graphics/IGraphics.h"
#include "framework/plugin/IEditorDelegate.h"
#include "library/controls/KnobGestures.h"

namespace
{
// The fine modifier multiplies the gearing by this.
constexpr double kFineGearing = 10.0;
} // namespace

IBKnobMultiControlKr::IBKnobMultiControlKr(int x, int y, int paramIdx, const IBitmap& bitmap, const IText& text,
                                           const IColor& valueBoxColor, int textLength, int direction, double gearing,
                                           bool promptDisabled, bool showValueOnHover, bool appendUnit,
                                           int valueBoxPosition, bool alwaysShowValue, bool fillValueBox,
                                           float rightEdgeOffset, float bottomOffset)
    : IBKnobControl(static_cast<float>(x), static_cast<float>(y), bitmap, paramIdx, direction, gearing),
      mValueBoxColor(valueBoxColor), mShowValueOnHover(showValueOnHover), mAppendUnit(appendUnit),
      mAlwaysShowValue(alwaysShowValue), mFillValueBox(fillValueBox), mValueBoxPosition(valueBoxPosition),
      mRightEdgeOffset(rightEdgeOffset), mBottomOffset(bottomOffset)
{
    mText = text;
    mTextEntryLength = textLength;
    mPromptDisabled = promptDisabled;
}

void IBKnobMultiControlKr::UpdateValueBox()
{
    if (!GetUI()) return;
    mValueBox = ValueBox(*GetUI(), mText, mTextEntryLength, mRECT, mValueBoxPosition);
    if (mValueBoxPosition == 2) mValueBox = mValueBox.GetTranslated(0.f, mBottomOffset);
}

IRECT IBKnobMultiControlKr::GetDrawBounds() const
{
    return mRECT.Union(mValueBox.GetPadded(1.f));
}

IRECT IBKnobMultiControlKr::PromptBox() const
{
    IRECT box = mValueBox;
    if (mText.align == EAlign::Far) box.R += mRightEdgeOffset;
    return box;
}

void IBKnobMultiControlKr::OnMouseDown(float, float, const IMouseMod& mod)
{
    KeepPressModifiers(mod);
    mMouseDown = true;
    mDragValue = GetValue();
    if (mHideCursorOnDrag && GetUI()) GetUI()->HideMouseCursor(true, true);
    if (GetDelegate() && gesture::SetsDefault(GetDelegate()->GetAPI(), mod)) SetValueToDefault(0);
}

void IBKnobMultiControlKr::OnMouseUp(float, float, const IMouseMod&)
{
    mMouseDown = false;
    ClearPressModifiers();
    if (mHideCursorOnDrag && GetUI()) GetUI()->HideMouseCursor(false);
}

void IBKnobMultiControlKr::OnMouseDrag(float, float, float dX, float dY, const IMouseMod& mod)
{
    KeepPressModifiers(mod);
    const EAPI api = GetDelegate() ? GetDelegate()->GetAPI() : EAPI::kVST3;
    if (gesture::SetsDefault(api, mod)) return;
    const double g = mGearing * (gesture::IsFine(api, mod) ? kFineGearing : 1.0);
    mDragValue = knob::Drag(mDragValue, mTargetRECT, mDirection, dX, dY, g);
    SetValue(knob::SnapTowardZero(mDragValue, GetParam()));
    SetDirty(true);
}

void IBKnobMultiControlKr::OnMouseDblClick(float, float, const IMouseMod& mod)
{
    KeepPressModifiers(mod);
    if (mPromptDisabled || !GetUI()) return;
    mSavedMouseOver = GetUI()->GetMouseOver();
    PromptUserInput(PromptBox(), 0);
}

void IBKnobMultiControlKr::SetValueFromUserInput(double value, int valIdx)
{
    IGraphics* g = GetUI();
    const int previous = g ? g->GetMouseOver() : -1;
    if (g) g->SetMouseOver(mSavedMouseOver);
    IBKnobControl::SetValueFromUserInput(value, valIdx);
    if (g) g->SetMouseOver(previous);
}

void IBKnobMultiControlKr::OnMouseWheel(float, float, const IMouseMod& mod, float d)
{
    KeepPressModifiers(mod);
    const EAPI api = GetDelegate() ? GetDelegate()->GetAPI() : EAPI::kVST3;
    SetValue(knob::Wheel(GetValue(), d, gesture::WheelStep(api, mod), GetParam(), knob::WheelRounding::StepGrid));
    SetDirty(true);
    ClearPressModifiers();
}

void IBKnobMultiControlKr::OnMouseOver(float x, float y, const IMouseMod& mod)
{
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
    if (mFillValueBox) g.FillRect(mValueBoxColor, box);
    if (mText.align == EAlign::Far) box.R += mRightEdgeOffset;
    DrawValueText(g, *this, *param, mAppendUnit, box, false, mValueBoxColor);
}
