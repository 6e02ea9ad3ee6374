// PackedRecord: the record of compressed files (text length, packed length, zlib stream) around any
// text, so that fuzz targets of compressed readers reach the text inside.
#pragma once

#include <ZymCoreZip/ACompress.h>

#include <cstdint>
#include <vector>

namespace ZymFuzz
{

// The record of a valid file around any text: its length, the packed length, the packed text.
inline std::vector<char> Packed(const std::vector<char>& text)
{
    std::vector<char> packed;
    if (!ZymCore::ACompress::Compress(text, packed))
        return {};
    std::vector<char> record(8);
    const uint32_t lengths[2] = {static_cast<uint32_t>(text.size()), static_cast<uint32_t>(packed.size())};
    for (int i = 0; i < 8; ++i)
        record[i] = static_cast<char>(lengths[i / 4] >> (8 * (i % 4)));
    record.insert(record.end(), packed.begin(), packed.end());
    return record;
}

// The text inside a record, as long as its first length says.
inline std::vector<char> Unpacked(const std::vector<char>& record)
{
    if (record.size() <= 8)
        return {};
    uint32_t length = 0;
    for (int i = 3; i >= 0; --i)
        length = (length << 8) | static_cast<uint8_t>(record[i]);
    std::vector<char> text(length);
    size_t produced = 0;
    if (!ZymCore::ACompress::Uncompress(std::vector<char>(record.begin() + 8, record.end()), text, &produced))
        return {};
    text.resize(produced);
    return text;
}

} // namespace ZymFuzz
