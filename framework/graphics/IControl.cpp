// Value handling, dirtiness and prompts shared by every control.
#include "framework/graphics/IControl.h"

#include "framework/graphics/IGraphics.h"
#include "framework/plugin/IEditorDelegate.h"

#include <algorithm>

// Keeps a control's values and passes changes both ways between it and the plug-in. Edits made in
// the editor go through SetDirty with its action, which clamps them, sends them to the delegate
// and runs the action function; values coming from the plug-in only ask for a redraw. Delegate and
// parameters are reached through mGraphics, so until the control is attached there is no parameter
// to read and nothing is sent.
IControl::IControl(const IRECT& bounds, int paramIdx, IActionFunction action)
    : mRECT(bounds), mTargetRECT(bounds), mVals{{paramIdx, 0.0}}, mActionFunc(std::move(action))
{
}

IEditorDelegate* IControl::GetDelegate() const
{
    return mGraphics ? &mGraphics->GetDelegate() : nullptr;
}

const IParam* IControl::GetParam(int valIdx) const
{
    const IEditorDelegate* delegate = GetDelegate();
    return delegate ? delegate->GetParam(GetParamIdx(valIdx)) : nullptr;
}

void IControl::SetParamIdx(int paramIdx, int valIdx)
{
    if (valIdx >= 0 && valIdx < NVals()) mVals[valIdx].paramIdx = paramIdx;
    // Before attachment GetParam gives nullptr, so only the index is kept; AttachControl repeats
    // the call to fetch the value.
    if (const IParam* param = GetParam(valIdx)) mVals[valIdx].value = param->GetNormalized();
}

void IControl::SetValue(double value, int valIdx)
{
    if (valIdx >= 0 && valIdx < NVals()) mVals[valIdx].value = value;
}

void IControl::SetValueFromDelegate(double value, int valIdx)
{
    if (GetValue(valIdx) == value) return;
    SetValue(value, valIdx);
    // Passing false keeps the plug-in's own value from being sent back to it as an edit.
    SetDirty(false);
}

void IControl::SetValueFromUserInput(double value, int valIdx)
{
    if (GetValue(valIdx) == value) return;
    IEditorDelegate* delegate = GetDelegate();
    const int paramIdx = GetParamIdx(valIdx);
    // A prompt can close while no mouse press holds a gesture open, so the edit brings its own
    // begin and end.
    if (delegate && paramIdx > kNoParameter) delegate->BeginInformHostOfParamChangeFromUI(paramIdx);
    SetValue(value, valIdx);
    SetDirty(true, valIdx);
    if (delegate && paramIdx > kNoParameter) delegate->EndInformHostOfParamChangeFromUI(paramIdx);
}

void IControl::SetValueToDefault(int valIdx)
{
    for (int i = 0; i < NVals(); ++i)
    {
        // A negative valIdx resets every bound value; unbound ones keep theirs.
        if (valIdx >= 0 && i != valIdx) continue;
        if (const IParam* param = GetParam(i)) SetValue(param->GetDefault(true), i);
    }
    SetDirty(true, valIdx);
}

void IControl::SetDirty(bool triggerAction, int valIdx)
{
    mDirty = true;
    if (mGraphics) mGraphics->MarkDirty(*this);
    if (!triggerAction) return;
    // All values are clamped, even when valIdx selects one to send: 1.2 is stored and sent as 1.0.
    for (auto& val : mVals) val.value = std::clamp(val.value, 0.0, 1.0);
    if (IEditorDelegate* delegate = GetDelegate())
    {
        for (int i = 0; i < NVals(); ++i)
        {
            if (valIdx >= 0 && i != valIdx) continue;
            if (mVals[i].paramIdx > kNoParameter && delegate->GetParam(mVals[i].paramIdx))
                delegate->SendParameterValueFromUI(mVals[i].paramIdx, mVals[i].value);
        }
    }
    if (mActionFunc) mActionFunc(this);
}

void IControl::OnMouseDown(float, float, const IMouseMod& mod)
{
    if (mod.R && !mPromptDisabled) PromptUserInput(0);
}

void IControl::OnMouseOver(float, float, const IMouseMod&)
{
    mMouseIsOver = true;
}

void IControl::OnMouseOut()
{
    mMouseIsOver = false;
}

void IControl::OnPopupMenuSelection(IPopupMenu*, int) {}

void IControl::PromptUserInput(int valIdx)
{
    PromptUserInput(mRECT, valIdx);
}

void IControl::PromptUserInput(const IRECT& bounds, int valIdx)
{
    if (mGraphics && GetParam(valIdx)) mGraphics->PromptUserInput(*this, bounds, valIdx);
}

void IControl::Hide(bool hide)
{
    if (mHide == hide) return;
    mHide = hide;
    if (mGraphics) mGraphics->MarkAreaDirty(GetDrawBounds());
    SetDirty(false);
}

void IControl::SetDisabled(bool disabled)
{
    if (mDisabled == disabled) return;
    mDisabled = disabled;
    SetDirty(false);
}

void IControl::SetRECT(const IRECT& r)
{
    // The old area must be marked before mRECT changes, or the old picture would stay on screen.
    if (mGraphics) mGraphics->MarkAreaDirty(GetDrawBounds());
    mRECT = r;
    SetDirty(false);
}

void IControl::SetTargetAndDrawRECTs(const IRECT& r)
{
    // Presses are tested against the target rectangle, so SetRECT alone moves the picture but not
    // the area that reacts.
    mTargetRECT = r;
    SetRECT(r);
}
