// Layout, hit testing, scrolling and drawing of open popup menus.
#include "framework/graphics/PopupMenuView.h"

#include "framework/graphics/IPopupMenu.h"
#include "framework/graphics/OverlayStyle.h"
#include "framework/graphics/TrueTypeFont.h"

#include <algorithm>
#include <cmath>

namespace
{
// Runs a chain of open menu panels in mPanels: index 0 is the root menu and each later panel is a
// submenu of the one before. MakePanel measures a menu, Place positions it, and OpenSubmenu cuts
// the chain at a level before adding to it. Mouse calls find the panel with PanelAt and the row
// with ItemAt, then change hover, scroll or the chain. Menus are referenced, not copied, and must
// not gain or lose items while shown, because row positions are measured when a panel opens.
constexpr float kMargin = 2.f;
} // namespace

PopupMenuView::PopupMenuView(IPopupMenu& menu, const IRECT& anchor, const IRECT& area, TrueTypeFont* font, float ui)
    : mArea(area.GetPadded(-kMargin)), mFont(font), mItemH(std::round(20.f * ui)), mSeparatorH(std::round(9.f * ui)),
      mTextPx(13.f * ui), mPad(std::round(8.f * ui)), mCheckW(std::round(18.f * ui)), mArrowW(std::round(16.f * ui)),
      mScrollRowH(std::round(14.f * ui))
{
    menu.SetChosenItemIdx(-1);
    Panel panel = MakePanel(menu);
    Place(panel, anchor, false);
    mPanels.push_back(panel);
}

// Row i spans tops[i] to tops[i + 1], so tops has one entry more than there are items, the last
// being the full height. At ui 1, item, separator, item gives 0, 20, 29, 49.
PopupMenuView::Panel PopupMenuView::MakePanel(IPopupMenu& menu) const
{
    Panel panel{&menu, IRECT(), {}};
    float y = 0.f, textW = 0.f;
    for (int i = 0; i < menu.NItems(); ++i)
    {
        panel.tops.push_back(y);
        const IPopupMenu::Item* item = menu.GetItem(i);
        y += item->GetIsSeparator() ? mSeparatorH : mItemH;
        if (mFont) textW = std::max(textW, static_cast<float>(mFont->Advance(item->GetText(), mTextPx)));
    }
    panel.tops.push_back(y);
    const float w = std::ceil(mCheckW + textW + mArrowW + mPad);
    // The extra 2 is the one-pixel border above and below that View takes off again. A menu taller
    // than the area is cut to its height and scrolls.
    panel.rect = IRECT(0.f, 0.f, std::min(w, mArea.W()), std::min(y + 2.f, mArea.H()));
    panel.scrollable = y + 2.f > mArea.H();
    return panel;
}

void PopupMenuView::Place(Panel& panel, const IRECT& anchor, bool beside) const
{
    const float w = panel.rect.W(), h = panel.rect.H();
    float x, y;
    if (beside)
    {
        // Overlaps the parent by a pixel, and flips to its left side when the right has no room.
        x = anchor.R - 1.f;
        if (x + w > mArea.R) x = anchor.L - w + 1.f;
        // One pixel up makes up for the new panel's border, so the first row of an unscrolled
        // panel lines up with the parent item.
        y = anchor.T - 1.f;
    }
    else
    {
        x = anchor.L;
        y = anchor.B;
        // Opens above the anchor only if the whole panel fits there; otherwise GetKeptInside
        // pushes it up from below, over the anchor if need be.
        if (y + h > mArea.B && anchor.T - h >= mArea.T) y = anchor.T - h;
    }
    panel.rect = IRECT::MakeXYWH(std::round(x), std::round(y), w, h).GetKeptInside(mArea);
}

// The part of a panel where rows show: inside the border and, if scrollable, between the two
// scroll rows. Hit tests, scroll limits and drawing share it so that they agree.
IRECT PopupMenuView::View(const Panel& panel) const
{
    IRECT view = panel.rect.GetPadded(-1.f);
    if (panel.scrollable)
    {
        view.T += mScrollRowH;
        view.B -= mScrollRowH;
    }
    return view;
}

// Gives -1 on the border and scroll rows, which callers pass straight to GetItem to get null. With
// scroll 30, a point 5 below the view's top is at content position 35.
int PopupMenuView::ItemAt(const Panel& panel, float y) const
{
    const IRECT view = View(panel);
    if (y < view.T || y >= view.B) return -1;
    const float contentY = y - view.T + panel.scroll;
    for (int i = 0; i + 1 < static_cast<int>(panel.tops.size()); ++i)
        if (contentY >= panel.tops[i] && contentY < panel.tops[i + 1]) return i;
    return -1;
}

// Searches from the deepest panel, since submenus overlap their parents and are drawn over them.
int PopupMenuView::PanelAt(float x, float y) const
{
    for (int level = NLevels() - 1; level >= 0; --level)
        if (mPanels[level].rect.Contains(x, y)) return level;
    return -1;
}

