// A one-line text field drawn over a control while a person types: caret, selection, UTF-8, Enter and Escape.
// Device pixels throughout.
#pragma once

#include "framework/graphics/IColor.h"
#include "framework/graphics/IKeyPress.h"
#include "framework/graphics/IRECT.h"

#include <cairo.h>
#include <cstddef>
#include <string>

class TrueTypeFont;

class TextEntryView
{
public:
    enum class Outcome
    {
        Editing,
        Commit,
        Cancel
    };

    // `maxChars` limits the characters (not bytes) that can be typed; 0 for no limit. The whole text starts selected.
    TextEntryView(const IRECT& rect, const IText& style, float textPx, TrueTypeFont* font, std::string text,
                  int maxChars);

    Outcome Key(const IKeyPress& key);
    void MouseDown(float x, bool selectAll);
    void MouseDrag(float x);
    // Blinks the caret; true when the picture changed.
    bool Tick();
    void Draw(cairo_t* cr) const;

    const IRECT& Rect() const { return mRect; }
    const std::string& Text() const { return mText; }
    std::string SelectedText() const;

private:
    void Insert(const std::string& text);
    bool DeleteSelection();
    void MoveCaret(std::size_t to, bool extend);
    std::size_t OffsetAt(float x) const;
    double XOf(std::size_t offset) const;
    void KeepCaretVisible();

    IRECT mRect;
    IText mStyle;
    float mTextPx;
    TrueTypeFont* mFont;
    std::string mText;
    int mMaxChars;
    std::size_t mCaret, mAnchor = 0;
    float mScrollX = 0.f;
    int mBlink = 0;
};
