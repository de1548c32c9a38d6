// UTF-8 helpers for editing and shortening text by characters, never splitting one.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace utf8
{
// Number of characters (code points); a stray continuation byte counts as one.
std::size_t Length(std::string_view text);
// Byte offset of the character after / before the one at `pos`.
std::size_t Next(std::string_view text, std::size_t pos);
std::size_t Prev(std::string_view text, std::size_t pos);
// Byte offset of character number `index` (the end when past it).
std::size_t OffsetOf(std::string_view text, std::size_t index);
// Decodes the character at `pos` (U+FFFD for a malformed one) and advances `pos`.
char32_t Decode(std::string_view text, std::size_t& pos);
void Append(std::string& out, char32_t codepoint);
} // namespace utf8
