// ForkedChild: a forked child with a deadline, and the files a host opens on the numbers it closed.
#include <ZymTestSupport/ForkedChild.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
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
        // Without the process's exit handlers: the kernel's worker pool detached threads the child does
        // not have, a segmentation fault once the parent had meshed.
        std::fflush(nullptr);
        ::_exit(code);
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

HostFiles::HostFiles()
{
    for (int fd; m_Fds.size() < 64 && (fd = ::open("/dev/null", O_RDONLY)) >= 0;)
        m_Fds.push_back(fd);
    struct stat null;
    if (!m_Fds.empty() && ::fstat(m_Fds[0], &null) == 0)
    {
        m_Device = null.st_dev;
        m_Inode = null.st_ino;
    }
    else
    {
        for (const int fd : m_Fds)
            ::close(fd);
        m_Fds.clear();
    }
}

HostFiles::~HostFiles()
{
    for (const int fd : m_Fds)
        if (OnNull(fd))
            ::close(fd);
}

bool HostFiles::OnNull(int fd) const
{
    struct stat st;
    return ::fstat(fd, &st) == 0 && st.st_dev == m_Device && st.st_ino == m_Inode;
}

bool HostFiles::Kept() const
{
    for (const int fd : m_Fds)
    {
        if (!OnNull(fd))
        {
            std::fprintf(stderr, "the host's descriptor %d is not its file any more\n", fd);
            return false;
        }
    }
    return true;
}

} // namespace ZymTest
