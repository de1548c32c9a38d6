// Value lists on click, stepping by wheel, drawing by value, hover frames or not at all.
#include "library/controls/IBPopupMenuKr.h"

#include "framework/graphics/IGraphics.h"
#include "framework/plugin/IParam.h"

#include <algorithm>

// Lets the user pick a list entry by click or by wheel, with PopupWheelValue shared by the bitmap
// and the text selector. The wheel changes the control's value and SetDirty(true) passes it on,
// while hovering asks for a plain redraw.
double PopupWheelValue(const IParam& param, double normalized, float d)
{
    // In a list from 0 to 4 at 0.5, the entry is 2; a delta of 1 gives 1 / 4 = 0.25. A delta below
    // one notch truncates to 0 and moves nothing.
    const int n = static_cast<int>(param.FromNormalized(normalized)) - static_cast<int>(d);
    const double range = param.GetMax() - param.GetMin();
    // The ends hold instead of wrapping round, and a list with a single entry avoids a division by
    // zero.
    return range > 0.0 ? std::clamp(n / range, 0.0, 1.0) : 0.0;
}

IBPopupMenuKr::IBPopupMenuKr(int x, int y, int paramIdx, const IBitmap& bitmap, bool wheel, IActionFunction action,
                             bool hidden, bool hoverFrames)
    : IControl(FrameRect(static_cast<float>(x), static_cast<float>(y), bitmap), paramIdx, std::move(action)),
      IBitmapBase(bitmap), mWheel(wheel), mHidden(hidden), mHoverFrames(hoverFrames)
{
    mDblAsSingleClick = true;
}

void IBPopupMenuKr::OnMouseDown(float, float, const IMouseMod&)
{
    PromptUserInput(0);
}

void IBPopupMenuKr::OnMouseWheel(float, float, const IMouseMod&, float d)
{
    const IParam* param = GetParam();
    if (!mWheel || !param) return;
    SetValue(PopupWheelValue(*param, GetValue(), d));
    SetDirty(true);
}

void IBPopupMenuKr::OnMouseOver(float x, float y, const IMouseMod& mod)
{
    IControl::OnMouseOver(x, y, mod);
    if (mHover) return;
    mHover = true;
    SetDirty(false);
}

void IBPopupMenuKr::OnMouseOut()
{
    IControl::OnMouseOut();
    mHover = false;
    SetDirty(false);
}

void IBPopupMenuKr::Draw(IGraphics& g)
{
    // Hiding affects drawing alone; clicks and the wheel still work.
    if (mHidden) return;
    if (mHoverFrames)
        DrawFrameCentred(g, *this, mHover ? 2 : 1);
    else
        DrawBitmapByValue(g, *this);
}

void IBPopupMenuPellanRoutingKr::OnMouseDown(float x, float y, const IMouseMod& mod)
{
    KeepPressModifiers(mod);
    if (!mod.S)
    {
        IBPopupMenuKr::OnMouseDown(x, y, mod);
        return;
    }
    // A negative tag leaves the Shift click without effect, and the list stays closed as well.
    if (mActionTag >= 0) SendActionTag(*this, mActionTag);
}

void IVPopupMenuKr::OnMouseWheel(float, float, const IMouseMod&, float d)
{
    const IParam* param = GetParam();
    if (!mWheel || !param) return;
    SetValue(PopupWheelValue(*param, GetValue(), d));
    SetDirty(true);
}

void IVPopupMenuKr::Draw(IGraphics& g)
{
    const IParam* param = GetParam();
    if (!mShowValue || !param) return;
    std::string display;
    // The text comes from the control's own normalized value, converted back to a plain one for
    // display.
    param->GetDisplay(param->FromNormalized(GetValue()), false, display);
    g.DrawText(mText, display.c_str(), mRECT, &mBlend);
}
