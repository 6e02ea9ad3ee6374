// ALogEvent: the event every library raises to report an error, a failed assertion or a trace.
#pragma once

#include <ZymCoreService/ASignalEvent.h>

#include <cstdint>
#include <string>

namespace ZymCore
{

enum LogLevel : int32_t
{
    LOG_TRACE = 1,    // trace output of scripts
    LOG_ERROR = 2,    // an operation the user started failed
    LOG_CRITICAL = 3, // failed assertions and plug-ins that failed to load
};

class ALogEvent;
// One signal for the whole process, owned by the service library.
extern template class ASignalEvent<ALogEvent>;

class ALogEvent : public ASignalEvent<ALogEvent>
{
public:
    ALogEvent(LogLevel level, const std::wstring& message);
    // The level as a plain number: 1 trace, 2 error, 3 critical; other numbers are kept as they are.
    ALogEvent(int level, const std::wstring& message);
    ALogEvent(const ALogEvent& other);
    ALogEvent& operator=(const ALogEvent& other);
    virtual ~ALogEvent();

    LogLevel GetLogLevel() const { return m_LogLevel; }
    const std::wstring& GetMessage() const { return m_Message; }

    // Observers may rewrite the event before later observers see it.
    std::wstring m_Message;
    LogLevel m_LogLevel;
};

} // namespace ZymCore
