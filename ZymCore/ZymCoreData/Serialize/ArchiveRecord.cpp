// ArchiveRecord: length checks, compression and failure reports of the archives.
#include "Serialize/ArchiveRecord.h"

#include <ZymCoreService/AWriteFailure.h>

#include <ZymCoreZip/ACompress.h>
#include <ZymCoreStr/AFileArchive.h>
#include <ZymCoreStr/AFileArchiveException.h>
#include <ZymCoreStr/AFileArchiveStream.h>
#include <ZymCoreService/ALog.h>
#include <ZymCoreService/ALogEvent.h>

#include <algorithm>
#include <string>

namespace ZymCore
{

namespace ArchiveRecord
{

namespace
{

// Archive calls move at most this many bytes at a time; reads grow the buffer by as much.
const std::size_t kChunk = std::size_t(1) << 20;

std::wstring Number(uint64_t value)
{
    return std::to_wstring(value);
}

std::wstring Number(int64_t value)
{
    return std::to_wstring(value);
}

} // namespace

void Report(const std::wstring& message)
{
    TSingleton<ALog>::Instance();
    ALogEvent(LOG_ERROR, message).Raise();
}

void ReportLoad(const std::wstring& where, const std::wstring& reason)
{
    Report(L"Cannot load " + where + L": " + reason);
}

void ReportSave(const std::wstring& where, const std::wstring& reason)
{
    Report(AWriteFailure::Text(std::wstring(), where, reason));
}

bool CheckText(const std::vector<char>& text, const std::wstring& where)
{
    if (text.empty())
    {
        ReportSave(where, L"the document is empty");
        return false;
    }
    if (text.size() > static_cast<std::size_t>(MaxTextLength))
    {
        ReportSave(where, L"the text of " + Number(uint64_t(text.size())) +
                              L" bytes exceeds the largest of " + Number(int64_t(MaxTextLength)));
        return false;
    }
    return true;
}

bool Pack(const std::vector<char>& text, std::vector<char>& packed, const std::wstring& where)
{
    if (!ACompress::Compress(text, packed) || packed.empty())
    {
        ReportSave(where, L"the text could not be compressed");
        return false;
    }
    return true;
}

bool CheckTextLength(int32_t textLength, const std::wstring& where)
{
    if (textLength <= 0 || textLength > MaxTextLength)
    {
        ReportLoad(where, L"the text length " + Number(int64_t(textLength)) + L" is out of range");
        return false;
    }
    return true;
}

bool ExtractLength(AFileArchive& archive, int32_t& length, const std::wstring& where)
{
    try
    {
        archive >> length;
    }
    catch (const AFileArchiveException& error)
    {
        if (error.GetCause() != AFileArchiveException::endOfFile)
            throw;
        ReportLoad(where, L"the archive ends inside the record header");
        return false;
    }
    return true;
}

bool ReadBytes(AFileArchive& archive, std::size_t count, std::size_t extra, std::vector<char>& bytes,
               const std::wstring& where)
{
    AFileArchiveStream stream(&archive);
    std::vector<char> read;
    std::size_t done = 0;
    while (done < count)
    {
        const std::size_t piece = std::min(kChunk, count - done);
        read.resize(done + piece);
        const unsigned got = stream.Read(read.data() + done, static_cast<unsigned>(piece));
        done += got;
        if (got < piece)
        {
            ReportLoad(where, L"the archive ends after " + Number(uint64_t(done)) + L" of " +
                                  Number(uint64_t(count)) + L" bytes");
            return false;
        }
    }
    read.resize(count + extra, '\0');
    bytes.swap(read);
    return true;
}

void WriteBytes(AFileArchive& archive, const std::vector<char>& bytes)
{
    AFileArchiveStream stream(&archive);
    for (std::size_t done = 0; done < bytes.size();)
    {
        const std::size_t piece = std::min(kChunk, bytes.size() - done);
        stream.Write(bytes.data() + done, static_cast<unsigned>(piece));
        done += piece;
    }
}

void WritePacked(AFileArchive& archive, const std::vector<char>& text, const std::vector<char>& packed)
{
    archive << static_cast<int32_t>(text.size());
    archive << static_cast<int32_t>(packed.size());
    WriteBytes(archive, packed);
}

namespace
{

// zlib inflates one compressed byte to at most 1032 bytes; a stream also carries a few bytes of
// header and checksum. A text length beyond this bound cannot come from the compressed bytes.
const uint64_t kMaxInflateRatio = 1032;
const uint64_t kInflateSlack = 64;

// A compressed length read from a record: positive, at most the bytes available, and able to hold a
// text of textLength bytes.
bool CheckPackedLength(int32_t packedLength, int32_t textLength, uint64_t available,
                       const std::wstring& where)
{
    if (packedLength <= 0)
    {
        ReportLoad(where, L"the compressed length " + Number(int64_t(packedLength)) + L" is out of range");
        return false;
    }
    if (static_cast<uint64_t>(packedLength) > available)
    {
        ReportLoad(where, L"the compressed length " + Number(int64_t(packedLength)) + L" exceeds the " +
                              Number(available) + L" bytes present");
        return false;
    }
    if (static_cast<uint64_t>(textLength) >
        static_cast<uint64_t>(packedLength) * kMaxInflateRatio + kInflateSlack)
    {
        ReportLoad(where, L"the text length " + Number(int64_t(textLength)) + L" cannot come from " +
                              Number(int64_t(packedLength)) + L" compressed bytes");
        return false;
    }
    return true;
}

// Inflates the compressed bytes into exactly textLength bytes followed by a NUL; false (reported)
// when the data is damaged or does not give exactly that many bytes.
bool Unpack(const std::vector<char>& packed, int32_t textLength, std::vector<char>& text,
            const std::wstring& where)
{
    // One byte more than the text: a stream that inflates to more than L bytes is caught, and the
    // last byte is the NUL that the parser needs.
    std::vector<char> out(static_cast<std::size_t>(textLength) + 1, '\0');
    std::size_t produced = 0;
    if (!ACompress::Uncompress(packed, out, &produced))
    {
        ReportLoad(where, L"the compressed data is damaged or longer than the text length " +
                              Number(int64_t(textLength)));
        return false;
    }
    if (produced != static_cast<std::size_t>(textLength))
    {
        ReportLoad(where, L"the data expands to " + Number(uint64_t(produced)) + L" bytes, not " +
                              Number(int64_t(textLength)));
        return false;
    }
    out[static_cast<std::size_t>(textLength)] = '\0';
    text.swap(out);
    return true;
}

} // namespace

bool ReadPacked(AFileArchive& archive, uint64_t available, std::vector<char>& text, const std::wstring& where)
{
    int32_t textLength = 0;
    int32_t packedLength = 0;
    if (!ExtractLength(archive, textLength, where) || !CheckTextLength(textLength, where) ||
        !ExtractLength(archive, packedLength, where) ||
        !CheckPackedLength(packedLength, textLength, available, where))
        return false;
    std::vector<char> packed;
    return ReadBytes(archive, static_cast<std::size_t>(packedLength), 0, packed, where) &&
           Unpack(packed, textLength, text, where);
}

} // namespace ArchiveRecord

} // namespace ZymCore
