// Fader track, handle placement, jump-to-click, relative drag and value box.
#include "library/controls/IBSliderControlKr.h"

#include "framework/graphics/GestureRules.h"
#include "framework/graphics/IGraphics.h"
#include "framework/plugin/IEditorDelegate.h"
#include "library/controls/KnobGestures.h"

#include <algorithm>
#include <cmath>

namespace
{
// Places a fader's track, handle and value box, and turns mouse input into normalised values.
// OnResize derives mTrack from the control's rectangle; handle placement, jumps and drags are then
// measured on mTrack, so it has to be current before they run. A press off the handle may jump the
// value, after which mDragValue carries the unsnapped position through the drag. HandleRect and
// SnapToMouse apply the display range in opposite directions and have to be changed together.
IRECT TrackFrameRect(float x, float y, const IBitmap& track, const IBitmap& handle, int direction)
{
    if (track.IsValid()) return IBitmapBase::FrameRect(x, y, track);
    // Without a track picture the control is one handle wide.
    return IRECT::MakeXYWH(x, y, static_cast<float>(handle.W()), static_cast<float>(handle.H()) * (direction ? 1 : 4));
}

// The fader's own extra gearing while Ctrl is held; the framework's drag adds x10 for Ctrl or Shift.
constexpr double kCtrlGearing = 2.0;
constexpr double kFrameworkFineGearing = 10.0;
} // namespace

// The base needs its rectangle before this class's members exist, so it is worked out by a free
// function from the two pictures alone. A direction other than kVertical is passed on as
// kHorizontal.
IBSliderControlKr::IBSliderControlKr(float x, float y, int paramIdx, const IBitmap& handle, const IBitmap& track,
                                     const IText& text, const IColor& valueBoxColor, int textLength, int direction,
                                     double gearing, bool showValueOnHover, bool appendUnit, int valueBoxPosition,
                                     bool valueBoxOnHandle, int promptBoxPosition, bool promptOnHandle,
                                     bool alwaysShowValue, bool fillValueBox, bool displayRange, double displayLow,
                                     double displayHigh)
    : ISliderControlBase(TrackFrameRect(x, y, track, handle, direction), paramIdx,
                         direction == kVertical ? kVertical : kHorizontal, gearing,
                         static_cast<float>(direction == kVertical ? handle.H() : handle.W())),
      IBitmapBase(handle), mTrackBitmap(track), mValueBoxColor(valueBoxColor), mTextLength(textLength),
      mShowValueOnHover(showValueOnHover), mAppendUnit(appendUnit), mValueBoxPosition(valueBoxPosition),
      mValueBoxOnHandle(valueBoxOnHandle), mPromptBoxPosition(promptBoxPosition), mPromptOnHandle(promptOnHandle),
      mAlwaysShowValue(alwaysShowValue), mFillValueBox(fillValueBox), mDisplayRange(displayRange),
      mDisplayLow(displayLow), mDisplayHigh(displayHigh)
{
    mText = text;
    mPromptDisabled = true;
    // Comes last because it reads mTrackBitmap and mBitmap to place mTrack; OnAttached runs it
    // again.
    OnResize();
}

// With a track picture, the track is one picture frame centred in the control. Without one it runs
// the control's full length and is one handle thick, centred across it.
void IBSliderControlKr::OnResize()
{
    const float cx = mRECT.MW(), cy = mRECT.MH();
    if (mTrackBitmap.IsValid())
        mTrack = mRECT.GetCentredInside(static_cast<float>(mTrackBitmap.FrameWidth()),
                                        static_cast<float>(mTrackBitmap.FrameHeight()));
    else if (IsHorizontal())
        mTrack = IRECT(mRECT.L, cy - 0.5f * mBitmap.H(), mRECT.R, cy + 0.5f * mBitmap.H());
    else
        mTrack = IRECT(cx - 0.5f * mBitmap.W(), mRECT.T, cx + 0.5f * mBitmap.W(), mRECT.B);
    SetDirty(false);
}

