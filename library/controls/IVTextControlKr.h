// Text on a transparent background: a readout label, and an editable field that sends a command when confirmed.
#pragma once

#include "framework/graphics/IGraphics.h"
#include "framework/graphics/ITextControl.h"
#include "library/controls/ControlSupport.h"

// Shows text on a transparent background, either as a label that can ignore the mouse or as a
// field that opens a text entry over itself when pressed. The finished entry comes back through
// OnTextEntryCompletion.
class IVTextControlKr : public ITextControl
{
public:
    IVTextControlKr(const IRECT& bounds, const IText& text, const char* str, bool ignoreMouse)
        : ITextControl(bounds, str, text, COLOR_TRANSPARENT, false)
    {
        SetIgnoreMouse(ignoreMouse);
    }
};

class IVEditableTextControlKr : public ITextControl
{
public:
    IVEditableTextControlKr(const IRECT& bounds, int actionTag, const char* str, const IText& text)
        : ITextControl(bounds, str, text, COLOR_TRANSPARENT, false), mActionTag(actionTag)
    {
    }
    void OnMouseDown(float, float, const IMouseMod&) override
    {
        if (GetUI()) GetUI()->CreateTextEntry(*this, mText, mRECT, mStr.c_str(), 0);
    }
    void OnTextEntryCompletion(const char* str, int) override
    {
        // Stored before the tag is sent, so a handler that reads this control finds the new text.
        // A negative tag just updates the text.
        SetStr(str);
        if (mActionTag >= 0) SendActionTag(*this, mActionTag);
        SetDirty(false);
    }

private:
    int mActionTag;
};
