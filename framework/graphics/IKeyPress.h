// One key press as the editor sees it: a named key or typed UTF-8 text, with modifiers.
#pragma once

#include <string>

enum class EKey
{
    Text, // printable: `utf8` holds the character
    Backspace,
    Delete,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    Enter,
    Escape,
    Tab,
    Other
};

struct IKeyPress
{
    EKey key = EKey::Other;
    std::string utf8;
    bool S = false, C = false, A = false;
};
