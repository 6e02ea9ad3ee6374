// AcAssert: the assertion routine that turns a failed condition into a critical log event.
#pragma once

#include <string>

namespace ZymCore
{

// Assert returns the condition unchanged; when it is false it first raises an ALogEvent of
// level LOG_CRITICAL with the message, unless a Redirect on this thread takes the message instead.
// Callers use the result for an early return. The source file and line are accepted for the
// caller's convenience and not used.
class AcAssert
{
public:
    AcAssert& operator=(const AcAssert&) { return *this; }

    // For its lifetime on the thread that made it (redirects nest; the innermost answers), the
    // message of every failed assertion on that thread goes to the handler instead of being raised
    // as it stands: whoever knows what the thread is doing (the script call under way) can say so
    // in the line. The handler runs with a redirect of no handler installed, which raises messages
    // as they stand, so that what it asserts itself reaches the log.
    class Redirect
    {
    public:
        typedef void (*Handler)(const std::string& message, void* data);

        Redirect(Handler handler, void* data);
        ~Redirect();
        Redirect(const Redirect&) = delete;
        Redirect& operator=(const Redirect&) = delete;

    private:
        friend class AcAssert;
        Handler m_Handler;
        void* m_pData;
        Redirect* m_pOuter;
    };

    static bool Assert(bool condition, const std::string& message, const char* file, int line);
    static bool Assert(bool condition, const std::wstring& message, const char* file, int line);
};

} // namespace ZymCore
