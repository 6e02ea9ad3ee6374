// AHelperProgram: starts a program of the folder on its input and waits, with a deadline, for its reply.
#include <ZymGeomCore/AHelperProgram.h>

#include <ZymCoreService/ALogEvent.h>
#include <ZymCoreService/AProgramLauncher.h>
#include <ZymGeomCore/AKernelBudget.h>
#include <ZymCoreStr/AStringUtil.h>

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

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

// What the reply is read in, and the width asked of its pipe.
const int kReplyChunk = 1 << 20;

// malloc's heap on transparent huge pages (when the system gives them on request), grown 64 MiB at a
// time: a checking program builds its whole heap afresh for one file, and the page faults of that cost
// it some 30% more than a process that reads file after file.
const char kTunables[] = "glibc.malloc.hugetlb=1:glibc.malloc.top_pad=67108864";

// Starts the program with `input` on its standard input, the reply's pipe on VerdictFd, the writing
// end `tied` of its tie's pipe on TiedFd and this process's id in its environment.
bool Spawn(const std::string& program, const std::wstring& title, const std::vector<std::string>& settings,
           int input, int verdict, int tied, pid_t& pid)
{
    const int error = AProgramLauncher::Spawn(program,
                                              {{input, STDIN_FILENO},
                                               {-1, STDOUT_FILENO},
                                               {-1, STDERR_FILENO},
                                               {verdict, AHelperProgram::VerdictFd},
                                               {tied, AHelperProgram::TiedFd}},
                                              settings, AHelperProgram::kStarterSetting, kTunables, pid);
    if (error == 0)
        return true;
    ALogEvent(LOG_ERROR, AProgramLauncher::StartFailure(title, program, error)).Raise();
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
    return AProgramLauncher::IsChild(pid) && ::prlimit(pid, RLIMIT_CPU, &limit, nullptr) == 0;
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
            std::size_t count = 0;
            const AProgramLauncher::Reading reading =
                AProgramLauncher::ReadSome(confirming, &confirmation, 1, count);
            if (reading == AProgramLauncher::Reading::Again)
                continue;
            return reading == AProgramLauncher::Reading::Some && confirmation == 1 ? Confirmation::Given
                                                                                   : Confirmation::Missing;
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
        std::size_t count = 0;
        const AProgramLauncher::Reading reading =
            AProgramLauncher::ReadSome(answer, chunk.data(), chunk.size(), count);
        if (reading == AProgramLauncher::Reading::Again)
            continue;
        if (reading == AProgramLauncher::Reading::Gone)
            return Reply::Closed;
        reply.append(chunk.data(), count);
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
    if (AProgramLauncher::KillChild(pid))
        AProgramLauncher::Reap(pid);
    if (tying == Confirmation::Late)
        return AHelperProgram::TimedOut;
    ReportProgram(program, limited ? L" did not tie itself to its starter: it was stopped unread"
                                   : L" cannot be given a limit of CPU time: it was stopped");
    return AHelperProgram::NotStarted;
}

// Reaps the program `pid`, which has answered, closed the pipe or been killed, and ends of itself:
// aside (AProgramLauncher::ReapAside). Ended.
AHelperProgram::Outcome ReapAside(pid_t pid)
{
    AProgramLauncher::ReapAside(pid);
    return AHelperProgram::Ended;
}

// Kills the program `pid`, which never answered, and waits for its end. TimedOut.
AHelperProgram::Outcome StopAndReap(pid_t pid)
{
    if (AProgramLauncher::KillChild(pid))
        AProgramLauncher::Reap(pid);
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
    return Spawn(AProgramLauncher::ProgramPath(name), title, settings, input.Get(), verdict.Get(),
                 confirmation.Get(), pid);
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
    return ReadProgramReply({AProgramLauncher::ProgramPath(m_Name), m_Title, m_Processors}, pid,
                            answer.Release(), tied.Release(), time, whole, reply);
}

AHelperProgram::Process::Process(pid_t pid, int input, int answer, int tied)
    : m_Pid(pid), m_Input(input), m_Answer(answer), m_Tied(tied)
{
    const auto identify = [](int fd)
    {
        const AProgramLauncher::Opened opened = AProgramLauncher::Identify(fd);
        return Opened{opened.device, opened.inode};
    };
    m_InputOpened = identify(m_Input);
    m_AnswerOpened = identify(m_Answer);
    m_TiedOpened = identify(m_Tied);
}

bool AHelperProgram::Process::HoldsItsDescriptors()
{
    const auto held = [](int& fd, const Opened& opened) {
        return AProgramLauncher::StillHeld(fd, {opened.device, opened.inode});
    };
    const bool input = held(m_Input, m_InputOpened);
    const bool answer = held(m_Answer, m_AnswerOpened);
    const bool tied = held(m_Tied, m_TiedOpened);
    return input && answer && tied;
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
    if (m_Pid > 0 && AProgramLauncher::KillChild(m_Pid))
        AProgramLauncher::ReapAside(m_Pid);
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
    if (AProgramLauncher::KillChild(pid))
        AProgramLauncher::ReapAside(pid);
}

std::chrono::milliseconds AHelperProgram::Process::CpuTime() const
{
    clockid_t clock;
    struct timespec taken = {0, 0};
    if (m_Pid <= 0 || !AProgramLauncher::IsChild(m_Pid) || ::clock_getcpuclockid(m_Pid, &clock) != 0 ||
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
        const Outcome admitted = Admit({AProgramLauncher::ProgramPath(m_Name), m_Title, m_Processors},
                                       program.m_Pid, program.m_Answer, program.m_Tied, time, deadline);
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
