// ACheckProgram: starts a checking program on a file and waits, with a deadline, for its reply.
#include <ZymGeomCore/ACheckProgram.h>

#include <ZymCoreService/ALogEvent.h>
#include <ZymGeomCore/AKernelBudget.h>
#include <ZymCoreStr/AFileUtil.h>
#include <ZymCoreStr/AStringUtil.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

extern char** environ;

namespace ZymCore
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
    int Release()
    {
        const int fd = m_Fd;
        m_Fd = -1;
        return fd;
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

// This process's environment for the program, with malloc's heap on transparent huge pages (when
// the system gives them on request) grown 64 MiB at a time: a checking program builds its whole heap
// afresh for one file, and the page faults of that cost it some 30% more than a process that reads
// file after file. A setting of the caller's own for huge pages keeps the caller's settings as given.
// The program's own `settings` replace this process's entries of their names. `tunables` holds the
// text of the entry.
std::vector<char*> Environment(const std::vector<std::string>& settings, std::string& tunables)
{
    static const char kName[] = "GLIBC_TUNABLES=";
    static const char kHugePages[] = "glibc.malloc.hugetlb";
    const auto replaced = [&settings](const char* entry)
    {
        for (const std::string& setting : settings)
        {
            const size_t name = setting.find('=');
            if (name != std::string::npos && std::strncmp(entry, setting.c_str(), name + 1) == 0)
                return true;
        }
        return false;
    };
    std::vector<char*> environment;
    const char* given = nullptr;
    for (char** entry = environ; *entry; ++entry)
        if (std::strncmp(*entry, kName, sizeof kName - 1) == 0)
            given = *entry + sizeof kName - 1;
        else if (!replaced(*entry))
            environment.push_back(*entry);
    for (const std::string& setting : settings)
        environment.push_back(const_cast<char*>(setting.c_str()));
    tunables = kName;
    if (given && *given)
        tunables += std::string(given) + (std::strstr(given, kHugePages) ? "" : ":");
    if (!given || !std::strstr(given, kHugePages))
        tunables += std::string(kHugePages) + "=1:glibc.malloc.top_pad=" + std::to_string(64 << 20);
    environment.push_back(&tunables[0]);
    environment.push_back(nullptr);
    return environment;
}

// Waits for the end of the program, which is then gone.
void Reap(pid_t pid)
{
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR)
    {
    }
}

// What the reply is read in, and the width asked of its pipe.
const int kReplyChunk = 1 << 20;

// Starts the program with `input` on its standard input and the reply's pipe on VerdictFd.
bool Spawn(const std::string& program, const std::wstring& kind, const std::vector<std::string>& settings,
           int input, int verdict, pid_t& pid)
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
    ::posix_spawn_file_actions_adddup2(&actions, verdict, ACheckProgram::VerdictFd);
    ::posix_spawn_file_actions_addclosefrom_np(&actions, ACheckProgram::VerdictFd + 1);

    std::string argument0 = program, tunables;
    char* argv[] = {&argument0[0], nullptr};
    std::vector<char*> environment = Environment(settings, tunables);
    const int error = ::posix_spawn(&pid, program.c_str(), &actions, &attributes, argv, environment.data());
    ::posix_spawnattr_destroy(&attributes);
    ::posix_spawn_file_actions_destroy(&actions);
    if (error == 0)
        return true;
    const std::wstring name = AStringUtil::Utf82W(program);
    ALogEvent(LOG_ERROR, error == ENOENT ? L"The " + kind + L" checker " + name + L" is missing"
                                         : L"Cannot start the " + kind + L" checker " + name)
        .Raise();
    return false;
}

