// AWriteFailure: the line of a failed write and the system's reason for it.
#include <ZymCoreService/AWriteFailure.h>

#include <ZymCoreStr/AFileException.h>
#include <ZymCoreStr/AStringUtil.h>

#include <cstring>

namespace ZymCore
{

// Builds one-line messages about files that could not be written and logs them. Report raises the
// sentence from Text as a log event, and SystemReason and ReasonOf turn an error number or a
// caught exception into the reason that sentence ends with.
std::wstring AWriteFailure::Text(const std::wstring& kind, const std::wstring& path,
                                 const std::wstring& reason)
{
    return L"Cannot write the " + (kind.empty() ? std::wstring() : kind + L" ") + L"file " + path + L": " +
           (reason.empty() ? std::wstring(L"the file could not be written") : reason);
}

std::wstring AWriteFailure::SystemReason(int error)
{
    if (error == 0)
        return L"the file could not be written";
    return AStringUtil::Utf82W(std::strerror(error));
}

std::wstring AWriteFailure::ReasonOf(const std::exception& error)
{
    if (const auto* file = dynamic_cast<const AFileException*>(&error))
        return AStringUtil::Utf82W(file->GetReason());
    return AStringUtil::Utf82W(error.what());
}

bool AWriteFailure::Report(const std::wstring& kind, const std::wstring& path, const std::wstring& reason,
                           LogLevel level)
{
    ALogEvent(level, Text(kind, path, reason)).Raise();
    // The result is the constant false, so a caller that returns bool can log the failure and pass
    // it on in one return statement.
    return false;
}

} // namespace ZymCore
