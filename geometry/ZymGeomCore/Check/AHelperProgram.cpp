// AHelperProgram: starts a program of the folder on its input and waits, with a deadline, for its reply.
#include <ZymGeomCore/AHelperProgram.h>

#include <ZymCoreService/ALogEvent.h>
#include <ZymCoreService/TProcessLocal.h>
#include <ZymGeomCore/AKernelBudget.h>
#include <ZymCoreStr/AFileUtil.h>
#include <ZymCoreStr/AStringUtil.h>

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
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

// Starts the programs on one thread of its own that lasts as long as the process: the system sends
// a program the signal its tie asks for (TieToStarter) when the thread that started it ends, not
// the process, and a program started ahead outlives the thread of the save that started it. A process
// forked from this one makes a launcher of its own at its first start (TProcessLocal).
class Launcher
{
public:
    // Throws std::system_error when the thread cannot be started.
    Launcher() { m_Thread = std::thread(&Launcher::Serve, this); }
    // Destroyed only when threads that asked at once each made one and this one was not kept: it was
    // given no work.
    ~Launcher()
    {
        {
            const std::lock_guard<std::mutex> lock(m_Mutex);
            m_Quit = true;
        }
        m_Wake.notify_one();
        m_Thread.join();
    }
    Launcher(const Launcher&) = delete;
    Launcher& operator=(const Launcher&) = delete;

    // Runs `spawn` on this process's launcher thread and gives its result; EAGAIN when there is no such
    // thread.
    static int Run(const std::function<int()>& spawn)
    {
        // Never destroyed: a thread may still wait for work while the process ends.
        static TProcessLocal<Launcher>* const launchers = new TProcessLocal<Launcher>();
        Launcher* launcher;
        try
        {
            launcher = &launchers->Get();
        }
        catch (const std::system_error&)
        {
            return EAGAIN;
        }
        return launcher->Queue(spawn);
    }

private:
    int Queue(const std::function<int()>& spawn)
    {
        std::packaged_task<int()> task(spawn);
        std::future<int> result = task.get_future();
        {
            const std::lock_guard<std::mutex> lock(m_Mutex);
            m_Tasks.push_back(std::move(task));
        }
        m_Wake.notify_one();
        return result.get();
    }

    void Serve()
    {
        for (;;)
        {
            std::packaged_task<int()> task;
            {
                std::unique_lock<std::mutex> lock(m_Mutex);
                m_Wake.wait(lock, [this] { return m_Quit || !m_Tasks.empty(); });
                if (m_Tasks.empty())
                    return;
                task = std::move(m_Tasks.front());
                m_Tasks.pop_front();
            }
            task();
        }
    }

    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    std::deque<std::packaged_task<int()>> m_Tasks;
    bool m_Quit = false;
    std::thread m_Thread;
};

// Waits for the end of the program, which is then gone.
void Reap(pid_t pid)
{
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR)
    {
    }
}

// True while the program `pid` is still this process's child, ended or not. A host that waits for
// any child (waitpid(-1)) may have reaped it, and its number may then be another process's: nothing
// is done to a program by its number without asking this first.
bool IsChild(pid_t pid)
{
    siginfo_t state;
    state.si_pid = 0;
    while (::waitid(P_PID, static_cast<id_t>(pid), &state, WEXITED | WNOHANG | WNOWAIT) != 0)
        if (errno != EINTR)
            return false;
    return true;
}

// Kills the program `pid` while it is still this process's child; false, killing nothing, when it is
// not.
bool KillChild(pid_t pid)
{
    if (!IsChild(pid))
        return false;
    ::kill(pid, SIGKILL);
    return true;
}

// The device and inode of the file `fd` is open on; false when it is open on none.
bool Identify(int fd, dev_t& device, ino_t& inode)
{
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return false;
    device = st.st_dev;
    inode = st.st_ino;
    return true;
}

// What the reply is read in, and the width asked of its pipe.
const int kReplyChunk = 1 << 20;

// Starts the program with `input` on its standard input, the reply's pipe on VerdictFd, the writing
// end `tied` of its tie's pipe on TiedFd and this process's id in its environment.
bool Spawn(const std::string& program, const std::wstring& title, std::vector<std::string> settings,
           int input, int verdict, int tied, pid_t& pid)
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
    ::posix_spawn_file_actions_adddup2(&actions, verdict, AHelperProgram::VerdictFd);
    ::posix_spawn_file_actions_adddup2(&actions, tied, AHelperProgram::TiedFd);
    ::posix_spawn_file_actions_addclosefrom_np(&actions, AHelperProgram::TiedFd + 1);

    std::string argument0 = program, tunables;
    char* argv[] = {&argument0[0], nullptr};
    settings.push_back(std::string(AHelperProgram::kStarterSetting) + "=" + std::to_string(::getpid()));
    std::vector<char*> environment = Environment(settings, tunables);
    const int error = Launcher::Run(
        [&]
        { return ::posix_spawn(&pid, program.c_str(), &actions, &attributes, argv, environment.data()); });
    ::posix_spawnattr_destroy(&attributes);
    ::posix_spawn_file_actions_destroy(&actions);
    if (error == 0)
        return true;
    const std::wstring name = AStringUtil::Utf82W(program);
    ALogEvent(LOG_ERROR, error == ENOENT ? L"The " + title + L" " + name + L" is missing"
                                         : L"Cannot start the " + title + L" " + name)
        .Raise();
    return false;
}

