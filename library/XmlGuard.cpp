// A tag scanner that runs in constant stack space.
#include "library/XmlGuard.h"

#include <algorithm>
#include <string>
#include <tinyxml.h>

int XmlNestingDepth(std::string_view text, int limit)
{
    int depth = 0;
    int deepest = 0;
    std::size_t at = 0;
    const auto skipPast = [&](std::string_view end)
    {
        const std::size_t found = text.find(end, at);
        at = found == std::string_view::npos ? text.size() : found + end.size();
    };
    while (deepest <= limit && (at = text.find('<', at)) != std::string_view::npos)
    {
        const std::string_view rest = text.substr(at);
        if (rest.starts_with("<!--"))
            skipPast("-->");
        else if (rest.starts_with("<![CDATA["))
            skipPast("]]>");
        else if (rest.starts_with("<?"))
            skipPast("?>");
        else if (rest.starts_with("<!"))
            skipPast(">");
        else if (rest.starts_with("</"))
        {
            skipPast(">");
            if (depth > 0) --depth;
        }
        else
        {
            // An opening tag: find its end outside quoted attribute values.
            char quote = 0;
            std::size_t i = at + 1;
            for (; i < text.size(); ++i)
            {
                const char c = text[i];
                if (quote)
                {
                    if (c == quote) quote = 0;
                }
                else if (c == '"' || c == '\'')
                    quote = c;
                else if (c == '>')
                    break;
            }
            const bool closesItself = i < text.size() && text[i - 1] == '/';
            // An unterminated tag still opens an element for the parser.
            if (!closesItself) deepest = std::max(deepest, ++depth);
            at = i < text.size() ? i + 1 : text.size();
        }
    }
    return deepest;
}

bool ParseXmlGuarded(TiXmlDocument& document, std::string_view text)
{
    // A byte-order mark, as text editors may add one; the parser would take it for text before the root.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    if (text.size() > kMaxXmlBytes || XmlNestingDepth(text, kMaxXmlDepth) > kMaxXmlDepth) return false;
    // Parse wants a terminated string; the copy also stops the parse at the first zero byte, as a file read would.
    const std::string terminated(text);
    document.Parse(terminated.c_str(), nullptr, TIXML_ENCODING_LEGACY);
    return !document.Error();
}
