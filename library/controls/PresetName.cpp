// Shortening by UTF-8 characters; file names that stay inside their folder.
#include "library/controls/PresetName.h"

#include "framework/os/Utf8.h"

// Shortens names by replacing their middle at character boundaries, and checks that a name cannot
// lead out of its folder.
std::string ShortenPresetName(const std::string& name, int n)
{
    const std::size_t length = utf8::Length(name);
    if (n <= 6 || length < static_cast<std::size_t>(n)) return name;
    // For n = 20, h is 10, the head 8 and the tail 7: with the five-character separator, exactly
    // 20.
    const std::size_t h = static_cast<std::size_t>(n / 2);
    const std::size_t head = h - 2, tail = static_cast<std::size_t>(n) - h - 3;
    return name.substr(0, utf8::OffsetOf(name, head)) + " ... " + name.substr(utf8::OffsetOf(name, length - tail));
}

bool IsSafePresetFileName(const std::string& name)
{
    // An embedded NUL would end the name early in C-string file calls.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}
