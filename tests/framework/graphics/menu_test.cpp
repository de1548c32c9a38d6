// Popup menus inside the editor: placement in small editors, scrolling, submenus, check marks and dismissal.
#include "tests/framework/graphics/TestEditor.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace
{
// Opens popup menus over a ProbeControl and steers them with the mouse, wheel and keyboard events
// a user would cause. GetMenuItemRect() takes the menu level, 0 for the main menu and 1 for an
// open submenu, then the entry's index, and tells where to point. The outcome reaches the probe
// through OnPopupMenuSelection(), with the menu that was chosen from, or null after a dismissal.
void FillMenu(IPopupMenu& menu, int n)
{
    for (int i = 0; i < n; ++i) menu.AddItem(("Entry " + std::to_string(i)).c_str());
}

// Edges that coincide count as inside.
bool Inside(const IRECT& inner, const IRECT& outer)
{
    return inner.L >= outer.L && inner.T >= outer.T && inner.R <= outer.R && inner.B <= outer.B;
}
} // namespace

TEST(Menu, ALongMenuStaysInsideATinyEditorAndScrolls)
{
    TestEditor e(EAPI::kAAX, 120, 90);
    auto* probe = e.Attach(new ProbeControl(IRECT(80, 60, 110, 80)));
    IPopupMenu menu;
    FillMenu(menu, 40);
    e.g->CreatePopupMenu(*probe, menu, probe->GetRECT());
    // The negative padding shrinks the bounds by 3 units a side, so the menu's outer rim may
    // overhang the editor by that much.
    EXPECT_TRUE(Inside(e.g->GetMenuBounds().GetPadded(-3.f), e.g->GetBounds()));
    IRECT last;
    EXPECT_FALSE(e.g->GetMenuItemRect(0, 39, last)) << "the last entry starts out of view";
    // Twenty steps down have to bring entry 39 of 40 into view; further down there is nothing to
    // show.
    for (int i = 0; i < 20; ++i) e.g->OnMouseWheel(60, 40, IMouseMod(), -1.f);
    ASSERT_TRUE(e.g->GetMenuItemRect(0, 39, last));
    EXPECT_TRUE(Inside(last, e.g->GetBounds()));
    // The pointer is moved over the entry before the press, as a real mouse would be.
    e.g->OnMouseMove(last.MW(), last.MH(), IMouseMod());
    e.Click(last.MW(), last.MH());
    EXPECT_EQ(probe->chosenMenu, &menu);
    EXPECT_EQ(probe->chosenItem, 39);
    EXPECT_FALSE(e.g->IsPopupMenuOpen());
}

TEST(Menu, SubmenusOpenOnHoverAndReportTheirOwnChoice)
{
    TestEditor e(EAPI::kAAX, 160, 120);
    auto* probe = e.Attach(new ProbeControl(IRECT(130, 0, 160, 20)));
    IPopupMenu menu;
    menu.AddItem("Title");
    menu.AddSeparator();
    IPopupMenu* sub = menu.AddSubmenu("More");
    sub->AddItem("One");
    sub->AddItem("Two", IPopupMenu::kChecked);
    e.g->CreatePopupMenu(*probe, menu, probe->GetRECT());
    IRECT more, two;
    // The title is entry 0 and the separator entry 1, so "More" is entry 2.
    ASSERT_TRUE(e.g->GetMenuItemRect(0, 2, more));
    // The submenu opens on the move itself; its entries are asked for without a timer tick in
    // between.
    e.g->OnMouseMove(more.MW(), more.MH(), IMouseMod());
    ASSERT_TRUE(e.g->GetMenuItemRect(1, 1, two));
    EXPECT_TRUE(Inside(two, e.g->GetBounds())) << "a submenu at the right edge opens to the left";
    EXPECT_TRUE(sub->GetItem(1)->GetChecked());
    // A separator takes no click and leaves the menu open.
    IRECT separator;
    ASSERT_TRUE(e.g->GetMenuItemRect(0, 1, separator));
    e.Click(separator.MW(), separator.MH());
    EXPECT_TRUE(e.g->IsPopupMenuOpen());
    // The pointer left "More" for the separator, so it returns there first to have the submenu
    // open before going on to "Two".
    e.g->OnMouseMove(more.MW(), more.MH(), IMouseMod());
    e.g->OnMouseMove(two.MW(), two.MH(), IMouseMod());
    e.Click(two.MW(), two.MH());
    EXPECT_EQ(probe->chosenMenu, sub);
    // The index counts within the submenu, where "Two" is entry 1.
    EXPECT_EQ(probe->chosenItem, 1);
}

TEST(Menu, AClickOutsideOrEscapeDismissesIt)
{
    TestEditor e(EAPI::kAAX, 300, 200);
    auto* probe = e.Attach(new ProbeControl(IRECT(0, 0, 20, 20)));
    auto* other = e.Attach(new ProbeControl(IRECT(200, 150, 300, 200)));
    IPopupMenu menu;
    FillMenu(menu, 3);
    e.g->CreatePopupMenu(*probe, menu, probe->GetRECT());
    // The point lies inside the other probe and away from the menu, so a click passed on would be
    // counted there.
    e.Click(250, 180);
    EXPECT_EQ(probe->selections, 1);
    EXPECT_EQ(probe->chosenMenu, nullptr);
    EXPECT_EQ(other->downs, 0) << "the dismissing click goes no further";
    e.g->CreatePopupMenu(*probe, menu, probe->GetRECT());
    IKeyPress escape;
    escape.key = EKey::Escape;
    EXPECT_TRUE(e.g->OnKeyDown(escape));
    EXPECT_EQ(probe->selections, 2);
    EXPECT_EQ(probe->chosenMenu, nullptr);
}

TEST(Menu, PressDragReleaseChoosesToo)
{
    TestEditor e;
    auto* probe = e.Attach(new ProbeControl(IRECT(0, 0, 40, 20)));
    IPopupMenu menu;
    FillMenu(menu, 3);
    e.g->CreatePopupMenu(*probe, menu, probe->GetRECT());
    IRECT item;
    ASSERT_TRUE(e.g->GetMenuItemRect(0, 2, item));
    e.g->OnMouseUp(10, 10, IMouseMod(true)); // the release of the press that opened it
    EXPECT_TRUE(e.g->IsPopupMenuOpen());
    // The button is still down from the press that opened the menu; releasing it over an entry
    // chooses that entry without a second press.
    e.g->OnMouseDrag(item.MW(), item.MH(), 0, item.MH() - 10, IMouseMod(true));
    e.g->OnMouseUp(item.MW(), item.MH(), IMouseMod(true));
    EXPECT_EQ(probe->chosenItem, 2);
}
