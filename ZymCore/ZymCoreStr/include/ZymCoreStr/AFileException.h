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

    AFileException(Cause cause, const std::wstring& path, const std::string& what)
        : std::runtime_error(what), m_cause(cause), m_strFileName(path)
    {
    }

    Cause GetCause() const { return m_cause; }
    const std::wstring& GetFileName() const { return m_strFileName; }

private:
    Cause m_cause;
    std::wstring m_strFileName;
};

} // namespace ZymCore
