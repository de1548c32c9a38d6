// An open popup menu drawn inside the editor: a panel per open (sub)menu, kept inside the editor and scrolled when
// longer than it. Device pixels throughout.
#pragma once

#include "framework/graphics/IRECT.h"

#include <cairo.h>
#include <vector>

class TrueTypeFont;
class IPopupMenu;

class PopupMenuView
{
public:
    enum class Outcome
    {
        Open,
        Chosen,
        Dismissed
    };

    // `ui` scales the panel's text and rows (1 at scale 1).
    PopupMenuView(IPopupMenu& menu, const IRECT& anchor, const IRECT& area, TrueTypeFont* font, float ui);

    void MouseMove(float x, float y);
    Outcome MouseDown(float x, float y);
    Outcome MouseUp(float x, float y);
    void Wheel(float x, float y, float d);
    // Scrolls while the mouse rests on a scroll row; true when the picture changed.
    bool Tick();
    void Draw(cairo_t* cr) const;

    IRECT Bounds() const;
    int NLevels() const { return static_cast<int>(mPanels.size()); }
    bool ItemRect(int level, int item, IRECT& rect) const;
    IPopupMenu* ChosenMenu() const { return mChosenMenu; }
    int ChosenItem() const { return mChosenItem; }

private:
    struct Panel
    {
        IPopupMenu* menu;
        IRECT rect;
        std::vector<float> tops; // item tops within the content, and the content's height last
        float scroll = 0.f;
        bool scrollable = false;
        int hover = -1;
    };

    Panel MakePanel(IPopupMenu& menu) const;
    void Place(Panel& panel, const IRECT& anchor, bool beside) const;
    IRECT View(const Panel& panel) const;
    int ItemAt(const Panel& panel, float y) const;
    int PanelAt(float x, float y) const;
    void ScrollBy(Panel& panel, float dy) const;
    void OpenSubmenu(int level, int item);

    IRECT mArea;
    TrueTypeFont* mFont;
    float mItemH, mSeparatorH, mTextPx, mPad, mCheckW, mArrowW, mScrollRowH;
    std::vector<Panel> mPanels;
    IPopupMenu* mChosenMenu = nullptr;
    int mChosenItem = -1;
    bool mDragSelect = false;
    float mRestX = -1.f, mRestY = -1.f;
};
