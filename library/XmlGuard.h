// Limits that a text must meet before TinyXML may parse it: its parser recurses once per open element, and a deep
// enough nesting overflows the stack.
#pragma once

#include <cstddef>
#include <string_view>

class TiXmlDocument;

// A preset of the largest plug-in is some 30 kB and four elements deep.
inline constexpr std::size_t kMaxXmlBytes = 4 << 20;
inline constexpr int kMaxXmlDepth = 32;

// The deepest element nesting of the text, counted from its tags alone; stops counting above `limit`.
int XmlNestingDepth(std::string_view text, int limit);

// Parses `text` into `document` when it is at most kMaxXmlBytes long and nests at most kMaxXmlDepth deep; bytes are
// taken as they stand (legacy encoding), so a byte that is not UTF-8 cannot make the parser step over a quote. True
// when the document parsed without error.
bool ParseXmlGuarded(TiXmlDocument& document, std::string_view text);