// What a run tells of its program: its path, for the log, what it checks and the processors it
// works on.
struct Identity
{
    std::string path;
    const std::wstring& title;
    AHelperProgram::Processors processors;
};

void ReportProgram(const Identity& program, const wchar_t* what)
{
    ALogEvent(LOG_ERROR, L"The " + program.title + L" " + AStringUtil::Utf82W(program.path) + what).Raise();
}

// The processors a program works on at once.
int ProcessorCount(AHelperProgram::Processors processors)
{
    cpu_set_t usable;
    if (processors == AHelperProgram::AllProcessors && ::sched_getaffinity(0, sizeof usable, &usable) == 0)
        return std::max(1, CPU_COUNT(&usable));
    return 1;
}

// Gives the program a limit of CPU time of its own: `time` and the margin, on each processor it
// works on. The limit is hard: the system kills the program when it is spent.
bool LimitCpu(pid_t pid, std::chrono::milliseconds time, AHelperProgram::Processors processors)
{
    const rlim_t seconds = (static_cast<rlim_t>((std::max<long long>(time.count(), 0) + 999) / 1000) +
                            AHelperProgram::kCpuMarginSeconds) *
                           static_cast<rlim_t>(ProcessorCount(processors));
    const struct rlimit limit = {seconds, seconds};
    return IsChild(pid) && ::prlimit(pid, RLIMIT_CPU, &limit, nullptr) == 0;
}

enum class Confirmation
{
    Given,   // the program confirmed
    Missing, // the program ended, or began its reply, without it
    Late     // the deadline passed, or the run's budget was spent, first
};

// Waits for the program's confirmation, the byte 1, on `confirming`: that it is tied to this process
// (TiedFd), or that it took the descriptor it was handed (its socket). A program confirms before it
// replies: a reply on `answer` first is a program's that does not.
Confirmation AwaitConfirmation(int confirming, int answer, std::chrono::steady_clock::time_point deadline)
{
    for (;;)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || AKernelBudget::Interrupted())
            return Confirmation::Late;
        struct pollfd wait[2] = {{confirming, POLLIN, 0}, {answer, POLLIN, 0}};
        const int ready = ::poll(wait, 2, static_cast<int>(std::min<long long>(left.count(), 100)));
        if (ready <= 0)
            continue;
        if (wait[0].revents != 0)
        {
            char confirmation = 0;
            const ssize_t n = ::read(confirming, &confirmation, 1);
            if (n < 0 && (errno == EINTR || errno == EAGAIN))
                continue;
            return n == 1 && confirmation == 1 ? Confirmation::Given : Confirmation::Missing;
        }
        if (wait[1].revents != 0)
            return Confirmation::Missing;
    }
}

// How a reply's reading ended.
enum class Reply
{
    Whole,  // `whole` said it was whole
    Closed, // the program closed the pipe, answered or not
    Late    // the deadline passed, or the run's budget was spent, first
};

// Reads the program's reply from `answer` until it is whole, the program closes the pipe or the
// deadline passes.
Reply ReadReply(int answer, std::chrono::steady_clock::time_point deadline,
                const AHelperProgram::WholeReply& whole, std::string& reply)
{
    std::vector<char> chunk(kReplyChunk);
    for (;;)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // A script's run that reads a file waits no longer than the run may last.
        if (left.count() <= 0 || AKernelBudget::Interrupted())
            return Reply::Late;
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
            return Reply::Closed;
        reply.append(chunk.data(), static_cast<size_t>(n));
        if (whole(reply))
            return Reply::Whole;
    }
}

