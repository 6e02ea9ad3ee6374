// ForkedChild: a forked child with a deadline.
#include <ZymTestSupport/ForkedChild.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace
{
bool s_Forked = false;
} // namespace

// The leak checker of an address-checked build asks this before it checks at the end: a forked child's
// objects held only by the parent's other threads, which the child does not have, would look leaked.
extern "C" int __lsan_is_turned_off()
{
    return s_Forked;
}

namespace ZymTest
{

std::string RunForked(const std::function<int()>& body, double seconds)
{
    const pid_t pid = ::fork();
    if (pid < 0)
        return "no fork";
    if (pid == 0)
    {
        s_Forked = true;
        int code = 99;
        try
        {
            code = body();
        }
        catch (...)
        {
        }
        std::exit(code);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    for (;;)
    {
        const pid_t ended = ::waitpid(pid, &status, WNOHANG);
        if (ended == pid)
            break;
        if (std::chrono::steady_clock::now() >= deadline)
        {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return "no end within " + std::to_string(int(seconds)) + " s";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (WIFEXITED(status))
        return "exit " + std::to_string(WEXITSTATUS(status));
    return "signal " + std::to_string(WTERMSIG(status));
}

} // namespace ZymTest
