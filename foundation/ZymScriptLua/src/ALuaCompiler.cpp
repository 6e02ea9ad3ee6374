// ALuaCompiler: the chunks compiled by ZymLuaCompile, a program started ahead that compiles chunk after
// chunk until a run's limit stops it, it fails or it ends.
#include "ALuaCompiler.h"

#include "ALuaBudget.h"

#include <ZymCoreService/ALogEvent.h>
#include <ZymCoreService/AProgramLauncher.h>
#include <ZymCoreService/TProcessLocal.h>
#include <ZymCoreStr/AStringUtil.h>

#include <lua.hpp>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>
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
#include <vector>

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
const char kTunables[] = "glibc.malloc.hugetlb=1:glibc.malloc.mmap_threshold=33554432:"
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

// A program that waits for its next request on `request` and answers on `reply`, with what each was open
// on when it started: a host that closes descriptors it did not open may leave the numbers to other files.
struct Program
{
    pid_t pid = -1;
    int request = -1;
    int reply = -1;
    AProgramLauncher::Opened requestOpened, replyOpened;
};

std::string ProgramPath()
{
    return AProgramLauncher::ProgramPath(kProgram);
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
    pid_t pid = -1;
    const int error = AProgramLauncher::Spawn(
        ProgramPath(), {{request[1], STDIN_FILENO}, {reply[1], STDOUT_FILENO}, {-1, STDERR_FILENO}}, {},
        kStarterSetting, kTunables, pid);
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
    program.requestOpened = AProgramLauncher::Identify(program.request);
    program.replyOpened = AProgramLauncher::Identify(program.reply);
    return 0;
}

// Keeps the idle programs (one started ahead, or used ones that wait for another chunk) and starts them on
// the launcher thread (AProgramLauncher), which outlasts the threads that run scripts. A forked process
// makes its own (TProcessLocal).
class Keeper
{
public:
    // This process's keeper.
    static Keeper& Get()
    {
        // Never destroyed: a run may ask while the process ends.
        static TProcessLocal<Keeper>* const keepers = new TProcessLocal<Keeper>();
        return keepers->Get();
    }

    // The idle program used last, or one started ahead, or one started now; when none is left idle,
    // asks for the next one ahead. An idle program whose descriptors are no longer its own is ended
    // and another taken. posix_spawn's error when none could be started, EAGAIN when no launcher
    // thread can be had.
    int Take(Program& program)
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        for (;;)
        {
            if (m_Idle.empty())
            {
                m_Error = 0;
                StartAhead();
                m_Ready.wait(lock, [this] { return !m_Idle.empty() || !m_Starting; });
                // Another run may have taken the program started: another is asked for.
                if (m_Idle.empty() && m_Error != 0)
                    return m_Error;
                if (m_Idle.empty())
                    continue;
            }
            program = m_Idle.back();
            m_Idle.pop_back();
            if (AProgramLauncher::StillHeld(program.request, program.requestOpened) &&
                AProgramLauncher::StillHeld(program.reply, program.replyOpened))
                break;
            lock.unlock();
            End(program);
            lock.lock();
        }
        if (m_Idle.empty())
            StartAhead();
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

    // Kills the program and reaps it aside; closes the descriptors that are still its own.
    static void End(Program& program)
    {
        const bool child = AProgramLauncher::KillChild(program.pid);
        AProgramLauncher::CloseHeld(program.request, program.requestOpened);
        AProgramLauncher::CloseHeld(program.reply, program.replyOpened);
        if (child)
            AProgramLauncher::ReapAside(program.pid);
        program = Program();
    }

private:
    // Starts a program on the launcher thread unless one is being started; called with m_Mutex held.
    void StartAhead()
    {
        if (m_Starting)
            return;
        m_Starting = true;
        const bool posted = AProgramLauncher::Post(
            [this]
            {
                Program started;
                const int error = Spawn(started);
                const std::lock_guard<std::mutex> lock(m_Mutex);
                m_Starting = false;
                if (error == 0)
                    m_Idle.push_back(started);
                else
                    m_Error = error;
                m_Ready.notify_all();
            });
        if (!posted)
        {
            m_Starting = false;
            m_Error = EAGAIN;
        }
    }

    std::mutex m_Mutex;
    std::condition_variable m_Ready;
    std::vector<Program> m_Idle; // the last used at the back
    bool m_Starting = false;     // a program is being started ahead
    int m_Error = 0;             // why the last start failed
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

using Reading = AProgramLauncher::Reading;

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
            const Reading reading = AProgramLauncher::ReadSome(program.reply, header + headerRead,
                                                               sizeof header - headerRead, headerRead);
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
        const Reading reading = AProgramLauncher::ReadSome(program.reply, &answer[got],
                                                           static_cast<std::size_t>(length) - got, got);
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
    Keeper& keeper = Keeper::Get();
    // An idle program may have ended meanwhile: another is asked once more.
    bool given = false;
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        Program program;
        const int error = keeper.Take(program);
        if (error != 0)
        {
            Failure(AProgramLauncher::StartFailure(L"Lua compiler", ProgramPath(), error), result);
            return Compiled::Failed;
        }
        result.clear();
        bool waits = false;
        const Exchange exchange = Ask(budget, program, head, text, size, owned, result, status, given, waits);
        // Only a program that answered whole and did not run out of memory compiles the next chunk.
        if (exchange == Exchange::Answered && waits && status != LUA_ERRMEM)
            keeper.Give(program);
        else
            keeper.End(program);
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
