// UTF-8 checks, Windows-1252 decoding and cutting text between characters.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Well-formed UTF-8: no overlong forms, surrogates or code points above U+10FFFF.
bool IsValidUtf8(std::string_view text);

// Each byte as a Windows-1252 character; the five bytes that code page leaves undefined map to the control characters
// of the same number, as the system conversion does.
std::string Windows1252ToUtf8(std::string_view text);

// The text as UTF-8: kept when it already is, otherwise read as Windows-1252 (the code page of older preset files).
std::string ToUtf8(std::string_view text);

// At most `maxBytes` bytes of UTF-8 text, cut before a character that would not fit whole.
std::string CutUtf8(std::string_view text, std::size_t maxBytes);
