// A bitmap fader: a handle along a track, jumping to a click on the track, with an optional value box and a display
// range that maps a part of the parameter's range onto the whole track.
#pragma once

#include "framework/graphics/IBitmapBase.h"
#include "framework/graphics/ISliderControlBase.h"
#include "library/controls/ControlSupport.h"

class IBSliderControlKr : public ISliderControlBase, public IBitmapBase, public PressModifiers
{
public:
    IBSliderControlKr(float x, float y, int paramIdx, const IBitmap& handle, const IBitmap& track, const IText& text,
                      const IColor& valueBoxColor, int textLength, int direction, double gearing, bool showValueOnHover,
                      bool appendUnit, int valueBoxPosition, bool valueBoxOnHandle, int promptBoxPosition,
                      bool promptOnHandle, bool alwaysShowValue, bool fillValueBox, bool displayRange = false,
                      double displayLow = 0.0, double displayHigh = 1.0);

    void OnMouseDown(float x, float y, const IMouseMod& mod) override;
    void OnMouseUp(float x, float y, const IMouseMod& mod) override;
    void OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod) override;
    void OnMouseDblClick(float x, float y, const IMouseMod& mod) override;
    void OnMouseWheel(float x, float y, const IMouseMod& mod, float d) override;
    void OnMouseOver(float x, float y, const IMouseMod& mod) override;
    void OnMouseOut() override;
    void OnResize() override;
    void OnAttached() override { OnResize(); }
    void SetValueFromUserInput(double value, int valIdx = 0) override;
    void Draw(IGraphics& g) override;
    IRECT GetDrawBounds() const override;

    // The handle's rectangle for a normalised value.
    IRECT HandleRect(double value) const;
    // Sets the value(s) from a mouse position on `bounds`, rounded to 0.001 and kept within clipLow..clipHigh.
    void SnapToMouse(float x, float y, int direction, const IRECT& bounds, int valIdx = -1, double clipLow = 0.0,
                     double clipHigh = 1.0);
    void SetShowValueOnHover(bool show) { mShowValueOnHover = show; }

private:
    bool IsHorizontal() const { return mDirection != kVertical; }
    IRECT BoxFor(int position, bool onHandle) const;

    IBitmap mTrackBitmap;
    IColor mValueBoxColor;
    int mTextLength;
    bool mShowValueOnHover, mAppendUnit;
    int mValueBoxPosition;
    bool mValueBoxOnHandle;
    int mPromptBoxPosition;
    bool mPromptOnHandle, mAlwaysShowValue, mFillValueBox;
    bool mDisplayRange;
    double mDisplayLow, mDisplayHigh;
    bool mHover = false;
    int mSavedMouseOver = -1;
};
