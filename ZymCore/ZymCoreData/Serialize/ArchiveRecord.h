// ArchiveRecord: the checks, compression and failure reports shared by the archives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ZymCore
{

class AFileArchive;

namespace ArchiveRecord
{

// The largest text an archive writes or reads. A length beyond it in a file is damage, and keeps a
// forged header from making a load allocate without bound.
constexpr int32_t MaxTextLength = 512 * 1024 * 1024;

// Raises a level-2 log event with the message and makes sure the log file records it.
void Report(const std::wstring& message);
// "Cannot load <where>: <reason>", and a failed save in the form of every writer (AWriteFailure).
void ReportLoad(const std::wstring& where, const std::wstring& reason);
void ReportSave(const std::wstring& where, const std::wstring& reason);

// Checks a printed text before it is stored; false (reported) when it is empty or too long.
bool CheckText(const std::vector<char>& text, const std::wstring& where);
// The zlib stream of the text; false (reported) when compression fails.
bool Pack(const std::vector<char>& text, std::vector<char>& packed, const std::wstring& where);

// Checks a text length read from a record: positive and at most MaxTextLength.
bool CheckTextLength(int32_t textLength, const std::wstring& where);

// Extracts an int32 length; false (reported) when the archive ends first. Other archive exceptions
// pass.
bool ExtractLength(AFileArchive& archive, int32_t& length, const std::wstring& where);
// Reads exactly count bytes from the archive into bytes (then size count + extra, the extra bytes 0).
// Memory grows with the bytes actually read, so a forged count cannot allocate more than the archive
// holds. False (reported) when the archive ends first.
bool ReadBytes(AFileArchive& archive, std::size_t count, std::size_t extra, std::vector<char>& bytes,
               const std::wstring& where);
// Writes the bytes to the archive in pieces an archive call takes.
void WriteBytes(AFileArchive& archive, const std::vector<char>& bytes);

// The compressed record: the text length L, the compressed length C, then the C compressed bytes.
void WritePacked(AFileArchive& archive, const std::vector<char>& text, const std::vector<char>& packed);
// Reads and checks the compressed record (available: the bytes that can follow its header) and
// inflates it into the L bytes of text followed by a NUL; false (reported) on any damage.
bool ReadPacked(AFileArchive& archive, uint64_t available, std::vector<char>& text,
                const std::wstring& where);

} // namespace ArchiveRecord

} // namespace ZymCore
