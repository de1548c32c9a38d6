// Knob gestures: default on the format's modifier, geared and fine drags, wheel and value prompt.
#include "library/controls/KnobGestureControl.h"

#include "framework/graphics/GestureRules.h"
#include "framework/graphics/IGraphics.h"
#include "framework/plugin/IEditorDelegate.h"

namespace
{
// The fine modifier multiplies the gearing by this.
constexpr double kFineGearing = 10.0;
} // namespace

// Turns presses, drags, wheel moves and typed input into values for a bitmap knob. A press copies
// the value into mDragValue, each drag moves that unsnapped copy and stores a snapped version of
// it, and the release ends the gesture. PromptAt and SetValueFromUserInput work as a pair through
// mSavedMouseOver.
KnobGestureControl::KnobGestureControl(float x, float y, const IBitmap& bitmap, int paramIdx, int direction,
                                       double gearing, const IText& text, bool promptDisabled,
                                       knob::WheelRounding wheelRounding)
    : IBKnobControl(x, y, bitmap, paramIdx, direction, gearing), mWheelRounding(wheelRounding)
{
    mText = text;
    mPromptDisabled = promptDisabled;
}

void KnobGestureControl::OnMouseDown(float, float, const IMouseMod& mod)
{
    KeepPressModifiers(mod);
    mMouseDown = true;
    mDragValue = GetValue();
    if (mHideCursorOnDrag && GetUI()) GetUI()->HideMouseCursor(true, true);
    if (GetDelegate() && gesture::SetsDefault(GetDelegate()->GetAPI(), mod)) SetValueToDefault(0);
}

void KnobGestureControl::OnMouseUp(float, float, const IMouseMod&)
{
    mMouseDown = false;
    ClearPressModifiers();
    if (mHideCursorOnDrag && GetUI()) GetUI()->HideMouseCursor(false);
}

void KnobGestureControl::OnMouseDrag(float, float, float dX, float dY, const IMouseMod& mod)
{
    const EAPI api = GetDelegate() ? GetDelegate()->GetAPI() : EAPI::kVST3;
    // Movement is ignored while the default gesture is held, so the reset value is not dragged
    // away.
    if (gesture::SetsDefault(api, mod)) return;
    // The gearing divides the movement, so the fine modifier makes the same drag change the value
    // a tenth as much.
    const double g = mGearing * (gesture::IsFine(api, mod) ? kFineGearing : 1.0);
    mDragValue = knob::Drag(mDragValue, mTargetRECT, mDirection, dX, dY, g);
    // Snapping mDragValue itself would lose moves smaller than a step; kept apart, they add up.
    SetValue(knob::SnapTowardZero(mDragValue, GetParam()));
    SetDirty(true);
}

void KnobGestureControl::OnMouseWheel(float, float, const IMouseMod& mod, float d)
{
    KeepPressModifiers(mod);
    const EAPI api = GetDelegate() ? GetDelegate()->GetAPI() : EAPI::kVST3;
    SetValue(knob::Wheel(GetValue(), d, gesture::WheelStep(api, mod), GetParam(), mWheelRounding));
    SetDirty(true);
    // No release follows a wheel move, so the modifiers are dropped here.
    ClearPressModifiers();
}

void KnobGestureControl::PromptAt(const IRECT& box)
{
    if (mPromptDisabled || !GetUI()) return;
    // Noted before the prompt opens, because the mouse may be over another control by the time a
    // value is entered.
    mSavedMouseOver = GetUI()->GetMouseOver();
    PromptUserInput(box, 0);
}

void KnobGestureControl::SetValueFromUserInput(double value, int valIdx)
{
    IGraphics* g = GetUI();
    const int previous = g ? g->GetMouseOver() : -1;
    if (g) g->SetMouseOver(mSavedMouseOver);
    IBKnobControl::SetValueFromUserInput(value, valIdx);
    if (g) g->SetMouseOver(previous);
}
