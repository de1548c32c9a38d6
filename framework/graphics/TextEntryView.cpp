// Editing keys, selection by mouse and keyboard, and drawing of the text field.
#include "framework/graphics/TextEntryView.h"

#include "framework/graphics/OverlayStyle.h"
#include "framework/graphics/TrueTypeFont.h"
#include "framework/os/Utf8.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kInset = 3.f;
constexpr int kBlinkTicks = 25; // 0.5 s at the 20 ms tick
} // namespace

// The anchor keeps its initial 0 while the caret goes to the end, which is what selects the whole
// text. mCaret is computed from mText, so mText must stay declared before it.
TextEntryView::TextEntryView(const IRECT& rect, const IText& style, float textPx, TrueTypeFont* font, std::string text,
                             int maxChars)
    : mRect(rect), mStyle(style), mTextPx(textPx), mFont(font), mText(std::move(text)), mMaxChars(maxChars),
      mCaret(mText.size())
{
    KeepCaretVisible();
}

std::string TextEntryView::SelectedText() const
{
    const auto [from, to] = std::minmax(mCaret, mAnchor);
    return mText.substr(from, to - from);
}

bool TextEntryView::DeleteSelection()
{
    if (mCaret == mAnchor) return false;
    // Both names are references to mCaret and mAnchor, not copies, so the text is erased before
    // either member is assigned.
    const auto [from, to] = std::minmax(mCaret, mAnchor);
    mText.erase(from, to - from);
    mCaret = mAnchor = from;
    return true;
}

void TextEntryView::Insert(const std::string& text)
{
    // Removing the selection first frees its characters under the limit. With mMaxChars 8 and 6
    // characters left, a piece of 5 is cut to its first 2; a full field takes nothing more.
    DeleteSelection();
    std::string piece = text;
    if (mMaxChars > 0)
    {
        const std::size_t have = utf8::Length(mText);
        const std::size_t room = have >= static_cast<std::size_t>(mMaxChars) ? 0 : mMaxChars - have;
        piece = piece.substr(0, utf8::OffsetOf(piece, room));
    }
    mText.insert(mCaret, piece);
    mCaret += piece.size();
    mAnchor = mCaret;
}

void TextEntryView::MoveCaret(std::size_t to, bool extend)
{
    mCaret = std::min(to, mText.size());
    if (!extend) mAnchor = mCaret;
}

TextEntryView::Outcome TextEntryView::Key(const IKeyPress& key)
{
    // Restarting the count puts the caret in its visible half, so it stays in sight while keys
    // arrive.
    mBlink = 0;
    switch (key.key)
    {
    case EKey::Enter:
        return Outcome::Commit;
    case EKey::Escape:
        return Outcome::Cancel;
    case EKey::Backspace:
        // DeleteSelection returns false only when nothing is selected, so one press removes either
        // the selection or one whole UTF-8 character, not both.
        if (!DeleteSelection() && mCaret > 0)
        {
            const std::size_t from = utf8::Prev(mText, mCaret);
            mText.erase(from, mCaret - from);
            mCaret = mAnchor = from;
        }
        break;
    case EKey::Delete:
        if (!DeleteSelection() && mCaret < mText.size()) mText.erase(mCaret, utf8::Next(mText, mCaret) - mCaret);
        break;
    case EKey::Left:
        // Unless key.S is set, a selection collapses to its near end without a further step; with
        // it, the caret moves and the anchor stays.
        if (mCaret != mAnchor && !key.S)
            MoveCaret(std::min(mCaret, mAnchor), false);
        else
            MoveCaret(utf8::Prev(mText, mCaret), key.S);
        break;
    case EKey::Right:
        if (mCaret != mAnchor && !key.S)
            MoveCaret(std::max(mCaret, mAnchor), false);
        else
            MoveCaret(utf8::Next(mText, mCaret), key.S);
        break;
    case EKey::Home:
    case EKey::Up:
        MoveCaret(0, key.S);
        break;
    case EKey::End:
    case EKey::Down:
        MoveCaret(mText.size(), key.S);
        break;
    case EKey::Text:
        if (key.C && (key.utf8 == "a" || key.utf8 == "A"))
        {
            mAnchor = 0;
            mCaret = mText.size();
        }
        else if (!key.C && !key.utf8.empty())
            Insert(key.utf8);
        break;
    default:
        break;
    }
    KeepCaretVisible();
    return Outcome::Editing;
}

