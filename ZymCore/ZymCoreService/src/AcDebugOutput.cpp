// AcDebugOutput: lines on the standard output as UTF-8 bytes, after a banner on first use.
#include <ZymCoreService/AcDebugOutput.h>

#include "FdWrite.h"

#include <ZymCoreStr/AStringUtil.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <pthread.h>
#include <unistd.h>

namespace ZymCore
{
namespace
{

const char* const kBanner = "************************************************************\n"
                            "*               Zymora Console v2010                       *\n"
                            "*               Zymora Component Designer developers       *\n"
                            "************************************************************\n";

std::mutex& OutputMutex()
{
    static std::mutex s_Mutex;
    return s_Mutex;
}

// Keeps a write to a closed pipe from ending the process, without touching the process's signal
// handling: SIGPIPE is blocked on this thread while it lives, and a SIGPIPE that its writes raised
// is taken off the thread before the caller's mask comes back. A SIGPIPE that was pending before
// is the program's own and stays pending.
class PipeSignalBlock
{
public:
    PipeSignalBlock()
    {
        sigemptyset(&m_Pipe);
        sigaddset(&m_Pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &m_Pipe, &m_Previous);
        m_bWasPending = IsPending();
    }
    ~PipeSignalBlock()
    {
        if (!m_bWasPending && IsPending())
        {
            const timespec none{0, 0};
            while (sigtimedwait(&m_Pipe, nullptr, &none) < 0 && errno == EINTR)
            {
            }
        }
        pthread_sigmask(SIG_SETMASK, &m_Previous, nullptr);
    }
    PipeSignalBlock(const PipeSignalBlock&) = delete;
    PipeSignalBlock& operator=(const PipeSignalBlock&) = delete;

private:
    static bool IsPending()
    {
        sigset_t pending;
        sigemptyset(&pending);
        return sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
    }

    sigset_t m_Pipe;
    sigset_t m_Previous;
    bool m_bWasPending;
};

// A write that fails (a closed pipe, a full disk) drops the rest of the line.
void WriteBytes(const std::string& bytes)
{
    WriteAllToFd(STDOUT_FILENO, bytes.data(), bytes.size());
}

void WriteLine(const std::string& text)
{
    static bool s_Opened = false;
    std::lock_guard<std::mutex> lock(OutputMutex());
    const PipeSignalBlock quiet;
    // Text the program wrote through the C stream comes first.
    std::fflush(stdout);
    if (!s_Opened)
    {
        s_Opened = true;
        WriteBytes(kBanner);
    }
    WriteBytes(text + "\n");
}

} // namespace

void AcDebugOutput::Output(const std::wstring& text)
{
    WriteLine(AStringUtil::W2Utf8(text));
}

void AcDebugOutput::Output(const std::string& text)
{
    WriteLine(text);
}

} // namespace ZymCore
