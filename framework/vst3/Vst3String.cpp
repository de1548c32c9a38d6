// UTF-8 and UTF-16 conversion for the interface's text fields.
#include "framework/vst3/Vst3String.h"

#include "framework/os/Utf8.h"

#include <algorithm>

namespace vst
{
namespace
{
// Converts text between UTF-8 and the fixed-size fields of the interface. Bad input never fails a
// conversion: undecodable sequences and lone surrogates become this character. The copying
// functions cut text that is too long and always end it with a zero.
constexpr char32_t kReplacement = 0xFFFD;

// Decodes one UTF-8 character at `pos`; malformed input yields the replacement character and one byte.
char32_t DecodeUtf8(std::string_view text, std::size_t& pos)
{
    const auto lead = static_cast<unsigned char>(text[pos++]);
    if (lead < 0x80) return lead;
    int extra = 0;
    char32_t code = 0;
    if ((lead & 0xE0) == 0xC0)
        extra = 1, code = lead & 0x1F;
    else if ((lead & 0xF0) == 0xE0)
        extra = 2, code = lead & 0x0F;
    else if ((lead & 0xF8) == 0xF0)
        extra = 3, code = lead & 0x07;
    else
        return kReplacement;
    // A sequence cut off by the end of the text uses up the rest, so the caller's loop ends.
    if (pos + static_cast<std::size_t>(extra) > text.size()) return pos = text.size(), kReplacement;
    for (int i = 0; i < extra; ++i)
    {
        const auto next = static_cast<unsigned char>(text[pos]);
        // The unexpected byte isn't consumed and is decoded next: C3 41 gives the replacement
        // character, then "A".
        if ((next & 0xC0) != 0x80) return kReplacement;
        code = code << 6 | (next & 0x3F);
        ++pos;
    }
    if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return kReplacement;
    return code;
}

} // namespace

void CopyUtf16(std::string_view text, char16* out, std::size_t size)
{
    if (!out || size == 0) return;
    std::size_t written = 0;
    std::size_t pos = 0;
    while (pos < text.size())
    {
        const char32_t code = DecodeUtf8(text, pos);
        const std::size_t units = code >= 0x10000 ? 2 : 1;
        // Keeps room for the terminator and never splits a pair: with `size` 4 and two units
        // written, a two-unit character is dropped.
        if (written + units >= size) break;
        if (units == 2)
        {
            // U+1F600 leaves 0xF600 after the subtraction, giving D83D and DE00.
            out[written++] = static_cast<char16>(0xD800 + ((code - 0x10000) >> 10));
            out[written++] = static_cast<char16>(0xDC00 + ((code - 0x10000) & 0x3FF));
        }
        else
            out[written++] = static_cast<char16>(code);
    }
    // Clears the whole tail, which also writes the terminator.
    std::fill(out + written, out + size, u'\0');
}

std::string ToUtf8(const char16* text, std::size_t size)
{
    std::string out;
    if (!text) return out;
    for (std::size_t i = 0; i < size && text[i]; ++i)
    {
        char32_t code = text[i];
        // The `++i` below consumes the second half of the pair.
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < size && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
            code = 0x10000 + ((code - 0xD800) << 10) + (text[++i] - 0xDC00);
        else if (code >= 0xD800 && code <= 0xDFFF)
            code = kReplacement;
        utf8::Append(out, code);
    }
    return out;
}

void CopyBytes(std::string_view text, char8* out, std::size_t size)
{
    if (!out || size == 0) return;
    const std::size_t length = std::min(text.size(), size - 1);
    std::copy_n(text.data(), length, out);
    std::fill(out + length, out + size, '\0');
}
} // namespace vst
