// A multi-frame bitmap knob with an optional value box shown on hover or always, and a value prompt on double click.
#pragma once

#include "library/controls/KnobGestureControl.h"

class IBKnobMultiControlKr : public KnobGestureControl
{
public:
    IBKnobMultiControlKr(int x, int y, int paramIdx, const IBitmap& bitmap, const IText& text,
                         const IColor& valueBoxColor, int textLength, int direction, double gearing,
                         bool promptDisabled, bool showValueOnHover, bool appendUnit, int valueBoxPosition,
                         bool alwaysShowValue, bool fillValueBox, float rightEdgeOffset = 0.f,
                         float bottomOffset = 0.f);

    void OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod) override;
    void OnMouseDblClick(float x, float y, const IMouseMod& mod) override;
    void OnMouseOver(float x, float y, const IMouseMod& mod) override;
    void OnMouseOut() override;
    void Draw(IGraphics& g) override;
    IRECT GetDrawBounds() const override;
    void OnAttached() override { UpdateValueBox(); }
    void OnRescale() override { UpdateValueBox(); }

    // The page logic switches the hover display at run time.
    void SetShowValueOnHover(bool show) { mShowValueOnHover = show; }
    const IRECT& GetValueBox() const { return mValueBox; }

private:
    void UpdateValueBox();
    IRECT PromptBox() const;

    IColor mValueBoxColor;
    bool mShowValueOnHover, mAppendUnit, mAlwaysShowValue, mFillValueBox;
    int mValueBoxPosition;
    float mRightEdgeOffset;
    float mBottomOffset; // moves a bottom-aligned value box down
    bool mHover = false;
    IRECT mValueBox;
};
