// AcAssert: the assertion routine that turns a failed condition into a critical log event.
#pragma once

#include <string>

namespace ZymCore
{

// Assert returns the condition unchanged; when it is false it first raises an ALogEvent of
// level LOG_CRITICAL with the message. Callers use the result for an early return. The source
// file and line are accepted for the caller's convenience and not used.
class AcAssert
{
public:
    AcAssert& operator=(const AcAssert&) { return *this; }

    static bool Assert(bool condition, const std::string& message, const char* file, int line);
    static bool Assert(bool condition, const std::wstring& message, const char* file, int line);
};

} // namespace ZymCore
