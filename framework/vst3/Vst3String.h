// Text across the interface: UTF-8 inside, UTF-16 or fixed-size byte fields outside.
#pragma once

#include "framework/vst3/Vst3Base.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace vst
{
// Writes `text` into a field of `size` UTF-16 units, cut at a character boundary, terminated, zero-filled.
void CopyUtf16(std::string_view text, char16* out, std::size_t size);
template <std::size_t N> void CopyUtf16(std::string_view text, char16 (&out)[N])
{
    CopyUtf16(text, out, N);
}
// Reads at most `size` units of a terminated UTF-16 field; invalid units become U+FFFD.
std::string ToUtf8(const char16* text, std::size_t size);
// Writes `text` into a byte field of `size`, cut to fit, terminated and zero-filled.
void CopyBytes(std::string_view text, char8* out, std::size_t size);
template <std::size_t N> void CopyBytes(std::string_view text, char8 (&out)[N])
{
    CopyBytes(text, out, N);
}
} // namespace vst
