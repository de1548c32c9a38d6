// A command button: a press sends its action tag (after keeping the press's modifiers) and may show it held.
#pragma once

#include "framework/graphics/IBButtonControl.h"
#include "library/controls/ControlSupport.h"

// Sends its command on the press, not on the release, and can hold its value at 1 in between for a
// pressed look. Drags, double clicks and the wheel are ignored.
class IBClickButtonControlKr : public IBButtonControl, public PressModifiers
{
public:
    IBClickButtonControlKr(int x, int y, int actionTag, const IBitmap& bitmap, bool showPressed)
        : IBButtonControl(static_cast<float>(x), static_cast<float>(y), bitmap), mActionTag(actionTag),
          mShowPressed(showPressed)
    {
    }
    void OnMouseDown(float, float, const IMouseMod& mod) override
    {
        // Stored before the command goes out, since the handler runs inside that call and may ask
        // for the modifiers.
        KeepPressModifiers(mod);
        // A tag of -1 means no command; the press still updates the look.
        if (mActionTag != -1) SendActionTag(*this, mActionTag);
        if (mShowPressed) SetValue(1.0);
        SetDirty(true);
    }
    void OnMouseUp(float, float, const IMouseMod&) override
    {
        ClearPressModifiers();
        if (mShowPressed) SetValue(0.0);
        SetDirty(true);
    }
    void OnMouseDrag(float, float, float, float, const IMouseMod&) override {}
    void OnMouseDblClick(float, float, const IMouseMod&) override {}
    void OnMouseWheel(float, float, const IMouseMod&, float) override {}

private:
    int mActionTag;
    bool mShowPressed;
};