// Gives the program `pid` its limit of CPU time and waits for its tie on `tied`: Ended once it may
// be read; otherwise the program has been stopped and waited for, and the outcome says why.
AHelperProgram::Outcome Admit(const Identity& program, pid_t pid, int answer, int tied,
                              std::chrono::milliseconds time, std::chrono::steady_clock::time_point deadline)
{
    const bool limited = LimitCpu(pid, time, program.processors);
    const Confirmation tying = limited ? AwaitConfirmation(tied, answer, deadline) : Confirmation::Missing;
    if (tying == Confirmation::Given)
        return AHelperProgram::Ended;
    KillChild(pid);
    Reap(pid);
    if (tying == Confirmation::Late)
        return AHelperProgram::TimedOut;
    ReportProgram(program, limited ? L" did not tie itself to its starter: it was stopped unread"
                                   : L" cannot be given a limit of CPU time: it was stopped");
    return AHelperProgram::NotStarted;
}

// Reaps the program `pid`, which has answered, closed the pipe or been killed, and ends of itself:
// aside, on a thread of its own, so that the caller does not wait while the system takes the
// program's memory apart (here when no thread can be had). Ended.
AHelperProgram::Outcome ReapAside(pid_t pid)
{
    try
    {
        std::thread(Reap, pid).detach();
        return AHelperProgram::Ended;
    }
    catch (const std::system_error&)
    {
    }
    Reap(pid);
    return AHelperProgram::Ended;
}

// Kills the program `pid`, which never answered, and waits for its end. TimedOut.
AHelperProgram::Outcome StopAndReap(pid_t pid)
{
    KillChild(pid);
    Reap(pid);
    return AHelperProgram::TimedOut;
}

// Reads the reply of the program `pid` from `answer` (closed by the call), as Run says, once the
// program has its limit of CPU time and has confirmed its tie on `tied` (closed by the call).
AHelperProgram::Outcome ReadProgramReply(const Identity& program, pid_t pid, int answer, int tied,
                                         std::chrono::milliseconds time,
                                         const AHelperProgram::WholeReply& whole, std::string& reply)
{
    const Descriptor owned(answer), tie(tied);
    const auto deadline = std::chrono::steady_clock::now() + time;
    const AHelperProgram::Outcome admitted = Admit(program, pid, answer, tied, time, deadline);
    if (admitted != AHelperProgram::Ended)
        return admitted;
    return ReadReply(answer, deadline, whole, reply) == Reply::Late ? StopAndReap(pid) : ReapAside(pid);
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

// The pipe on which the program confirms its tie, both ends lifted, or false.
bool TiePipe(Descriptor& tied, Descriptor& confirmation)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return false;
    tied.Reset(fds[0]);
    confirmation.Reset(fds[1]);
    tied.Lift();
    confirmation.Lift();
    return tied.Get() >= 0 && confirmation.Get() >= 0;
}

// The path of the program `name`, beside this one.
std::string ProgramPath(const std::string& name)
{
    return AStringUtil::W2Utf8(AFileUtil::moduleDirectory()) + "/" + name;
}

// The one way a program of the folder is started. Starts the program `name`, beside this one, with
// `input` (lifted first) on its standard input, the reply's pipe, whose reading end `answer`
// receives, and its tie's pipe, whose reading end `tied` receives: ReadProgramReply reads no reply of a
// program before it has confirmed its tie and been given its limit of CPU time. False, with the
// outcome (NoPipe or NotStarted), for a program not started.
bool Launch(const std::string& name, const std::wstring& title, const std::vector<std::string>& settings,
            Descriptor& input, Descriptor& answer, Descriptor& tied, pid_t& pid,
            AHelperProgram::Outcome& failure)
{
    input.Lift();
    Descriptor verdict, confirmation;
    failure = AHelperProgram::NoPipe;
    if (input.Get() < 0 || !ReplyPipe(answer, verdict) || !TiePipe(tied, confirmation))
        return false;
    failure = AHelperProgram::NotStarted;
    return Spawn(ProgramPath(name), title, settings, input.Get(), verdict.Get(), confirmation.Get(), pid);
}

} // namespace

AHelperProgram::Outcome AHelperProgram::Run(int fd, std::chrono::milliseconds time, const WholeReply& whole,
                                            std::string& reply) const
{
    reply.clear();
    Descriptor input(fd), answer, tied;
    pid_t pid = 0;
    Outcome failure = NotStarted;
    const bool started = Launch(m_Name, m_Title, m_Settings, input, answer, tied, pid, failure);
    input.Reset();
    if (!started)
        return failure;
    return ReadProgramReply({ProgramPath(m_Name), m_Title, m_Processors}, pid, answer.Release(),
                            tied.Release(), time, whole, reply);
}

AHelperProgram::Process::Process(pid_t pid, int input, int answer, int tied)
    : m_Pid(pid), m_Input(input), m_Answer(answer), m_Tied(tied)
{
    Identify(m_Input, m_InputOpened.device, m_InputOpened.inode);
    Identify(m_Answer, m_AnswerOpened.device, m_AnswerOpened.inode);
    Identify(m_Tied, m_TiedOpened.device, m_TiedOpened.inode);
}

