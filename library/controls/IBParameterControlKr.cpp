// Value-field gestures: those of the knob, vertical or horizontal, with three-decimal wheel rounding.
#include "library/controls/IBParameterControlKr.h"

#include "framework/graphics/GestureRules.h"
#include "framework/graphics/IGraphics.h"
#include "framework/plugin/IEditorDelegate.h"
#include "library/controls/KnobGestures.h"

namespace
{
constexpr double kFineGearing = 10.0;
}

IBParameterControlKr::IBParameterControlKr(int x, int y, int paramIdx, const IBitmap& bitmap, const IText& text,
                                           int direction, double gearing, bool promptDisabled, bool appendUnit)
    : IKnobControlBase(FrameRect(static_cast<float>(x), static_cast<float>(y), bitmap), paramIdx,
                       direction == kVertical ? kVertical : kHorizontal, gearing),
      IBitmapBase(bitmap), mAppendUnit(appendUnit)
{
    mText = text;
    mPromptDisabled = promptDisabled;
}

void IBParameterControlKr::OnMouseDown(float, float, const IMouseMod& mod)
{
    KeepPressModifiers(mod);
    mMouseDown = true;
    mDragValue = GetValue();
    if (mHideCursorOnDrag && GetUI()) GetUI()->HideMouseCursor(true, true);
    if (GetDelegate() && gesture::SetsDefault(GetDelegate()->GetAPI(), mod)) SetValueToDefault(0);
}

void IBParameterControlKr::OnMouseUp(float, float, const IMouseMod&)
{
    mMouseDown = false;
    ClearPressModifiers();
    if (mHideCursorOnDrag && GetUI()) GetUI()->HideMouseCursor(false);
}

void IBParameterControlKr::OnMouseDrag(float, float, float dX, float dY, const IMouseMod& mod)
{
    const EAPI api = GetDelegate() ? GetDelegate()->GetAPI() : EAPI::kVST3;
    if (gesture::SetsDefault(api, mod)) return;
    const double g = mGearing * (gesture::IsFine(api, mod) ? kFineGearing : 1.0);
    mDragValue = knob::Drag(mDragValue, mTargetRECT, mDirection, dX, dY, g);
    SetValue(knob::SnapTowardZero(mDragValue, GetParam()));
    SetDirty(true);
}

void IBParameterControlKr::OnMouseDblClick(float, float, const IMouseMod&)
{
    if (mPromptDisabled || !GetUI()) return;
    mSavedMouseOver = GetUI()->GetMouseOver();
    PromptUserInput(mRECT, 0);
}

void IBParameterControlKr::SetValueFromUserInput(double value, int valIdx)
{
    IGraphics* g = GetUI();
    const int previous = g ? g->GetMouseOver() : -1;
    if (g) g->SetMouseOver(mSavedMouseOver);
    IKnobControlBase::SetValueFromUserInput(value, valIdx);
    if (g) g->SetMouseOver(previous);
}

void IBParameterControlKr::OnMouseWheel(float, float, const IMouseMod& mod, float d)
{
    KeepPressModifiers(mod);
    const EAPI api = GetDelegate() ? GetDelegate()->GetAPI() : EAPI::kVST3;
    SetValue(knob::Wheel(GetValue(), d, gesture::WheelStep(api, mod), GetParam(), knob::WheelRounding::ThreeDecimals));
    SetDirty(true);
    ClearPressModifiers();
}

void IBParameterControlKr::Draw(IGraphics& g)
{
    DrawBitmapByValue(g, *this);
    if (const IParam* param = GetParam()) DrawValueText(g, *this, *param, mAppendUnit, mRECT, false, COLOR_TRANSPARENT);
}
