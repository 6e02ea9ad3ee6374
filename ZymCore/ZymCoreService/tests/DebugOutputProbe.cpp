// A child process of the console tests: writes lines through AcDebugOutput in the order its
// argument names, or onto a standard output whose reader has gone.
#include <ZymCoreService/AcDebugOutput.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <pthread.h>
#include <string>
#include <unistd.h>

using namespace ZymCore;

namespace
{

bool SignalIn(const sigset_t& set)
{
    return sigismember(&set, SIGPIPE) == 1;
}

// Standard output becomes a pipe whose reading end is closed; with "pending", SIGPIPE is blocked
// and one is pending before the lines are written. Then the program writes to it, through the C
// stream and the console, and says on standard error whether its signal state is as it was.
int WriteToAClosedPipe(bool pending)
{
    int ends[2];
    if (::pipe(ends) != 0 || ::close(ends[0]) != 0 || ::dup2(ends[1], STDOUT_FILENO) < 0)
        return 4;
    if (pending)
    {
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
        ::raise(SIGPIPE);
    }
    std::printf("buffered in the C stream\n");
    AcDebugOutput::Output(std::string("eins"));
    AcDebugOutput::Output(std::wstring(L"zwei"));

    struct sigaction action;
    std::memset(&action, 0, sizeof(action));
    sigaction(SIGPIPE, nullptr, &action);
    sigset_t mask, waiting;
    pthread_sigmask(SIG_BLOCK, nullptr, &mask);
    sigpending(&waiting);
    std::fprintf(stderr, "handler %s, blocked %s, pending %s\n",
                 action.sa_handler == SIG_DFL ? "default" : "changed", SignalIn(mask) ? "yes" : "no",
                 SignalIn(waiting) ? "yes" : "no");
    // What the C stream may still hold is the program's own affair, not the console's.
    ::_exit(0);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    const std::string order = argv[1];
    if (order == "closed-pipe" || order == "closed-pipe-pending")
        return WriteToAClosedPipe(order == "closed-pipe-pending");
    if (order == "after-wide-stream")
    {
        std::fwide(stdout, 1);
        std::wprintf(L"from the wide stream\n");
    }
    if (order == "wide-first")
        AcDebugOutput::Output(std::wstring(L"zwei Gr\u00fc\u00dfe \u00e9t\u00e9"));
    AcDebugOutput::Output(std::string("eins"));
    AcDebugOutput::Output(std::wstring(L"zwei Gr\u00fc\u00dfe \u00e9t\u00e9"));
    AcDebugOutput::Output(std::string());
    AcDebugOutput::Output(std::string("drei"));
    return 0;
}
