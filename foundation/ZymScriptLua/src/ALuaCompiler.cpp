// ALuaCompiler: the chunks compiled by ZymLuaCompile, a program started ahead that compiles chunk after
// chunk until a run's limit stops it, it fails or it ends.
#include "ALuaCompiler.h"

#include "ALuaBudget.h"

#include <ZymCoreService/ALogEvent.h>
#include <ZymCoreService/TProcessLocal.h>
#include <ZymCoreStr/AFileUtil.h>
#include <ZymCoreStr/AStringUtil.h>

#include <lua.hpp>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

extern char** environ;

namespace ZymCore
{

namespace LuaSandbox
{

namespace
{

const char kProgram[] = "ZymLuaCompile";
// The program ties itself to the process named here (its parent) and ends when it is not.
const char kStarterSetting[] = "ZYM_LUA_COMPILE_STARTER";
// The program's heap on huge pages, served from the heap up to 32 MiB blocks, grown 64 MiB at a time and
// kept when freed: it touches its heap while it waits (a fresh process's page faults made a compile
// several times slower than the same parse in a warm process), and the parse then finds it there.
const char kTunables[] = "GLIBC_TUNABLES=glibc.malloc.hugetlb=1:glibc.malloc.mmap_threshold=33554432:"
                         "glibc.malloc.top_pad=67108864:glibc.malloc.trim_threshold=1073741824";
// The processor time the program is allowed beyond its run's time limit.
const int kCpuMarginSeconds = 2;
// How long a wait for the program lasts at most before the run's limits are asked again; the clock's
// signal ends it sooner.
const int kLookMilliseconds = 5;
// An answer this long or longer is asked of the run's cap before it is read.
const std::uint64_t kAskedAnswer = 1 << 20;
// The idle programs kept for the next chunks (runs on several threads each take one), each with its
// warm heap.
const std::size_t kIdleKept = 2;

// The processor time the programs took for this process's chunks.
std::atomic<std::uint64_t> s_CompilerNanos{0};

// A program that waits for its next request on `request` and answers on `reply`.
struct Program
{
    pid_t pid = -1;
    int request = -1;
    int reply = -1;
};

void Close(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

std::string ProgramPath()
{
    return AStringUtil::W2Utf8(AFileUtil::moduleDirectory()) + "/" + kProgram;
}

// Starts the program with its request channel on its standard input and its answer's pipe on its standard
// output. Returns posix_spawn's error, 0 when started.
int Spawn(Program& program)
{
    int request[2], reply[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, request) != 0)
        return errno;
    if (::pipe2(reply, O_CLOEXEC) != 0)
    {
        const int error = errno;
        ::close(request[0]);
        ::close(request[1]);
        return error;
    }
    // Megabytes pass in fewer turns through a wider pipe and socket (the system may refuse either).
    ::fcntl(reply[0], F_SETPIPE_SZ, 1 << 20);
    const int sendBuffer = 1 << 22;
    ::setsockopt(request[0], SOL_SOCKET, SO_SNDBUF, &sendBuffer, sizeof sendBuffer);
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawnattr_init(&attributes);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    ::posix_spawnattr_setsigmask(&attributes, &none);
    ::posix_spawnattr_setsigdefault(&attributes, &all);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    ::posix_spawn_file_actions_adddup2(&actions, request[1], STDIN_FILENO);
    ::posix_spawn_file_actions_adddup2(&actions, reply[1], STDOUT_FILENO);
    ::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    std::vector<char*> environment;
    for (char** entry = environ; *entry; ++entry)
        if (std::strncmp(*entry, kStarterSetting, sizeof kStarterSetting - 1) != 0 &&
            std::strncmp(*entry, kTunables, sizeof kTunables - 1) != 0)
            environment.push_back(*entry);
    std::string starter = std::string(kStarterSetting) + "=" + std::to_string(::getpid());
    environment.push_back(&starter[0]);
    std::string tunables = kTunables;
    environment.push_back(&tunables[0]);
    environment.push_back(nullptr);
    std::string path = ProgramPath();
    char* argv[] = {&path[0], nullptr};
    pid_t pid = -1;
    const int error = ::posix_spawn(&pid, path.c_str(), &actions, &attributes, argv, environment.data());
    ::posix_spawnattr_destroy(&attributes);
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(request[1]);
    ::close(reply[1]);
    if (error != 0)
    {
        ::close(request[0]);
        ::close(reply[0]);
        return error;
    }
    ::fcntl(request[0], F_SETFL, O_NONBLOCK);
    ::fcntl(reply[0], F_SETFL, O_NONBLOCK);
    program.pid = pid;
    program.request = request[0];
    program.reply = reply[0];
    return 0;
}

// Starts the programs, keeps the idle ones (one started ahead, or used ones that wait for another chunk)
// and reaps the ended ones, on a thread that lasts as long as the process: the system kills a program tied to
// its parent when the thread that started it ends, and the threads that run scripts may end first. A forked
// process makes its own (TProcessLocal).
class Keeper
{
public:
    // Throws std::system_error when the thread cannot be started.
    Keeper() { m_Thread = std::thread(&Keeper::Serve, this); }
    ~Keeper()
    {
        {
            const std::lock_guard<std::mutex> lock(m_Mutex);
            m_Quit = true;
        }
        m_Wake.notify_one();
        m_Thread.join();
    }
    Keeper(const Keeper&) = delete;
    Keeper& operator=(const Keeper&) = delete;

