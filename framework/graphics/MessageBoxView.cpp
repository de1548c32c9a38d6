// Word wrapping and shrinking until the message fits the editor.
#include "framework/graphics/MessageBoxView.h"

#include "framework/graphics/OverlayStyle.h"
#include "framework/graphics/TrueTypeFont.h"
#include "framework/os/Utf8.h"

#include <algorithm>
#include <cmath>

namespace
{
// Works out a message box's whole geometry at construction, then answers hits and paints from the
// stored result. Layout tries text sizes from large to small, calling Wrap for each, and stops
// when the height fits or the size limit is reached. mTextPx, mPad, mLineH and mLines therefore
// belong to the same attempt, and mButtonRects runs parallel to mButtons.
constexpr float kMaxWidth = 440.f;
constexpr float kSmallestText = 8.f;
} // namespace

MessageBoxView::MessageBoxView(std::string caption, std::string text, std::vector<std::string> buttons,
                               const IRECT& area, TrueTypeFont* font, float ui)
    : mCaption(std::move(caption)), mText(std::move(text)), mButtons(std::move(buttons)), mArea(area), mFont(font)
{
    Layout(ui);
}

// Splits mText at newlines, then fills lines greedily word by word. A blank paragraph still yields
// an empty line, so empty text gives one line. Without a font everything counts as fitting,
// leaving just the newline breaks.
std::vector<std::string> MessageBoxView::Wrap(float width, float px) const
{
    std::vector<std::string> lines;
    auto fits = [&](const std::string& s) { return !mFont || mFont->Advance(s, px) <= width; };
    std::size_t start = 0;
    while (start <= mText.size())
    {
        std::size_t end = mText.find('\n', start);
        if (end == std::string::npos) end = mText.size();
        const std::string paragraph = mText.substr(start, end - start);
        std::string line;
        std::size_t pos = 0;
        while (pos < paragraph.size())
        {
            std::size_t next = paragraph.find(' ', pos);
            if (next == std::string::npos) next = paragraph.size();
            std::string word = paragraph.substr(pos, next - pos);
            pos = next + 1;
            std::string candidate = line;
            if (!candidate.empty()) candidate += ' ';
            candidate += word;
            if (fits(candidate))
            {
                line = candidate;
                continue;
            }
            if (!line.empty()) lines.push_back(line);
            line.clear();
            // A word wider than the box is broken between characters.
            while (!fits(word))
            {
                std::size_t cut = utf8::Prev(word, word.size());
                while (cut > 0 && !fits(word.substr(0, cut))) cut = utf8::Prev(word, cut);
                // Takes at least the first character even if it is too wide; a zero cut would push
                // empty strings forever.
                if (cut == 0) cut = utf8::Next(word, 0);
                lines.push_back(word.substr(0, cut));
                word.erase(0, cut);
            }
            line = word;
        }
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

void MessageBoxView::Layout(float ui)
{
    const float margin = std::round(8.f * ui);
    const float boxW = std::max(1.f, std::min(mArea.W() - 2.f * margin, kMaxWidth * ui));
    // At ui 1 the sizes run 13, 12 and so on down to 8, which is accepted even if the text is
    // still too tall.
    for (float px = 13.f * ui;; px -= 1.f)
    {
        mTextPx = px;
        mPad = std::round(std::max(4.f, px * 0.75f));
        mLineH = std::round(px * 1.3f);
        mLines = Wrap(boxW - 2.f * mPad, px);
        const float buttonH = std::round(px * 1.9f);
        // Padding, caption, message lines, padding, buttons, padding. At 13 px with three lines:
        // 10 + 20.4 + 51 + 10 + 25 + 10 = 126.4.
        const float h = mPad + mLineH * 1.2f + mLineH * mLines.size() + mPad + buttonH + mPad;
        if (h <= mArea.H() - 2.f * margin || px <= kSmallestText)
        {
            // Capping the height keeps the box within the area when even the smallest text is too
            // tall.
            mBox = mArea.GetCentredInside(boxW, std::min(h, mArea.H())).GetKeptInside(mArea);
            mBox = IRECT(std::round(mBox.L), std::round(mBox.T), std::round(mBox.R), std::round(mBox.B));
            float buttonW = px * 5.f;
            for (const std::string& label : mButtons)
                if (mFont) buttonW = std::max(buttonW, static_cast<float>(mFont->Advance(label, px)) + 2.f * mPad);
            buttonW = std::round(buttonW);
            // Buttons share one width and the row ends one pad from the right edge: two 65-wide
            // buttons with pad 10 start 150 left of it.
            float x = mBox.R - mPad - buttonW * mButtons.size() - mPad * (mButtons.size() - 1);
            mButtonRects.clear();
            for (std::size_t i = 0; i < mButtons.size(); ++i)
            {
                mButtonRects.push_back(IRECT::MakeXYWH(x, mBox.B - mPad - buttonH, buttonW, buttonH));
                x += buttonW + mPad;
            }
            return;
        }
    }
}

int MessageBoxView::MouseDown(float x, float y) const
{
    for (int i = 0; i < NButtons(); ++i)
        if (mButtonRects[i].Contains(x, y)) return i;
    return -1;
}

void MessageBoxView::Draw(cairo_t* cr) const
{
    using namespace overlay;
    Fill(cr, kShade, mArea);
    Fill(cr, kPanel, mBox);
    Frame(cr, kBorder, mBox);
    if (!mFont) return;
    cairo_save(cr);
    // Text that did not fit at the smallest size is cut off at the box edge instead of spilling
    // over the editor.
    cairo_rectangle(cr, mBox.L, mBox.T, mBox.W(), mBox.H());
    cairo_clip(cr);
    const double ascent = mFont->Ascent(mTextPx);
    double y = mBox.T + mPad + ascent;
    SetColor(cr, kText);
    mFont->Draw(cr, mCaption, mBox.L + mPad, y, mTextPx * 1.05);
    y += mLineH * 1.2;
    for (const std::string& line : mLines)
    {
        mFont->Draw(cr, line, mBox.L + mPad, y, mTextPx);
        y += mLineH;
    }
    for (int i = 0; i < NButtons(); ++i)
    {
        const IRECT& r = mButtonRects[i];
        Fill(cr, i == 0 ? kHighlight : IColor(255, 225, 225, 225), r);
        Frame(cr, kBorder, r);
        SetColor(cr, i == 0 ? kHighlightText : kText);
        const double w = mFont->Advance(mButtons[i], mTextPx);
        mFont->Draw(cr, mButtons[i], r.MW() - 0.5 * w, r.MH() + 0.5 * (ascent - mFont->Descent(mTextPx)), mTextPx);
    }
    cairo_restore(cr);
}
