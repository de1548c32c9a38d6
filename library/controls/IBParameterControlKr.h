// A value field: a background bitmap with its parameter's value text over it, dragged like a knob.
#pragma once

#include "framework/graphics/IBitmapBase.h"
#include "framework/graphics/IKnobControlBase.h"
#include "library/controls/ControlSupport.h"

class IBParameterControlKr : public IKnobControlBase, public IBitmapBase, public PressModifiers
{
public:
    IBParameterControlKr(int x, int y, int paramIdx, const IBitmap& bitmap, const IText& text, int direction,
                         double gearing, bool promptDisabled, bool appendUnit);

    void OnMouseDown(float x, float y, const IMouseMod& mod) override;
    void OnMouseUp(float x, float y, const IMouseMod& mod) override;
    void OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod) override;
    void OnMouseDblClick(float x, float y, const IMouseMod& mod) override;
    void OnMouseWheel(float x, float y, const IMouseMod& mod, float d) override;
    void SetValueFromUserInput(double value, int valIdx = 0) override;
    void Draw(IGraphics& g) override;

private:
    bool mAppendUnit;
    int mSavedMouseOver = -1;
};