    // This process's keeper, or none when no thread can be had.
    static Keeper* Get()
    {
        // Never destroyed: a run may ask while the process ends.
        static TProcessLocal<Keeper>* const keepers = new TProcessLocal<Keeper>();
        try
        {
            return &keepers->Get();
        }
        catch (const std::system_error&)
        {
            return nullptr;
        }
    }

    // The idle program used last, or one started ahead, or one started now; when none is left idle,
    // asks for the next one ahead. posix_spawn's error when none could be started.
    int Take(Program& program)
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        if (m_Idle.empty())
        {
            m_Wanted = true;
            m_Error = 0;
            m_Wake.notify_one();
            m_Ready.wait(lock, [this] { return !m_Idle.empty() || m_Error != 0; });
            if (m_Idle.empty())
            {
                m_Wanted = false;
                return m_Error;
            }
        }
        program = m_Idle.back();
        m_Idle.pop_back();
        if (m_Idle.empty())
        {
            m_Wanted = true;
            m_Wake.notify_one();
        }
        return 0;
    }

    // The program answered whole and waits for another chunk: it is kept idle, or ended when enough are.
    void Give(Program& program)
    {
        {
            const std::lock_guard<std::mutex> lock(m_Mutex);
            if (m_Idle.size() < kIdleKept)
            {
                m_Idle.push_back(program);
                program = Program();
                m_Ready.notify_all();
                return;
            }
        }
        End(program);
    }

    // Kills the program and reaps it aside.
    void End(Program& program)
    {
        ::kill(program.pid, SIGKILL);
        Close(program.request);
        Close(program.reply);
        Reap(program.pid);
        program = Program();
    }

    // The program has answered or been killed: it is waited for aside, so that the run does not wait
    // while the system takes its memory apart.
    void Reap(pid_t pid)
    {
        {
            const std::lock_guard<std::mutex> lock(m_Mutex);
            m_Ended.push_back(pid);
        }
        m_Wake.notify_one();
    }

private:
    void Serve()
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        for (;;)
        {
            m_Wake.wait(lock, [this] { return m_Quit || !m_Ended.empty() || (m_Wanted && m_Idle.empty()); });
            if (m_Quit)
                break;
            std::vector<pid_t> ended;
            ended.swap(m_Ended);
            const bool start = m_Wanted && m_Idle.empty();
            lock.unlock();
            // A load may wait for the start; the ended programs can wait.
            Program started;
            const int error = start ? Spawn(started) : 0;
            if (start)
            {
                lock.lock();
                m_Wanted = false;
                if (error == 0)
                    m_Idle.push_back(started);
                else
                    m_Error = error;
                m_Ready.notify_all();
                lock.unlock();
            }
            for (const pid_t pid : ended)
                while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR)
                {
                }
            lock.lock();
        }
        for (Program& idle : m_Idle)
        {
            ::kill(idle.pid, SIGKILL);
            ::waitpid(idle.pid, nullptr, 0);
            Close(idle.request);
            Close(idle.reply);
        }
    }

