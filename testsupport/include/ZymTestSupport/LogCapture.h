// LogCapture: records every log event raised while it lives, for the "failed with exactly these
// messages" assertions of every library's tests.
#pragma once

#include <ZymCoreService/AEventHandle.h>
#include <ZymCoreService/ALogEvent.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ZymTest
{

class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // The messages as UTF-8, in the order raised.
    const std::vector<std::string>& Messages() const { return m_Messages; }
    const std::vector<std::wstring>& WideMessages() const { return m_WideMessages; }
    const std::vector<ZymCore::LogLevel>& Levels() const { return m_Levels; }
    // The last message, or "(nothing was logged)": a failure's message may name it whether or not the
    // operation logged anything.
    std::string Last() const;
    // How often exactly this message was raised.
    int Count(const std::string& message) const;
    void Clear();

private:
    std::vector<std::string> m_Messages;
    std::vector<std::wstring> m_WideMessages;
    std::vector<ZymCore::LogLevel> m_Levels;
    ZymCore::AEventHandle m_Handle;
};

// The capture holds exactly these messages, in this order; with a level, every one is of it.
::testing::AssertionResult LoggedExactly(const LogCapture& log, const std::vector<std::string>& messages);
::testing::AssertionResult LoggedExactly(const LogCapture& log, const std::vector<std::string>& messages,
                                         ZymCore::LogLevel level);

// An operation failed: its result is the neutral one (`failed` is true) and it logged exactly these
// messages, all of the given level.
::testing::AssertionResult FailedWith(bool failed, const LogCapture& log,
                                      const std::vector<std::string>& messages,
                                      ZymCore::LogLevel level = ZymCore::LOG_CRITICAL);

} // namespace ZymTest
