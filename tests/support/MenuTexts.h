// A popup menu's item texts in order, "-" for a separator: what a test compares a menu against.
#pragma once

#include "framework/graphics/IPopupMenu.h"

#include <cstddef>
#include <string>
#include <vector>

inline std::vector<std::string> MenuTexts(const IPopupMenu& menu)
{
    std::vector<std::string> texts;
    texts.reserve(static_cast<std::size_t>(menu.NItems()));
    for (int i = 0; i < menu.NItems(); ++i)
        texts.emplace_back(menu.GetItem(i)->GetIsSeparator() ? "-" : menu.GetItem(i)->GetText());
    return texts;
}