    std::mutex m_Mutex;
    std::condition_variable m_Wake, m_Ready;
    std::vector<Program> m_Idle; // the last used at the back
    bool m_Wanted = false;       // a program is to be started ahead
    int m_Error = 0;             // why the last start failed
    std::vector<pid_t> m_Ended;
    bool m_Quit = false;
    std::thread m_Thread;
};

void PutLittle(std::string& to, std::uint64_t value, int count)
{
    for (int i = 0; i < count; ++i, value >>= 8)
        to.push_back(static_cast<char>(value & 0xFF));
}

// How one program's exchange ended.
enum class Exchange
{
    Answered, // the status and the answer are whole and well-formed
    Gone,     // the program ended, or closed its channel, before its answer was whole
    Stopped,  // the run passed a limit: the program is killed
    Unread    // the answer does not fit beside what the run uses, or this process's memory
};

// One read of the program's answer: bytes added to `count`, nothing yet (or interrupted), or the channel
// gone (the program ended or closed it).
enum class Reading
{
    Some,
    Again,
    Gone
};

Reading ReadSome(int fd, void* into, std::size_t want, std::size_t& count)
{
    const ssize_t n = ::read(fd, into, want);
    if (n == 0)
        return Reading::Gone;
    if (n < 0)
        return errno == EAGAIN || errno == EINTR ? Reading::Again : Reading::Gone;
    count += static_cast<std::size_t>(n);
    return Reading::Some;
}

Exchange Ask(ALuaBudget& budget, Program& program, const std::string& head, const char* text,
             std::size_t size, std::string& owned, std::string& answer, int& status, bool& given, bool& waits)
{
    std::size_t sent = 0;
    const std::size_t total = head.size() + size;
    unsigned char header[18];
    std::size_t headerRead = 0;
    std::uint64_t length = 0, received = 0;
    if (budget.IsSpent())
        return Exchange::Stopped;
    for (;;)
    {
        // What is left of the request goes before the wait, the head and the text in one call: the
        // wait is for the channel's room only once it is full.
        if (sent < total)
        {
            struct iovec parts[2];
            int count = 0;
            if (sent < head.size())
                parts[count++] = {const_cast<char*>(head.data()) + sent, head.size() - sent};
            const std::size_t textSent = sent > head.size() ? sent - head.size() : 0;
            if (textSent < size)
                parts[count++] = {const_cast<char*>(text) + textSent, size - textSent};
            struct msghdr message = {};
            message.msg_iov = parts;
            message.msg_iovlen = count;
            const ssize_t n = ::sendmsg(program.request, &message, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n < 0 && errno != EAGAIN && errno != EINTR)
                return Exchange::Gone;
            if (n > 0)
                sent += static_cast<std::size_t>(n);
        }
        struct pollfd wait[2] = {{program.reply, POLLIN, 0}, {program.request, POLLOUT, 0}};
        const int ready = ::poll(wait, sent < total ? 2 : 1, kLookMilliseconds);
        if (ready < 0 && errno != EINTR)
            return Exchange::Gone;
        // The limits are asked when the wait ends without the program: the clock's signal ends it.
        if (ready <= 0)
        {
            if (budget.IsSpent())
                return Exchange::Stopped;
            continue;
        }
        if (wait[0].revents == 0)
            continue;
        if (headerRead < sizeof header)
        {
            const Reading reading =
                ReadSome(program.reply, header + headerRead, sizeof header - headerRead, headerRead);
            if (reading == Reading::Gone)
                return Exchange::Gone;
            if (reading == Reading::Again || headerRead < sizeof header)
                continue;
            // The program has all of the text: what held it is freed before the answer comes.
            if (!owned.empty())
            {
                std::string().swap(owned);
                given = true;
            }
            status = header[0];
            // Anything but a known status and a waiting byte of 0 or 1 is not an answer.
            if ((status != LUA_OK && status != LUA_ERRSYNTAX && status != LUA_ERRMEM) || header[17] > 1)
                return Exchange::Gone;
            waits = header[17] == 1;
            for (int i = 8; i >= 1; --i)
                length = length << 8 | header[i];
            std::uint64_t nanos = 0;
            for (int i = 16; i >= 9; --i)
                nanos = nanos << 8 | header[i];
            s_CompilerNanos.fetch_add(nanos, std::memory_order_relaxed);
            // The compiled chunk, or the message (which quotes the token it ends near, however long),
            // is held beside what the run uses until it is loaded; a small one is left to the run's next
            // measure of the process heap, which the question would make now.
            if (length >= kAskedAnswer && !budget.Afford(static_cast<std::size_t>(length)))
                return Exchange::Unread;
            try
            {
                answer.resize(static_cast<std::size_t>(length));
            }
            catch (const std::bad_alloc&)
            {
                return Exchange::Unread;
            }
            catch (const std::length_error&)
            {
                return Exchange::Unread;
            }
        }
        if (received == length)
            return Exchange::Answered;
        std::size_t got = static_cast<std::size_t>(received);
        const Reading reading =
            ReadSome(program.reply, &answer[got], static_cast<std::size_t>(length) - got, got);
        if (reading == Reading::Gone)
            return Exchange::Gone;
        received = got;
        if (received == length)
            return Exchange::Answered;
    }
}

