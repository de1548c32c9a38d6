// A bitmap knob's gestures, shared by the knob and the value field: press, drag, wheel and value prompt.
#pragma once

#include "framework/graphics/IBKnobControl.h"
#include "library/controls/ControlSupport.h"
#include "library/controls/KnobGestures.h"

class KnobGestureControl : public IBKnobControl, public PressModifiers
{
public:
    // Editor thread, like every call below.
    KnobGestureControl(float x, float y, const IBitmap& bitmap, int paramIdx, int direction, double gearing,
                       const IText& text, bool promptDisabled, knob::WheelRounding wheelRounding);

    // Default on the format's modifier; the cursor hides for the length of the drag.
    void OnMouseDown(float x, float y, const IMouseMod& mod) override;
    void OnMouseUp(float x, float y, const IMouseMod& mod) override;
    // Geared, finer on the format's modifier, snapped toward zero for stepped parameters.
    void OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod) override;
    void OnMouseWheel(float x, float y, const IMouseMod& mod, float d) override;
    // The control under the mouse when the prompt opened takes the value, as if the mouse had not moved.
    void SetValueFromUserInput(double value, int valIdx = 0) override;

protected:
    // Opens the value prompt over `box` unless prompts are off.
    void PromptAt(const IRECT& box);

private:
    knob::WheelRounding mWheelRounding;
    int mSavedMouseOver = -1;
};
