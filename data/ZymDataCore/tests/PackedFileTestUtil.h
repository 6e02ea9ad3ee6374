// Test helpers for packed files: their two lengths and zlib stream read and written with plain zlib,
// and the type GUID inside the text.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <regex>
#include <string>
#include <vector>

namespace ZymTest
{

// The bytes of a packed file holding the text: its length, the compressed length (both 32-bit
// little-endian), the zlib stream.
inline std::vector<char> Pack(const std::string& text)
{
    uLongf size = compressBound(text.size());
    std::vector<char> bytes(8 + size);
    compress(reinterpret_cast<Bytef*>(bytes.data() + 8), &size, reinterpret_cast<const Bytef*>(text.data()),
             text.size());
    bytes.resize(8 + size);
    const uint32_t lengths[2] = {uint32_t(text.size()), uint32_t(size)};
    for (int i = 0; i < 8; ++i)
        bytes[i] = char(lengths[i / 4] >> (8 * (i % 4)));
    return bytes;
}

inline uint32_t LengthAt(const std::vector<char>& bytes, std::size_t offset)
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | uint8_t(bytes[offset + i]);
    return value;
}

// The text of a packed file; false unless the first length is the text's, the second the bytes that
// follow, and they inflate with plain zlib to exactly the text.
inline bool Unpack(const std::vector<char>& bytes, std::string& text)
{
    if (bytes.size() < 8 || LengthAt(bytes, 4) != bytes.size() - 8)
        return false;
    uLongf size = LengthAt(bytes, 0);
    text.assign(size, '\0');
    if (uncompress(reinterpret_cast<Bytef*>(&text[0]), &size,
                   reinterpret_cast<const Bytef*>(bytes.data() + 8), uLong(bytes.size() - 8)) != Z_OK)
        return false;
    return size == text.size();
}

// The text with `transform` applied, packed again.
template <class Transform> std::vector<char> Repack(const std::vector<char>& bytes, Transform transform)
{
    std::string text;
    Unpack(bytes, text);
    return Pack(transform(text));
}

// The value of the first m_TypeGuid member in the text; empty when there is none.
inline std::string TypeGuidIn(const std::string& text)
{
    const std::string open = "<m_TypeGuid type=\"AString\">";
    const std::size_t start = text.find(open);
    if (start == std::string::npos)
        return std::string();
    const std::size_t end = text.find("</m_TypeGuid>", start);
    return end == std::string::npos ? std::string()
                                    : text.substr(start + open.size(), end - start - open.size());
}

// A random UUID's text form: 36 lowercase characters, version 4, the standard variant.
inline bool IsVersion4Uuid(const std::string& text)
{
    static const std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    return std::regex_match(text, form);
}

// The text with the GUID replaced by "GUID", for comparing files that differ only in it.
inline std::string WithoutGuid(std::string text, const std::string& guid)
{
    if (guid.empty())
        return text;
    for (std::size_t at = text.find(guid); at != std::string::npos; at = text.find(guid, at))
        text.replace(at, guid.size(), "GUID");
    return text;
}

} // namespace ZymTest