double TextEntryView::XOf(std::size_t offset) const
{
    return mFont ? mFont->Advance(std::string_view(mText).substr(0, offset), mTextPx) : 0.0;
}

// Measures every character boundary from the start of the text and keeps the nearest. With
// boundaries at 0, 10 and 20 and a local position of 14, the distances are 14, 4 and 6, so the
// second wins. A tie keeps the earlier boundary, and without a font the result is 0.
std::size_t TextEntryView::OffsetAt(float x) const
{
    const double local = x - (mRect.L + kInset) + mScrollX;
    std::size_t best = 0;
    double bestDistance = std::abs(local);
    for (std::size_t pos = 0; pos < mText.size();)
    {
        pos = utf8::Next(mText, pos);
        const double d = std::abs(XOf(pos) - local);
        if (d < bestDistance) best = pos, bestDistance = d;
    }
    return best;
}

void TextEntryView::MouseDown(float x, bool selectAll)
{
    mBlink = 0;
    if (selectAll)
    {
        mAnchor = 0;
        mCaret = mText.size();
        return;
    }
    MoveCaret(OffsetAt(x), false);
}

void TextEntryView::MouseDrag(float x)
{
    MoveCaret(OffsetAt(x), true);
    KeepCaretVisible();
}

void TextEntryView::KeepCaretVisible()
{
    // Scrolls only as far as needed. With a width of 94 and the caret at 120, mScrollX goes from 0
    // to 26; a caret then moved to 10 brings it back to 10. The left check comes last, so the
    // caret's start wins when the field is narrower than its insets.
    const double width = mRect.W() - 2.f * kInset;
    const double caretX = XOf(mCaret);
    if (caretX - mScrollX > width) mScrollX = static_cast<float>(caretX - width);
    if (caretX - mScrollX < 0.0) mScrollX = static_cast<float>(caretX);
}

bool TextEntryView::Tick()
{
    ++mBlink;
    // True at counts 25, 50 and so on, exactly where the parity tested in Draw flips: 0 to 24
    // shows the caret, 25 to 49 hides it.
    return mBlink % kBlinkTicks == 0;
}

void TextEntryView::Draw(cairo_t* cr) const
{
    using namespace overlay;
    Fill(cr, mStyle.textEntryBGColor, mRect);
    Frame(cr, kHighlight, mRect);
    if (!mFont) return;
    cairo_save(cr);
    const IRECT inner = mRect.GetPadded(-1.f);
    cairo_rectangle(cr, inner.L, inner.T, inner.W(), inner.H());
    // Scrolled text can reach beyond the field on both sides; the clip keeps it off the frame
    // until cairo_restore.
    cairo_clip(cr);
    const double x0 = mRect.L + kInset - mScrollX;
    const double ascent = mFont->Ascent(mTextPx), descent = mFont->Descent(mTextPx);
    // Centres the span from ascent to descent: with MH() 20, ascent 12 and descent 4 the baseline
    // is 24, and the text spans 12 to 28.
    const double baseline = std::round(mRect.MH() + 0.5 * (ascent - descent));
    if (mCaret != mAnchor)
    {
        const auto [from, to] = std::minmax(mCaret, mAnchor);
        Fill(cr, kSelection,
             IRECT(static_cast<float>(x0 + XOf(from)), static_cast<float>(baseline - ascent),
                   static_cast<float>(x0 + XOf(to)), static_cast<float>(baseline + descent)));
    }
    SetColor(cr, mStyle.textEntryFGColor);
    mFont->Draw(cr, mText, x0, baseline, mTextPx);
    if ((mBlink / kBlinkTicks) % 2 == 0)
    {
        // A line one pixel wide is sharp only when centred on a half pixel.
        const double cx = std::round(x0 + XOf(mCaret)) + 0.5;
        cairo_set_line_width(cr, 1.0);
        cairo_move_to(cr, cx, baseline - ascent);
        cairo_line_to(cr, cx, baseline + descent);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}