void PopupMenuView::ScrollBy(Panel& panel, float dy) const
{
    const float maxScroll = std::max(0.f, panel.tops.back() - View(panel).H());
    panel.scroll = std::clamp(panel.scroll + dy, 0.f, maxScroll);
}

// False for a bad index, leaving rect alone, but also for a row partly or wholly scrolled out, in
// which case rect is still filled in.
bool PopupMenuView::ItemRect(int level, int item, IRECT& rect) const
{
    if (level < 0 || level >= NLevels()) return false;
    const Panel& panel = mPanels[level];
    if (item < 0 || item + 1 >= static_cast<int>(panel.tops.size())) return false;
    const IRECT view = View(panel);
    rect =
        IRECT(view.L, view.T + panel.tops[item] - panel.scroll, view.R, view.T + panel.tops[item + 1] - panel.scroll);
    return rect.T >= view.T && rect.B <= view.B;
}

IRECT PopupMenuView::Bounds() const
{
    IRECT bounds;
    // The padding covers the shadow, which Draw shifts by two pixels.
    for (const Panel& panel : mPanels) bounds = bounds.Union(panel.rect.GetPadded(3.f));
    return bounds;
}

void PopupMenuView::OpenSubmenu(int level, int item)
{
    // Deeper panels go first, so an item without a submenu just ends the chain here. Neither level
    // nor item is checked; callers pass valid ones.
    mPanels.resize(static_cast<std::size_t>(level) + 1);
    IPopupMenu* sub = mPanels[level].menu->GetItem(item)->GetSubmenu();
    if (!sub) return;
    sub->SetChosenItemIdx(-1);
    IRECT itemRect;
    // The result is ignored because a half-hidden item still needs its row position as anchor.
    ItemRect(level, item, itemRect);
    Panel panel = MakePanel(*sub);
    Place(panel, IRECT(mPanels[level].rect.L, itemRect.T, mPanels[level].rect.R, itemRect.B), true);
    // May reallocate mPanels, so a Panel reference held by the caller must not be used after this
    // call.
    mPanels.push_back(panel);
}

void PopupMenuView::MouseMove(float x, float y)
{
    mRestX = x;
    mRestY = y;
    const int level = PanelAt(x, y);
    if (level < 0)
    {
        // Leaving every panel keeps the open submenus, so a diagonal move toward a submenu does not close it.
        for (Panel& panel : mPanels) panel.hover = -1;
        return;
    }
    Panel& panel = mPanels[level];
    const int item = ItemAt(panel, y);
    // Hover in the other panels is left as is, so the parent item stays lit while the pointer is
    // in its submenu.
    panel.hover = item;
    const IPopupMenu::Item* entry = panel.menu->GetItem(item);
    if (!entry || entry->GetIsSeparator() || !entry->GetEnabled()) return;
    mDragSelect = true;
    if (entry->GetSubmenu())
    {
        // A submenu that is already open keeps its scroll and deeper panels instead of being
        // rebuilt on each move.
        if (level + 1 >= NLevels() || mPanels[level + 1].menu != entry->GetSubmenu()) OpenSubmenu(level, item);
    }
    else if (level + 1 < NLevels())
        mPanels.resize(static_cast<std::size_t>(level) + 1);
}

PopupMenuView::Outcome PopupMenuView::MouseDown(float x, float y)
{
    const int level = PanelAt(x, y);
    if (level < 0) return Outcome::Dismissed;
    Panel& panel = mPanels[level];
    const IRECT view = View(panel);
    if (panel.scrollable && y < view.T)
    {
        ScrollBy(panel, -mItemH);
        return Outcome::Open;
    }
    if (panel.scrollable && y >= view.B)
    {
        ScrollBy(panel, mItemH);
        return Outcome::Open;
    }
    const int item = ItemAt(panel, y);
    const IPopupMenu::Item* entry = panel.menu->GetItem(item);
    if (!entry || entry->GetIsSeparator() || !entry->GetEnabled()) return Outcome::Open;
    if (entry->GetSubmenu())
    {
        OpenSubmenu(level, item);
        return Outcome::Open;
    }
    mChosenMenu = panel.menu;
    mChosenItem = item;
    panel.menu->SetChosenItemIdx(item);
    return Outcome::Chosen;
}

PopupMenuView::Outcome PopupMenuView::MouseUp(float x, float y)
{
    // A press that opened the menu may be dragged onto an item and released there.
    if (!mDragSelect) return Outcome::Open;
    const int level = PanelAt(x, y);
    if (level < 0) return Outcome::Open;
    const Panel& panel = mPanels[level];
    const IPopupMenu::Item* entry = panel.menu->GetItem(ItemAt(panel, y));
    // Only a plain enabled item reaches MouseDown, which records the choice; on a submenu item it
    // would rebuild the open panel.
    if (!entry || entry->GetSubmenu() || entry->GetIsSeparator() || !entry->GetEnabled()) return Outcome::Open;
    return MouseDown(x, y);
}

