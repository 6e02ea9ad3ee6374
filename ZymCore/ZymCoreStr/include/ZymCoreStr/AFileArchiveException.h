// AFileArchiveException: thrown by AFileArchive when used in the wrong direction or past its end.
#pragma once

#include <stdexcept>

namespace ZymCore
{

class AFileArchiveException : public std::runtime_error
{
public:
    enum Cause
    {
        none = 0,
        genericException = 1,
        readOnly = 2,
        endOfFile = 3,
        writeOnly = 4
    };

    explicit AFileArchiveException(Cause cause);

    Cause GetCause() const { return m_cause; }

private:
    Cause m_cause;
};

} // namespace ZymCore
