// AFileException: thrown by AFile when a file cannot be opened, read or written.
#pragma once

#include <stdexcept>
#include <string>

namespace ZymCore
{

class AFileException : public std::runtime_error
{
public:
    enum Cause
    {
        none = 0,
        genericException = 1,
        fileNotFound = 2,
        accessDenied = 5,
        diskFull = 14,
        endOfFile = 15,
        notOpen = 16
    };

    // `reason` is why the system refused, without the file's name ("Permission denied"); the message
    // stands for it when none is given.
    AFileException(Cause cause, const std::wstring& path, const std::string& what,
                   const std::string& reason = std::string())
        : std::runtime_error(what), m_cause(cause), m_strFileName(path),
          m_Reason(reason.empty() ? what : reason)
    {
    }

    Cause GetCause() const { return m_cause; }
    const std::wstring& GetFileName() const { return m_strFileName; }
    const std::string& GetReason() const { return m_Reason; }

private:
    Cause m_cause;
    std::wstring m_strFileName;
    std::string m_Reason;
};

} // namespace ZymCore
