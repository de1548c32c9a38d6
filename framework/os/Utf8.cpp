// UTF-8 stepping and decoding after RFC 3629.
#include "framework/os/Utf8.h"

namespace utf8
{
namespace
{
bool IsContinuation(unsigned char c)
{
    // Continuation bytes have 10 as their top two bits, so 0x80 to 0xBF.
    return (c & 0xC0) == 0x80;
}
} // namespace

std::size_t Length(std::string_view text)
{
    std::size_t n = 0;
    for (std::size_t pos = 0; pos < text.size(); pos = Next(text, pos)) ++n;
    return n;
}

std::size_t Next(std::string_view text, std::size_t pos)
{
    if (pos >= text.size()) return text.size();
    // One byte is stepped over whatever it is, so loops built on this advance even through
    // malformed text. In "aé" (61 C3 A9) offset 1 leads to 3.
    ++pos;
    while (pos < text.size() && IsContinuation(static_cast<unsigned char>(text[pos]))) ++pos;
    return pos;
}

std::size_t Prev(std::string_view text, std::size_t pos)
{
    if (pos == 0) return 0;
    if (pos > text.size()) pos = text.size();
    --pos;
    while (pos > 0 && IsContinuation(static_cast<unsigned char>(text[pos]))) --pos;
    return pos;
}

std::size_t OffsetOf(std::string_view text, std::size_t index)
{
    std::size_t pos = 0;
    // Walks from the start, so the cost grows with the index.
    for (std::size_t i = 0; i < index && pos < text.size(); ++i) pos = Next(text, pos);
    return pos;
}

char32_t Decode(std::string_view text, std::size_t& pos)
{
    constexpr char32_t kReplacement = 0xFFFD;
    const std::size_t start = pos;
    // The character ends where Next says, so pos moves past a malformed one as a whole. On entry
    // pos must be below text.size(), as the byte there is read.
    const std::size_t end = Next(text, pos);
    pos = end;
    const auto c0 = static_cast<unsigned char>(text[start]);
    const std::size_t n = end - start;
    if (c0 < 0x80) return n == 1 ? c0 : kReplacement;
    int expected = 0;
    char32_t cp = 0;
    // The lead byte tells the length and holds the top bits. E2 82 AC expects 3 bytes and starts
    // with 2; adding six bits twice gives 0x82, then 0x20AC.
    if ((c0 & 0xE0) == 0xC0)
        expected = 2, cp = c0 & 0x1F;
    else if ((c0 & 0xF0) == 0xE0)
        expected = 3, cp = c0 & 0x0F;
    else if ((c0 & 0xF8) == 0xF0)
        expected = 4, cp = c0 & 0x07;
    // Refuses a stray continuation byte, an impossible lead byte, and too few or too many
    // continuation bytes.
    if (expected == 0 || n != static_cast<std::size_t>(expected)) return kReplacement;
    for (std::size_t i = start + 1; i < end; ++i) cp = (cp << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
    return cp;
}

void Append(std::string& out, char32_t codepoint)
{
    if (codepoint < 0x80)
        out += static_cast<char>(codepoint);
    else if (codepoint < 0x800)
    {
        // U+00E9 becomes C3 A9: 0xE9 >> 6 is 3, and its low six bits are 0x29.
        out += static_cast<char>(0xC0 | (codepoint >> 6));
        out += static_cast<char>(0x80 | (codepoint & 0x3F));
    }
    else if (codepoint < 0x10000)
    {
        out += static_cast<char>(0xE0 | (codepoint >> 12));
        out += static_cast<char>(0x80 | ((codepoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codepoint & 0x3F));
    }
    else
    {
        out += static_cast<char>(0xF0 | (codepoint >> 18));
        out += static_cast<char>(0x80 | ((codepoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codepoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codepoint & 0x3F));
    }
}
} // namespace utf8
