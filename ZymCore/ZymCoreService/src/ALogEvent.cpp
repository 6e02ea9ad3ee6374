// ALogEvent, and the process-wide signal of the log event.
#include <ZymCoreService/ALogEvent.h>

namespace ZymCore
{

// Emits the class-wide signal in this library, the single place where observers and raisers from
// other libraries meet.
template class ASignalEvent<ALogEvent>;

ALogEvent::ALogEvent(LogLevel level, const std::wstring& message) : m_Message(message), m_LogLevel(level) {}

ALogEvent::ALogEvent(int level, const std::wstring& message)
    : m_Message(message), m_LogLevel(static_cast<LogLevel>(level))
{
}

ALogEvent::ALogEvent(const ALogEvent& other)
    : ASignalEvent<ALogEvent>(other), m_Message(other.m_Message), m_LogLevel(other.m_LogLevel)
{
}

// Copies message and level only: observers are connected to the class's static signal, not to an
// event object.
ALogEvent& ALogEvent::operator=(const ALogEvent& other)
{
    m_Message = other.m_Message;
    m_LogLevel = other.m_LogLevel;
    return *this;
}

ALogEvent::~ALogEvent() {}

} // namespace ZymCore
