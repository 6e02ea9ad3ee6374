// LogCapture: the log observer and the message assertions.
#include <ZymTestSupport/LogCapture.h>

#include <ZymCoreStr/AStringUtil.h>

#include <algorithm>

namespace ZymTest
{

using namespace ZymCore;

// Listens to log events for the object's life and files each one as wide text, UTF-8 text and
// level, so the same index in the three lists means the same event. The assertions below compare
// the whole UTF-8 list, so a missing, extra or reordered message fails. FailedWith checks the
// operation's result first and then leaves the messages and levels to LoggedExactly.
LogCapture::LogCapture()
{
    // The callback holds this object's address, so the object must stay where it is while the
    // handle is connected.
    m_Handle = ALogEvent::RegisterObserver(
        [this](ALogEvent& event)
        {
            m_WideMessages.push_back(event.GetMessage());
            m_Messages.push_back(AStringUtil::W2Utf8(event.GetMessage()));
            m_Levels.push_back(event.GetLogLevel());
        });
}

LogCapture::~LogCapture()
{
    // Ends the observing while the lists the callback writes to still exist.
    m_Handle.Disconnect();
}

std::string LogCapture::Last() const
{
    return m_Messages.empty() ? std::string("(nothing was logged)") : m_Messages.back();
}

int LogCapture::Count(const std::string& message) const
{
    // Counts equal strings only: a message that merely contains the text adds nothing.
    return static_cast<int>(std::count(m_Messages.begin(), m_Messages.end(), message));
}

void LogCapture::Clear()
{
    // All three are emptied together, or their indices would no longer match; the observer stays
    // connected.
    m_Messages.clear();
    m_WideMessages.clear();
    m_Levels.clear();
}

namespace
{

::testing::AssertionResult Describe(const LogCapture& log, const std::vector<std::string>& messages)
{
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    // One message "a" where none was expected reads: logged 1 messages: "a"; expected 0:
    failure << "logged " << log.Messages().size() << " messages:";
    for (const std::string& message : log.Messages())
        failure << " \"" << message << "\"";
    failure << "; expected " << messages.size() << ":";
    for (const std::string& message : messages)
        failure << " \"" << message << "\"";
    return failure;
}

} // namespace

::testing::AssertionResult LoggedExactly(const LogCapture& log, const std::vector<std::string>& messages)
{
    if (log.Messages() != messages)
        return Describe(log, messages);
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult LoggedExactly(const LogCapture& log, const std::vector<std::string>& messages,
                                         LogLevel level)
{
    if (log.Messages() != messages)
        return Describe(log, messages);
    // The texts already match here, so only a level can differ; the first that does is named. With
    // no messages expected and none logged, any level passes.
    for (size_t i = 0; i < log.Levels().size(); ++i)
        if (log.Levels()[i] != level)
            return ::testing::AssertionFailure() << "\"" << log.Messages()[i] << "\" has level "
                                                 << log.Levels()[i] << ", expected " << level;
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult FailedWith(bool failed, const LogCapture& log,
                                      const std::vector<std::string>& messages, LogLevel level)
{
    if (!failed)
        return ::testing::AssertionFailure() << "the operation did not give its neutral result";
    return LoggedExactly(log, messages, level);
}

} // namespace ZymTest
