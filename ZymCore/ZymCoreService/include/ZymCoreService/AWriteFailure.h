// AWriteFailure: the one form in which every writer of a file tells that the file could not be written.
#pragma once

#include <ZymCoreService/ALogEvent.h>

#include <exception>
#include <string>

namespace ZymCore
{

// "Cannot write the <kind> file <path>: <reason>" ("Cannot write the component file /home/a/b.zcmp:
// Permission denied"): the file, and why, in the system's words where the system refused. Saves of
// documents, exports, parameter files, packed models and script files all tell their failure so.
class AWriteFailure
{
public:
    AWriteFailure& operator=(const AWriteFailure&) { return *this; }

    // The line; an empty kind gives "the file".
    static std::wstring Text(const std::wstring& kind, const std::wstring& path, const std::wstring& reason);
    // The system's words for the error number of a failed call ("Permission denied").
    static std::wstring SystemReason(int error);
    // The words of what a write raised: an AFileException's system words, another exception's message.
    static std::wstring ReasonOf(const std::exception& error);
    // Raises the line as a log event of the level; false, the failed writer's answer.
    static bool Report(const std::wstring& kind, const std::wstring& path, const std::wstring& reason,
                       LogLevel level = LOG_ERROR);
};

} // namespace ZymCore