void Failure(const std::wstring& line, std::string& result)
{
    ALogEvent(LOG_ERROR, line).Raise();
    result = AStringUtil::W2Utf8(line);
}

} // namespace

double CompiledAsideSeconds()
{
    return double(s_CompilerNanos.load(std::memory_order_relaxed)) * 1e-9;
}

Compiled CompileAside(ALuaBudget& budget, const char* text, std::size_t size, const char* name,
                      std::string& owned, std::string& result, int& status)
{
    result.clear();
    status = LUA_OK;
    std::string head;
    const std::size_t nameSize = std::min<std::size_t>(std::strlen(name), 1 << 16);
    const double seconds = std::min(budget.TimeLimit(), 1e9);
    PutLittle(head, size, 8);
    PutLittle(head, budget.MemoryLimit(), 8);
    PutLittle(head, static_cast<std::uint64_t>(std::ceil(seconds)) + kCpuMarginSeconds, 4);
    PutLittle(head, nameSize, 4);
    head.append(name, nameSize);
    Keeper* keeper = Keeper::Get();
    if (!keeper)
    {
        Failure(L"Cannot compile a chunk of " + std::to_wstring(size) + L" bytes: no thread to start " +
                    AStringUtil::Utf82W(kProgram) + L" on",
                result);
        return Compiled::Failed;
    }
    // An idle program may have ended meanwhile: another is asked once more.
    bool given = false;
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        Program program;
        const int error = keeper->Take(program);
        if (error != 0)
        {
            Failure(error == ENOENT
                        ? L"The Lua compiler " + AStringUtil::Utf82W(ProgramPath()) + L" is missing"
                        : L"Cannot start the Lua compiler " + AStringUtil::Utf82W(ProgramPath()),
                    result);
            return Compiled::Failed;
        }
        result.clear();
        bool waits = false;
        const Exchange exchange = Ask(budget, program, head, text, size, owned, result, status, given, waits);
        // Only a program that answered whole and did not run out of memory compiles the next chunk.
        if (exchange == Exchange::Answered && waits && status != LUA_ERRMEM)
            keeper->Give(program);
        else
            keeper->End(program);
        switch (exchange)
        {
        case Exchange::Answered:
            if (status == LUA_OK)
                return Compiled::Done;
            if (status == LUA_ERRMEM)
            {
                // The parse needed more than the run's cap.
                result.clear();
                budget.Trip(Stop::Memory);
                return Compiled::Stopped;
            }
            return Compiled::Refused;
        case Exchange::Stopped:
            result.clear();
            return Compiled::Stopped;
        case Exchange::Unread:
            std::string().swap(result);
            budget.Trip(Stop::Memory);
            return Compiled::Stopped;
        case Exchange::Gone:
            if (budget.IsSpent())
            {
                result.clear();
                return Compiled::Stopped;
            }
            break;
        }
        // The text a program was given up for is not there for another.
        if (given)
            break;
    }
    Failure(L"The Lua compiler " + AStringUtil::Utf82W(ProgramPath()) +
                L" ended without compiling a chunk of " + std::to_wstring(size) + L" bytes",
            result);
    return Compiled::Failed;
}

} // namespace LuaSandbox

} // namespace ZymCore
