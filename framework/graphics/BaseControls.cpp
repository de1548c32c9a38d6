// The framework's plain controls: bitmap drawing, switch, text and corner resizer.
#include "framework/graphics/IBSwitchControl.h"
#include "framework/graphics/ICornerResizerControl.h"
#include "framework/graphics/IGraphics.h"
#include "framework/graphics/ITextControl.h"

// Picks and centres bitmap frames, steps a switch through its positions, fits text to its
// rectangle and keeps a resize handle in the window's corner. Event handlers change state and mark
// the control dirty; the Draw methods read that state later.
void IBitmapBase::DrawFrameCentred(IGraphics& g, const IControl& control, int frame) const
{
    const IRECT dest = control.GetRECT().GetCentredInside(static_cast<float>(mBitmap.FrameWidth()),
                                                          static_cast<float>(mBitmap.FrameHeight()));
    g.DrawBitmap(mBitmap, dest, frame, &control.GetBlend());
}

void IBitmapBase::DrawBitmapByValue(IGraphics& g, const IControl& control) const
{
    DrawFrameCentred(g, control, FrameForValue(control.GetValue(), mBitmap.N()));
}

void IBSwitchControl::OnMouseDown(float, float, const IMouseMod&)
{
    const int n = mBitmap.N();
    // Positions are spread evenly over 0..1: three frames step 0, 0.5, 1 and then wrap to 0. The
    // slack in 1.001 keeps a rounded sum of 1 / (n - 1) steps from wrapping before the last frame.
    double value = GetValue() + (n < 2 ? 1.0 : 1.0 / (n - 1));
    if (value > 1.001) value = 0.0;
    SetValue(value);
    SetDirty(true);
}

void ITextControl::Draw(IGraphics& g)
{
    g.FillRect(mBGColor, mRECT);
    if (mStr.empty() || g.IsEditing(*this)) return;
    // A text wider than its rectangle is drawn smaller until it fits, rather than spilling over its neighbours.
    // Advances are whole pixels at each size, so they do not shrink in proportion: measure again after each step.
    constexpr int kFitSteps = 4;
    IText text = mText;
    for (int step = 0; step < kFitSteps; ++step)
    {
        const float width = g.MeasureText(text, mStr.c_str(), mRECT).W();
        if (width <= mRECT.W() || width <= 0.f) break;
        // Text 200 wide in a rectangle of 100 is halved first, then trimmed by 3 % a step while it
        // still measures too wide. Only the local copy shrinks, so the next Draw starts from the
        // full size again.
        text.size *= step == 0 ? mRECT.W() / width : 0.97f;
    }
    g.DrawText(text, mStr.c_str(), mRECT, &mBlend);
}

void ITextControl::SetStr(const char* str)
{
    const std::string next = str ? str : "";
    if (next == mStr) return;
    mStr = next;
    if (mFitToString && GetUI())
    {
        const IRECT measured = GetUI()->MeasureText(mText, mStr.c_str(), mRECT);
        // The old rectangle must be marked before it is replaced, or what a longer text had
        // covered would not be repainted.
        if (GetUI()) GetUI()->MarkAreaDirty(mRECT);
        mRECT = mTargetRECT = measured;
    }
    SetDirty(true);
}

void ICornerResizerControl::OnMouseDown(float, float, const IMouseMod&)
{
    if (GetUI()) GetUI()->StartDragResize();
}

void ICornerResizerControl::OnMouseOver(float x, float y, const IMouseMod& mod)
{
    IControl::OnMouseOver(x, y, mod);
    if (GetUI()) GetUI()->SetMouseCursor(ECursor::SizeNWSE);
    SetDirty(false);
}

void ICornerResizerControl::OnMouseOut()
{
    IControl::OnMouseOut();
    if (GetUI()) GetUI()->SetMouseCursor(ECursor::Arrow);
    SetDirty(false);
}

void ICornerResizerControl::OnRescale()
{
    if (!GetUI()) return;
    const IRECT b = GetUI()->GetBounds();
    // The handle is a square of side mSize, placed afresh from the current bounds.
    SetTargetAndDrawRECTs(IRECT(b.R - mSize, b.B - mSize, b.R, b.B));
}

void ICornerResizerControl::Draw(IGraphics& g)
{
    const IColor color = GetMouseIsOver() || g.GetResizingInProcess() ? COLOR_WHITE : IColor(255, 128, 128, 128);
    for (int i = 1; i <= 3; ++i)
    {
        // With mSize 20 the three diagonals cut the bottom and right edges 5, 10 and 15 from the
        // corner.
        const float d = mSize * i / 4.f;
        g.DrawLine(color, mRECT.R - d, mRECT.B, mRECT.R, mRECT.B - d, 1.f);
    }
}
