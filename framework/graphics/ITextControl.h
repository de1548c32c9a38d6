// A line of text on a background colour, optionally fitted to the text.
#pragma once

#include "framework/graphics/IControl.h"

#include <string>

class ITextControl : public IControl
{
public:
    ITextControl(const IRECT& bounds, const char* str, const IText& text, const IColor& bgColor = COLOR_TRANSPARENT,
                 bool fitToString = false)
        : IControl(bounds), mStr(str ? str : ""), mBGColor(bgColor), mFitToString(fitToString)
    {
        mText = text;
    }
    void Draw(IGraphics& g) override;
    // A different string replaces the shown one and marks the control dirty with action; the same string does nothing.
    virtual void SetStr(const char* str);
    const char* GetStr() const { return mStr.c_str(); }

protected:
    std::string mStr;
    IColor mBGColor;
    bool mFitToString;
};