void PopupMenuView::Wheel(float x, float y, float d)
{
    const int level = PanelAt(x, y);
    if (level < 0 || !mPanels[level].scrollable) return;
    // A positive d scrolls toward the top: d = 1 with 20-pixel items moves by -60, within the
    // limits ScrollBy sets.
    ScrollBy(mPanels[level], -d * 3.f * mItemH);
    // Deeper panels were placed beside a row that may have moved, so they close.
    mPanels.resize(static_cast<std::size_t>(level) + 1);
}

// Scrolls half an item per call while the position last stored by MouseMove is over a scroll row.
// The result turns false once the end is reached.
bool PopupMenuView::Tick()
{
    const int level = PanelAt(mRestX, mRestY);
    if (level < 0 || !mPanels[level].scrollable) return false;
    Panel& panel = mPanels[level];
    const IRECT view = View(panel);
    const float before = panel.scroll;
    if (mRestY < view.T)
        ScrollBy(panel, -0.5f * mItemH);
    else if (mRestY >= view.B)
        ScrollBy(panel, 0.5f * mItemH);
    return panel.scroll != before;
}

void PopupMenuView::Draw(cairo_t* cr) const
{
    using namespace overlay;
    for (const Panel& panel : mPanels)
    {
        Fill(cr, IColor(60, 0, 0, 0), panel.rect.GetTranslated(2.f, 2.f));
        Fill(cr, kPanel, panel.rect);
        Frame(cr, kBorder, panel.rect);
        const IRECT view = View(panel);
        cairo_save(cr);
        cairo_rectangle(cr, view.L, view.T, view.W(), view.H());
        cairo_clip(cr);
        for (int i = 0; i < panel.menu->NItems(); ++i)
        {
            const IPopupMenu::Item* item = panel.menu->GetItem(i);
            const IRECT r(view.L, view.T + panel.tops[i] - panel.scroll, view.R,
                          view.T + panel.tops[i + 1] - panel.scroll);
            if (r.B < view.T || r.T > view.B) continue;
            if (item->GetIsSeparator())
            {
                Fill(cr, kSeparator,
                     IRECT(r.L + mPad * 0.5f, std::floor(r.MH()), r.R - mPad * 0.5f, std::floor(r.MH()) + 1.f));
                continue;
            }
            const bool hot = i == panel.hover && item->GetEnabled();
            if (hot) Fill(cr, kHighlight, r);
            const IColor ink = !item->GetEnabled() ? kTextDisabled : hot ? kHighlightText : kText;
            SetColor(cr, ink);
            if (item->GetChecked())
            {
                const float s = mCheckW * 0.5f, cx = r.L + mCheckW * 0.5f, cy = r.MH();
                cairo_set_line_width(cr, std::max(1.5, mCheckW / 9.0));
                cairo_move_to(cr, cx - s * 0.45, cy);
                cairo_line_to(cr, cx - s * 0.1, cy + s * 0.35);
                cairo_line_to(cr, cx + s * 0.5, cy - s * 0.4);
                cairo_stroke(cr);
            }
            if (item->GetSubmenu())
            {
                const float cx = r.R - mArrowW * 0.5f, cy = r.MH(), s = mItemH * 0.18f;
                cairo_move_to(cr, cx - s * 0.6, cy - s);
                cairo_line_to(cr, cx + s * 0.6, cy);
                cairo_line_to(cr, cx - s * 0.6, cy + s);
                cairo_close_path(cr);
                cairo_fill(cr);
            }
            if (mFont)
            {
                // Centres the text's height on the row: with ascent 12 and descent 4 the baseline
                // is 4 below the middle.
                const double baseline = r.MH() + 0.5 * (mFont->Ascent(mTextPx) - mFont->Descent(mTextPx));
                mFont->Draw(cr, item->GetText(), r.L + mCheckW, baseline, mTextPx);
            }
        }
        // The scroll arrows lie outside the view, so the clip has to go before they are drawn.
        cairo_restore(cr);
        if (panel.scrollable)
        {
            SetColor(cr, kText);
            const float cx = view.MW(), s = mScrollRowH * 0.3f;
            const float up = view.T - mScrollRowH * 0.5f, down = view.B + mScrollRowH * 0.5f;
            if (panel.scroll > 0.f)
            {
                cairo_move_to(cr, cx - s, up + s * 0.5);
                cairo_line_to(cr, cx + s, up + s * 0.5);
                cairo_line_to(cr, cx, up - s * 0.5);
                cairo_close_path(cr);
                cairo_fill(cr);
            }
            if (panel.scroll < panel.tops.back() - view.H())
            {
                cairo_move_to(cr, cx - s, down - s * 0.5);
                cairo_line_to(cr, cx + s, down - s * 0.5);
                cairo_line_to(cr, cx, down + s * 0.5);
                cairo_close_path(cr);
                cairo_fill(cr);
            }
        }
    }
}
