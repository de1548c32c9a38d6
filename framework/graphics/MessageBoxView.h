// A message box drawn over the editor: caption, wrapped text and buttons, made to fit the editor. Device pixels.
#pragma once

#include "framework/graphics/IRECT.h"

#include <cairo.h>
#include <string>
#include <vector>

class TrueTypeFont;

class MessageBoxView
{
public:
    // `buttons` left to right; the first is the default (Enter), the last answers Escape.
    MessageBoxView(std::string caption, std::string text, std::vector<std::string> buttons, const IRECT& area,
                   TrueTypeFont* font, float ui);

    // The button pressed (its index), or -1.
    int MouseDown(float x, float y) const;
    void Draw(cairo_t* cr) const;

    const IRECT& Box() const { return mBox; }
    const std::vector<IRECT>& Buttons() const { return mButtonRects; }
    int NButtons() const { return static_cast<int>(mButtons.size()); }

private:
    std::vector<std::string> Wrap(float width, float px) const;
    void Layout(float ui);

    std::string mCaption, mText;
    std::vector<std::string> mButtons;
    IRECT mArea, mBox;
    TrueTypeFont* mFont;
    float mTextPx = 13.f, mLineH = 16.f, mPad = 10.f;
    std::vector<std::string> mLines;
    std::vector<IRECT> mButtonRects;
};
