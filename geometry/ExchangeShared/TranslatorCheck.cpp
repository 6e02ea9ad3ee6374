// TranslatorCheck: starts a checking program on a file and waits, with a deadline, for its verdict.
#include "TranslatorCheck.h"

#include <ZymCoreService/ALogEvent.h>
#include <ZymCoreStr/AFileUtil.h>
#include <ZymCoreStr/AStringUtil.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <vector>

extern char** environ;

namespace ZymCore
{
namespace Exchange
{

namespace
{

// A descriptor closed with its owner.
class Descriptor
{
public:
    explicit Descriptor(int fd = -1) : m_Fd(fd) {}
    ~Descriptor() { Reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int Get() const { return m_Fd; }
    void Reset(int fd = -1)
    {
        if (m_Fd >= 0)
            ::close(m_Fd);
        m_Fd = fd;
    }
    // Moved above the standard descriptors and the verdict's, so that placing the program's
    // descriptors never overwrites it.
    void Lift()
    {
        if (m_Fd >= 0 && m_Fd < 10)
            Reset(::fcntl(m_Fd, F_DUPFD_CLOEXEC, 10));
    }

private:
    int m_Fd;
};

// Starts the program with the file (its own open description, read from the start) on its
// standard input and the verdict's pipe on descriptor 3; no other descriptor reaches it. No shell,
// no search, and nothing of this process's code runs in the child.
bool Spawn(const std::string& program, int input, int verdict, pid_t& pid)
{
    posix_spawn_file_actions_t actions;
    if (::posix_spawn_file_actions_init(&actions) != 0)
        return false;
    posix_spawnattr_t attributes;
    if (::posix_spawnattr_init(&attributes) != 0)
    {
        ::posix_spawn_file_actions_destroy(&actions);
        return false;
    }
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    ::posix_spawnattr_setsigmask(&attributes, &none);
    ::posix_spawnattr_setsigdefault(&attributes, &all);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    ::posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
    ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_adddup2(&actions, verdict, kCheckVerdictFd);
    ::posix_spawn_file_actions_addclosefrom_np(&actions, kCheckVerdictFd + 1);

    std::string argument0 = program;
    char* argv[] = {&argument0[0], nullptr};
    const int error = ::posix_spawn(&pid, program.c_str(), &actions, &attributes, argv, environ);
    ::posix_spawnattr_destroy(&attributes);
    ::posix_spawn_file_actions_destroy(&actions);
    if (error == 0)
        return true;
    const std::wstring name = AStringUtil::Utf82W(program);
    ALogEvent(LOG_ERROR, error == ENOENT ? L"The exchange file checker " + name + L" is missing"
                                         : L"Cannot start the exchange file checker " + name)
        .Raise();
    return false;
}

// A minute, unless ZYM_EXCHANGE_CHECK_SECONDS (1 to 3600) says otherwise: tests of files that
// hang the translators need not wait that long.
std::chrono::seconds BaseTime()
{
    const char* text = std::getenv("ZYM_EXCHANGE_CHECK_SECONDS");
    const long seconds = text ? std::strtol(text, nullptr, 10) : 0;
    return std::chrono::seconds(seconds >= 1 && seconds <= 3600 ? seconds : 60);
}

} // namespace

bool TranslatesInChecker(const char* program, int fd, uint64_t size, std::string& reason,
                         std::string* product, std::chrono::milliseconds extraTime)
{
    reason = "the translator fails on it";
    // The program reads the file through an open description of its own, from the start.
    Descriptor input(::open(("/proc/self/fd/" + std::to_string(fd)).c_str(), O_RDONLY | O_CLOEXEC));
    input.Lift();
    int fds[2];
    if (input.Get() < 0 || ::pipe2(fds, O_CLOEXEC) != 0)
        return false;
    Descriptor answer(fds[0]), verdict(fds[1]);
    answer.Lift();
    verdict.Lift();
    if (answer.Get() < 0 || verdict.Get() < 0)
        return false;

    pid_t pid = 0;
    const std::string path = AStringUtil::W2Utf8(AFileUtil::moduleDirectory()) + "/" + program;
    if (!Spawn(path, input.Get(), verdict.Get(), pid))
    {
        reason = "its checker cannot be started";
        return false;
    }
    verdict.Reset();
    input.Reset();

    // Far longer than any real file needs; only a program that hangs meets it.
    const auto deadline =
        std::chrono::steady_clock::now() + BaseTime() + std::chrono::milliseconds(size / 1000) + extraTime;
    // The verdict byte; with a product, then its length (8 bytes, little-endian) and its bytes.
    std::string reply;
    const size_t headerSize = product ? 9 : 1;
    uint64_t productSize = 0;
    bool ended = false;
    std::vector<char> chunk(1 << 16);
    for (;;)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        struct pollfd wait = {answer.Get(), POLLIN, 0};
        const int ready = ::poll(&wait, 1, static_cast<int>(std::min<long long>(left.count(), 1000)));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready == 0)
            continue;
        ssize_t n;
        do
            n = ::read(answer.Get(), chunk.data(), product ? chunk.size() : 1);
        while (n < 0 && errno == EINTR);
        if (n <= 0)
        {
            ended = true;
            break;
        }
        reply.append(chunk.data(), static_cast<size_t>(n));
        if (reply[0] != 1)
        {
            ended = true;
            break;
        }
        if (!product)
        {
            ended = true;
            break;
        }
        if (reply.size() >= headerSize && productSize == 0)
        {
            for (int i = 8; i >= 1; --i)
                productSize = productSize << 8 | static_cast<unsigned char>(reply[i]);
            // A checker writes no more than the memory it may use.
            if (productSize == 0 || productSize > (static_cast<uint64_t>(1) << 40))
            {
                ended = true;
                break;
            }
            reply.reserve(headerSize + productSize);
        }
        if (productSize != 0 && reply.size() >= headerSize + productSize)
        {
            ended = true;
            break;
        }
    }
    // Only a program that never answered is still there to be stopped; one that answered or died
    // may already have been reaped, and its number given to another process.
    if (!ended)
    {
        ::kill(pid, SIGKILL);
        reason = "the translator takes too long on it";
    }
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR)
    {
    }
    if (reply.empty() || reply[0] != 1)
        return false;
    if (!product)
        return true;
    if (productSize == 0 || reply.size() != headerSize + productSize)
        return false;
    product->assign(reply, headerSize, std::string::npos);
    return true;
}

} // namespace Exchange
} // namespace ZymCore