// The position p runs from 0 at the left or bottom to 1 at the right or top. The travel is the
// track's length less the handle's, which keeps the handle inside the track at both ends: on a
// track 100 high, a handle 20 high at 0.25 has its top 0.75 * 80 = 60 below the track's top.
IRECT IBSliderControlKr::HandleRect(double value) const
{
    double p = value;
    // With a display range of 0 to 50 on a linear 0 to 100 parameter, plain 25 gives p = 0.5 and
    // plain 80 is held at p = 1. Equal ends would divide by zero, so they fall back to the
    // normalised value. A low end above the high end reverses the travel, hence the sorted clamp
    // limits.
    if (mDisplayRange && GetParam() && mDisplayHigh != mDisplayLow)
    {
        const double c = std::clamp(GetParam()->FromNormalized(value), std::min(mDisplayLow, mDisplayHigh),
                                    std::max(mDisplayLow, mDisplayHigh));
        p = (c - mDisplayLow) / (mDisplayHigh - mDisplayLow);
    }
    const float w = static_cast<float>(mBitmap.FrameWidth()), h = static_cast<float>(mBitmap.FrameHeight());
    if (IsHorizontal()) return IRECT::MakeXYWH(mTrack.L + (mTrack.W() - w) * static_cast<float>(p), mTrack.T, w, h);
    return IRECT::MakeXYWH(mTrack.L, mTrack.T + (mTrack.H() - h) * static_cast<float>(1.0 - p), w, h);
}

// The box is anchored to the handle at the current value or to the whole control. ValueBox takes
// the graphics by reference, so without one the result is an empty rectangle.
IRECT IBSliderControlKr::BoxFor(int position, bool onHandle) const
{
    if (!GetUI()) return IRECT();
    return ValueBox(*GetUI(), mText, mTextLength, onHandle ? HandleRect(GetValue()) : mRECT, position);
}

IRECT IBSliderControlKr::GetDrawBounds() const
{
    IRECT bounds = mRECT;
    if (GetUI())
    {
        // The box on the handle may stick out of the track at either end.
        bounds = bounds.Union(BoxFor(mValueBoxPosition, mValueBoxOnHandle).GetPadded(1.f));
        // The current box covers just one handle position; adding the boxes for values 0 and 1
        // covers both ends of the travel as well.
        if (mValueBoxOnHandle)
        {
            bounds = bounds.Union(ValueBox(*GetUI(), mText, mTextLength, HandleRect(0.0), mValueBoxPosition));
            bounds = bounds.Union(ValueBox(*GetUI(), mText, mTextLength, HandleRect(1.0), mValueBoxPosition));
        }
    }
    return bounds;
}

void IBSliderControlKr::SnapToMouse(float x, float y, int direction, const IRECT& bounds, int valIdx, double clipLow,
                                    double clipHigh)
{
    // A point outside the bounds counts as the nearest edge, so the fraction below stays within 0
    // to 1.
    x = std::clamp(x, bounds.L, bounds.R);
    y = std::clamp(y, bounds.T, bounds.B);
    double f =
        direction != kVertical ? (x - bounds.L) / (bounds.R - bounds.L) : 1.0 - (y - bounds.T) / (bounds.B - bounds.T);
    // The fraction is a place in the display range, not in the parameter's: 0.5 on a display range
    // of 0 to 50 means plain 25, which is then normalised.
    if (mDisplayRange && GetParam()) f = GetParam()->ToNormalized(mDisplayLow + (mDisplayHigh - mDisplayLow) * f);
    for (int i = 0; i < NVals(); ++i)
    {
        // A negative valIdx sets all the values; any other sets just the one it names.
        if (valIdx >= 0 && i != valIdx) continue;
        // Rounding comes before the clamp, so the clip limits hold exactly even when they are not
        // multiples of 0.001.
        SetValue(std::clamp(std::round(f / 0.001) * 0.001, clipLow, clipHigh), i);
    }
    SetDirty(true, valIdx);
}

// A press on the handle keeps the value unless the modifiers ask for the default. Elsewhere it
// jumps to the mouse, except for a stepped parameter, which stays put.
void IBSliderControlKr::OnMouseDown(float x, float y, const IMouseMod& mod)
{
    KeepPressModifiers(mod);
    mMouseDown = true;
    const IRECT handle = HandleRect(GetValue());
    const EAPI api = GetDelegate() ? GetDelegate()->GetAPI() : EAPI::kAAX;
    if (handle.HasArea() && handle.Contains(x, y))
    {
        if (gesture::SetsDefault(api, mod)) SetValueToDefault(0);
    }
    else if (!(GetParam() && GetParam()->GetStepped()))
        SnapToMouse(x, y, mDirection, mTrack, -1, 0.0, 1.0);
    // Read after the jump or the reset, so that a drag goes on from the value the press left.
    mDragValue = GetValue();
    if (mHideCursorOnDrag && GetUI()) GetUI()->HideMouseCursor(true, true);
}

