// A popup menu: items with texts, flags and submenus, and the item chosen when it closed.
#pragma once

#include <memory>
#include <string>
#include <vector>

class IPopupMenu
{
public:
    enum Flags
    {
        kNoFlags = 0,
        kDisabled = 1,
        kTitle = 2,
        kChecked = 4,
        kSeparator = 8,
    };

    class Item
    {
    public:
        Item(const char* text, int flags) : mText(text ? text : ""), mFlags(flags) {}
        const char* GetText() const { return mText.c_str(); }
        bool GetEnabled() const { return !(mFlags & kDisabled); }
        bool GetChecked() const { return mFlags & kChecked; }
        bool GetIsSeparator() const { return mFlags & kSeparator; }
        void SetChecked(bool checked) { mFlags = checked ? (mFlags | kChecked) : (mFlags & ~kChecked); }
        IPopupMenu* GetSubmenu() const { return mSubmenu.get(); }

    private:
        friend class IPopupMenu;
        std::string mText;
        int mFlags;
        std::unique_ptr<IPopupMenu> mSubmenu;
    };

    IPopupMenu() = default;
    IPopupMenu(const IPopupMenu&) = delete;
    IPopupMenu& operator=(const IPopupMenu&) = delete;

    // Each returns the new item's index.
    int AddItem(const char* text, int flags = kNoFlags);
    int AddSeparator();
    // The new submenu belongs to this menu; the pointer stays valid until Clear.
    IPopupMenu* AddSubmenu(const char* text, int* itemIndex = nullptr);

    int NItems() const { return static_cast<int>(mItems.size()); }
    Item* GetItem(int index) { return index >= 0 && index < NItems() ? &mItems[index] : nullptr; }
    const Item* GetItem(int index) const { return index >= 0 && index < NItems() ? &mItems[index] : nullptr; }
    void CheckItem(int index, bool checked);
    void Clear();

    // Set when the menu closes: the chosen item of this menu, or -1.
    int GetChosenItemIdx() const { return mChosen; }
    void SetChosenItemIdx(int index) { mChosen = index; }

private:
    std::vector<Item> mItems;
    int mChosen = -1;
};