// Reads the reply of the program `pid` from `answer` (closed by the call), as Run says.
ACheckProgram::Outcome Collect(pid_t pid, int answer, std::chrono::milliseconds time,
                               const ACheckProgram::WholeReply& whole, std::string& reply)
{
    const Descriptor owned(answer);
    const auto deadline = std::chrono::steady_clock::now() + time;
    bool ended = false;
    std::vector<char> chunk(kReplyChunk);
    for (;;)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // A script's run that reads a file waits no longer than the run may last.
        if (left.count() <= 0 || AKernelBudget::Interrupted())
            break;
        struct pollfd wait = {answer, POLLIN, 0};
        const int ready = ::poll(&wait, 1, static_cast<int>(std::min<long long>(left.count(), 100)));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready == 0)
            continue;
        ssize_t n;
        do
            n = ::read(answer, chunk.data(), chunk.size());
        while (n < 0 && errno == EINTR);
        if (n <= 0)
        {
            ended = true;
            break;
        }
        reply.append(chunk.data(), static_cast<size_t>(n));
        if (whole(reply))
        {
            ended = true;
            break;
        }
    }
    // Only a program that never answered is still there to be stopped; one that answered or died
    // may already have been reaped, and its number given to another process.
    if (!ended)
        ::kill(pid, SIGKILL);
    else
    {
        // A program that has answered ends of itself: it is reaped aside, so that the caller does not
        // wait while the system takes the program's memory apart.
        try
        {
            std::thread(Reap, pid).detach();
            return ACheckProgram::Ended;
        }
        catch (const std::system_error&)
        {
        }
    }
    Reap(pid);
    return ended ? ACheckProgram::Ended : ACheckProgram::TimedOut;
}

// The reply's pipe, its reading end lifted and widened, or false.
bool ReplyPipe(Descriptor& answer, Descriptor& verdict)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return false;
    answer.Reset(fds[0]);
    verdict.Reset(fds[1]);
    answer.Lift();
    verdict.Lift();
    if (answer.Get() < 0 || verdict.Get() < 0)
        return false;
    // A reply of megabytes passes in fewer turns through a wider pipe (the system may refuse it).
    ::fcntl(answer.Get(), F_SETPIPE_SZ, kReplyChunk);
    return true;
}

// Starts the program `name`, beside this one, with `input` (lifted first) on its standard input and
// the reply's pipe, whose reading end `answer` receives. False, with the outcome (NoPipe or
// NotStarted), for a program not started.
bool Launch(const std::string& name, const std::wstring& kind, const std::vector<std::string>& settings,
            Descriptor& input, Descriptor& answer, pid_t& pid, ACheckProgram::Outcome& failure)
{
    input.Lift();
    Descriptor verdict;
    failure = ACheckProgram::NoPipe;
    if (input.Get() < 0 || !ReplyPipe(answer, verdict))
        return false;
    failure = ACheckProgram::NotStarted;
    const std::string path = AStringUtil::W2Utf8(AFileUtil::moduleDirectory()) + "/" + name;
    return Spawn(path, kind, settings, input.Get(), verdict.Get(), pid);
}

} // namespace

ACheckProgram::Outcome ACheckProgram::Run(int fd, std::chrono::milliseconds time, const WholeReply& whole,
                                          std::string& reply) const
{
    reply.clear();
    Descriptor input(fd), answer;
    pid_t pid = 0;
    Outcome failure = NotStarted;
    const bool started = Launch(m_Name, m_Kind, m_Settings, input, answer, pid, failure);
    input.Reset();
    if (!started)
        return failure;
    return Collect(pid, answer.Release(), time, whole, reply);
}

ACheckProgram::Waiting::~Waiting()
{
    if (m_Input >= 0)
        ::close(m_Input);
    if (m_Answer >= 0)
        ::close(m_Answer);
    if (m_Pid > 0)
    {
        ::kill(m_Pid, SIGKILL);
        Reap(m_Pid);
    }
}

bool ACheckProgram::Waiting::Alive()
{
    if (m_Pid > 0 && ::waitpid(m_Pid, nullptr, WNOHANG) == m_Pid)
        m_Pid = -1;
    return m_Pid > 0;
}

int ACheckProgram::Waiting::TakeInput()
{
    const int input = m_Input;
    m_Input = -1;
    return input;
}

std::unique_ptr<ACheckProgram::Waiting> ACheckProgram::Start() const
{
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return nullptr;
    Descriptor input(ends[0]), request(ends[1]), answer;
    pid_t pid = 0;
    Outcome failure = NotStarted;
    if (!Launch(m_Name, m_Kind, m_Settings, input, answer, pid, failure))
        return nullptr;
    return std::unique_ptr<Waiting>(new Waiting(pid, request.Release(), answer.Release()));
}

ACheckProgram::Outcome ACheckProgram::Run(std::unique_ptr<Waiting> program, std::chrono::milliseconds time,
                                          const WholeReply& whole, std::string& reply) const
{
    reply.clear();
    if (!program || program->m_Pid <= 0)
        return NotStarted;
    const pid_t pid = program->m_Pid;
    const int answer = program->m_Answer;
    program->m_Pid = -1;
    program->m_Answer = -1;
    return Collect(pid, answer, time, whole, reply);
}

} // namespace ZymCore
