// Building popup menus.
#include "framework/graphics/IPopupMenu.h"

// Appends to a single growing list, so a new item's index is the count before the append;
// separators and submenus go through the same path.
int IPopupMenu::AddItem(const char* text, int flags)
{
    mItems.emplace_back(text, flags);
    return NItems() - 1;
}

int IPopupMenu::AddSeparator()
{
    return AddItem("", kSeparator);
}

IPopupMenu* IPopupMenu::AddSubmenu(const char* text, int* itemIndex)
{
    const int index = AddItem(text);
    mItems[index].mSubmenu = std::make_unique<IPopupMenu>();
    if (itemIndex) *itemIndex = index;
    // The submenu is allocated separately, so this pointer survives growth of mItems.
    return mItems[index].mSubmenu.get();
}

void IPopupMenu::CheckItem(int index, bool checked)
{
    if (Item* item = GetItem(index)) item->SetChecked(checked);
}

void IPopupMenu::Clear()
{
    mItems.clear();
    mChosen = -1;
}