void IBSliderControlKr::OnMouseUp(float, float, const IMouseMod&)
{
    mMouseDown = false;
    ClearPressModifiers();
    if (mHideCursorOnDrag && GetUI()) GetUI()->HideMouseCursor(false);
}

void IBSliderControlKr::OnMouseDrag(float, float, float dX, float dY, const IMouseMod& mod)
{
    const EAPI api = GetDelegate() ? GetDelegate()->GetAPI() : EAPI::kAAX;
    // While the default gesture is held, movement is ignored; otherwise the value just reset would
    // move away again.
    if (gesture::SetsDefault(api, mod)) return;
    // Ctrl multiplies the gearing by 2 and by 10, Shift alone by 10. With gearing 1 on a track of
    // 100, a move of 10 changes the value by 0.1, with Shift by 0.01 and with Ctrl by 0.005.
    double g = mGearing * (mod.C ? kCtrlGearing : 1.0);
    if (mod.C || mod.S) g *= kFrameworkFineGearing;
    const double length = IsHorizontal() ? mTrack.W() : mTrack.H();
    if (length <= 0.0) return;
    // Screen y grows downwards, so the sign is turned to make an upward drag raise the value.
    const double delta = IsHorizontal() ? dX : -dY;
    mDragValue = std::clamp(mDragValue + delta / length / g, 0.0, 1.0);
    // Only the stored value is snapped. mDragValue keeps the fraction, so several small moves can
    // add up to a step.
    SetValue(knob::SnapTowardZero(mDragValue, GetParam()));
    SetDirty(true);
}

void IBSliderControlKr::OnMouseDblClick(float, float, const IMouseMod&)
{
    if (!GetUI()) return;
    mSavedMouseOver = GetUI()->GetMouseOver();
    IGraphics* g = GetUI();
    // The prompt is offered whatever the prompt setting.
    g->PromptUserInput(*this, BoxFor(mPromptBoxPosition, mPromptOnHandle), 0);
}

// The base call runs with the mouse-over index noted when the prompt opened, and the present index
// is put back afterwards.
void IBSliderControlKr::SetValueFromUserInput(double value, int valIdx)
{
    IGraphics* g = GetUI();
    const int previous = g ? g->GetMouseOver() : -1;
    if (g) g->SetMouseOver(mSavedMouseOver);
    ISliderControlBase::SetValueFromUserInput(value, valIdx);
    if (g) g->SetMouseOver(previous);
}

void IBSliderControlKr::OnMouseWheel(float, float, const IMouseMod& mod, float d)
{
    KeepPressModifiers(mod);
    const EAPI api = GetDelegate() ? GetDelegate()->GetAPI() : EAPI::kAAX;
    SetValue(knob::Wheel(GetValue(), d, gesture::WheelStep(api, mod), GetParam(), knob::WheelRounding::ThreeDecimals));
    SetDirty(true);
    // A wheel move has no release to clear the modifiers, so they are kept just for this call.
    ClearPressModifiers();
}

void IBSliderControlKr::OnMouseOver(float x, float y, const IMouseMod& mod)
{
    ISliderControlBase::OnMouseOver(x, y, mod);
    // mHover makes repeated calls return early, so only the first one after entering asks for a
    // redraw.
    if (!mShowValueOnHover || mHover) return;
    mHover = true;
    SetDirty(false);
}

void IBSliderControlKr::OnMouseOut()
{
    ISliderControlBase::OnMouseOut();
    if (!mShowValueOnHover) return;
    mHover = false;
    SetDirty(false);
}

// Drawn from back to front: track, handle, then the value text, which needs a parameter and either
// hovering or the setting that shows it permanently.
void IBSliderControlKr::Draw(IGraphics& g)
{
    if (mTrackBitmap.IsValid()) g.DrawBitmap(mTrackBitmap, mRECT, 1, &mBlend);
    g.DrawBitmap(mBitmap, HandleRect(GetValue()), 1, &mBlend);
    const IParam* param = GetParam();
    if (!param || !((mHover && mShowValueOnHover) || mAlwaysShowValue)) return;
    DrawValueText(g, *this, *param, mAppendUnit, BoxFor(mValueBoxPosition, mValueBoxOnHandle), mFillValueBox,
                  mValueBoxColor);
}
