// The nesting check: a scan that mirrors the parser's tokens and counts open elements.
#include "Serialize/XmlNesting.h"

#include <rapidxml/rapidxml.hpp>

#include <cstring>

namespace ZymCore
{
namespace XmlNesting
{

namespace
{

// The parser's own character classes, so names and attributes end exactly where the parser ends them.
typedef rapidxml::internal::lookup_tables<0> Tables;

bool IsWhitespace(char c)
{
    return Tables::lookup_whitespace[static_cast<unsigned char>(c)] != 0;
}

bool IsNameChar(char c)
{
    return Tables::lookup_node_name[static_cast<unsigned char>(c)] != 0;
}

bool IsAttributeNameChar(char c)
{
    return Tables::lookup_attribute_name[static_cast<unsigned char>(c)] != 0;
}

const char* SkipWhitespace(const char* p)
{
    while (IsWhitespace(*p))
        ++p;
    return p;
}

// The position just after the first occurrence of marker at or after p; null at the end of text.
const char* SkipPast(const char* p, const char* end, const char* marker)
{
    const std::size_t size = std::strlen(marker);
    while (p + size <= end)
    {
        const char* found =
            static_cast<const char*>(std::memchr(p, marker[0], static_cast<std::size_t>(end - p)));
        if (!found || found + size > end)
            return nullptr;
        if (std::memcmp(found, marker, size) == 0)
            return found + size;
        p = found + 1;
    }
    return nullptr;
}

// After "<!DOCTYPE ": up to the '>' outside brackets.
const char* SkipDoctype(const char* p)
{
    while (*p != '>')
    {
        if (*p == '\0')
            return nullptr;
        if (*p == '[')
        {
            ++p;
            int depth = 1;
            while (depth > 0)
            {
                if (*p == '[')
                    ++depth;
                else if (*p == ']')
                    --depth;
                else if (*p == '\0')
                    return nullptr;
                ++p;
            }
        }
        else
            ++p;
    }
    return p + 1;
}

// After '<' and the element name's first character: past the start tag. opens tells whether the
// element has content (ends with '>') rather than being empty ("/>"). Null where the parser fails.
const char* SkipStartTag(const char* p, const char* end, bool& opens)
{
    while (IsNameChar(*p))
        ++p;
    p = SkipWhitespace(p);
    while (IsAttributeNameChar(*p))
    {
        while (IsAttributeNameChar(*p))
            ++p;
        p = SkipWhitespace(p);
        if (*p != '=')
            return nullptr;
        p = SkipWhitespace(p + 1);
        const char quote = *p;
        if (quote != '\'' && quote != '"')
            return nullptr;
        const char* close =
            static_cast<const char*>(std::memchr(p + 1, quote, static_cast<std::size_t>(end - p - 1)));
        if (!close)
            return nullptr;
        p = SkipWhitespace(close + 1);
    }
    if (*p == '>')
    {
        opens = true;
        return p + 1;
    }
    if (p[0] == '/' && p[1] == '>')
    {
        opens = false;
        return p + 2;
    }
    return nullptr;
}

// After "</": past the end tag's '>'; null where the parser fails.
const char* SkipEndTag(const char* p)
{
    while (IsNameChar(*p))
        ++p;
    p = SkipWhitespace(p);
    return *p == '>' ? p + 1 : nullptr;
}

} // namespace

const char* FindTooDeep(const char* text, std::size_t maxDepth)
{
    // The parser stops at the first NUL.
    const char* const end = text + std::strlen(text);
    std::size_t depth = 0;
    const char* p = text;
    if (std::strncmp(p, "\xEF\xBB\xBF", 3) == 0)
        p += 3;
    while (p && p < end)
    {
        // Between top-level nodes the parser takes white space only; anything else ends the parse.
        if (depth == 0)
        {
            p = SkipWhitespace(p);
            if (*p != '<')
                return nullptr;
        }
        const char* open = static_cast<const char*>(std::memchr(p, '<', static_cast<std::size_t>(end - p)));
        if (!open)
            return nullptr;
        const char next = open[1];
        if (next == '/')
        {
            // The parser meets an end tag only inside an element; it skips the name and white
            // space and needs the '>'. At the top level it fails on the missing element name.
            if (depth == 0)
                return nullptr;
            p = SkipEndTag(open + 2);
            --depth;
        }
        else if (next == '?')
        {
            const char* q = open + 2;
            if ((q[0] == 'x' || q[0] == 'X') && (q[1] == 'm' || q[1] == 'M') &&
                (q[2] == 'l' || q[2] == 'L') && IsWhitespace(q[3]))
                q += 4;
            p = SkipPast(q, end, "?>");
        }
        else if (next == '!')
        {
            const char* q = open + 2;
            if (q[0] == '-' && q[1] == '-')
                p = SkipPast(q + 2, end, "-->");
            else if (std::strncmp(q, "[CDATA[", 7) == 0)
                p = SkipPast(q + 7, end, "]]>");
            else if (std::strncmp(q, "DOCTYPE", 7) == 0 && IsWhitespace(q[7]))
                p = SkipDoctype(q + 8);
            else
                p = SkipPast(q, end, ">");
        }
        else
        {
            if (!IsNameChar(next))
                return nullptr;
            bool opens = false;
            p = SkipStartTag(open + 1, end, opens);
            if (p && opens && ++depth > maxDepth)
                return open;
        }
    }
    return nullptr;
}

} // namespace XmlNesting
} // namespace ZymCore