bool AHelperProgram::Process::HoldsItsDescriptors()
{
    bool held = true;
    const auto check = [&held](int& fd, const Opened& opened)
    {
        dev_t device = 0;
        ino_t inode = 0;
        if (fd >= 0 && !(Identify(fd, device, inode) && device == opened.device && inode == opened.inode))
        {
            fd = -1;
            held = false;
        }
    };
    check(m_Input, m_InputOpened);
    check(m_Answer, m_AnswerOpened);
    check(m_Tied, m_TiedOpened);
    return held;
}

AHelperProgram::Process::~Process()
{
    // A descriptor this process no longer holds is not closed: its number may be another file's.
    HoldsItsDescriptors();
    if (m_Input >= 0)
        ::close(m_Input);
    if (m_Answer >= 0)
        ::close(m_Answer);
    if (m_Tied >= 0)
        ::close(m_Tied);
    // A program kept after a save may hold the memory of its mesh: it is taken apart aside.
    if (m_Pid > 0 && KillChild(m_Pid))
        ReapAside(m_Pid);
}

bool AHelperProgram::Process::Alive()
{
    // A program that is not this process's child any more (reaped by a wait for any child) has ended.
    if (m_Pid > 0 && ::waitpid(m_Pid, nullptr, WNOHANG) != 0)
        m_Pid = -1;
    if (m_Pid > 0 && !HoldsItsDescriptors())
        Stop();
    return m_Pid > 0;
}

void AHelperProgram::Process::Stop()
{
    if (m_Pid <= 0)
        return;
    const pid_t pid = m_Pid;
    m_Pid = -1;
    if (KillChild(pid))
        ReapAside(pid);
}

std::chrono::milliseconds AHelperProgram::Process::CpuTime() const
{
    clockid_t clock;
    struct timespec taken = {0, 0};
    if (m_Pid <= 0 || !IsChild(m_Pid) || ::clock_getcpuclockid(m_Pid, &clock) != 0 ||
        ::clock_gettime(clock, &taken) != 0)
        return std::chrono::milliseconds(0);
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::seconds(taken.tv_sec) +
                                                                 std::chrono::nanoseconds(taken.tv_nsec));
}

std::unique_ptr<AHelperProgram::Process> AHelperProgram::Start() const
{
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return nullptr;
    Descriptor input(ends[0]), request(ends[1]), answer, tied;
    pid_t pid = 0;
    Outcome failure = NotStarted;
    if (!Launch(m_Name, m_Title, m_Settings, input, answer, tied, pid, failure))
        return nullptr;
    return std::unique_ptr<Process>(new Process(pid, request.Release(), answer.Release(), tied.Release()));
}

AHelperProgram::Outcome AHelperProgram::Ask(Process& program, std::chrono::milliseconds time,
                                            std::chrono::milliseconds wait, const WholeReply& whole,
                                            std::string& reply) const
{
    reply.clear();
    if (program.m_Pid <= 0 || program.m_Answer < 0 || (program.m_Tied < 0 && program.m_LimitedFor != time))
        return NotStarted;
    const auto deadline = std::chrono::steady_clock::now() + std::min(time, wait);
    if (program.m_Tied >= 0)
    {
        const Outcome admitted = Admit({ProgramPath(m_Name), m_Title, m_Processors}, program.m_Pid,
                                       program.m_Answer, program.m_Tied, time, deadline);
        ::close(program.m_Tied);
        program.m_Tied = -1;
        if (admitted != Ended)
        {
            program.m_Pid = -1;
            return admitted;
        }
        program.m_LimitedFor = time;
        program.m_LimitedProcessors = ProcessorCount(m_Processors);
    }
    const Reply read = ReadReply(program.m_Answer, deadline, whole, reply);
    if (read == Reply::Whole)
        return Ended;
    const pid_t pid = program.m_Pid;
    program.m_Pid = -1;
    return read == Reply::Closed ? ReapAside(pid) : StopAndReap(pid);
}

AHelperProgram::Handed AHelperProgram::Hand(const Process& program, int fd,
                                            std::chrono::milliseconds time) const
{
    Handover handover;
    handover.Attach(fd);
    ssize_t sent;
    do
        sent = ::sendmsg(program.m_Input, &handover.message, MSG_NOSIGNAL);
    while (sent < 0 && errno == EINTR);
    if (sent != 1)
        return Handed::Ended;
    switch (AwaitConfirmation(program.m_Input, program.m_Answer, std::chrono::steady_clock::now() + time))
    {
    case Confirmation::Given:
        return Handed::Taken;
    case Confirmation::Missing:
        return Handed::Ended;
    case Confirmation::Late:
        break;
    }
    return Handed::Late;
}

} // namespace ZymCore
