// ZymLuaCompile: compiles Lua text chunks, one after another, in a process of its own and answers each
// with its compiled chunk, so that a parse whose work grows with the square of its constants can be
// stopped at its run's clock.
//
// Its starter (ALuaCompiler) hands it requests on standard input, one at a time: the text's length and the
// memory it may use (8 bytes each, little-endian), the processor seconds it may take and the length of
// the chunk's name (4 bytes each), the name, then the text. The answer on standard output is a status byte
// (LUA_OK, LUA_ERRSYNTAX or LUA_ERRMEM), a length and the processor time taken in nanoseconds (8 bytes
// each; the time from the request on, not the start-up or the chunks that ran ahead), a byte that is 1
// when the program then waits for another request and 0 when it ends, and the compiled chunk (lua_dump,
// with its debug information) or the parser's message. Each chunk is parsed in a fresh lua_State, so
// that none affects the next; the heap is kept warm between them. Any other end (no answer, a kill) is
// a failure.
#include <lua.hpp>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{

// The starter names itself in this setting; a program whose parent is another ends at once.
const char kStarterSetting[] = "ZYM_LUA_COMPILE_STARTER";

// The most a chunk's name may take, as the runtime shows a few dozen bytes of it.
const std::uint32_t kNameCap = 1 << 16;

// The heap touched ahead of the first request, in MiB.
const int kPrefaultMiB = 32;

// A chunk whose parse took more of the heap than this ends the program after its answer, so that an idle
// program does not keep what one big chunk needed.
const std::size_t kKeptHeap = std::size_t(96) << 20;

// Killed with its starter: a parent gone before the request leaves nobody to answer.
void TieToStarter()
{
    const char* given = std::getenv(kStarterSetting);
    char* end = nullptr;
    const long starter = given ? std::strtol(given, &end, 10) : 0;
    if (starter <= 1 || *end != '\0' || ::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != starter)
        ::_exit(1);
}

bool ReadAll(void* to, std::size_t count)
{
    char* at = static_cast<char*>(to);
    while (count > 0)
    {
        const ssize_t n = ::read(STDIN_FILENO, at, count);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        at += n;
        count -= static_cast<std::size_t>(n);
    }
    return true;
}

// Writes the header and the payload, in one call when the channel takes them.
bool WriteAll(const char* header, std::size_t headerSize, const std::string& payload)
{
    struct iovec parts[2] = {{const_cast<char*>(header), headerSize},
                             {const_cast<char*>(payload.data()), payload.size()}};
    struct iovec* part = parts;
    int count = payload.empty() ? 1 : 2;
    while (count > 0)
    {
        const ssize_t n = ::writev(STDOUT_FILENO, part, count);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        std::size_t written = static_cast<std::size_t>(n);
        while (count > 0 && written >= part->iov_len)
        {
            written -= part->iov_len;
            ++part;
            --count;
        }
        if (count > 0)
        {
            part->iov_base = static_cast<char*>(part->iov_base) + written;
            part->iov_len -= written;
        }
    }
    return true;
}

std::uint64_t Little(const unsigned char* bytes, int count)
{
    std::uint64_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = value << 8 | bytes[i];
    return value;
}

// The processor time this process has taken, in nanoseconds, as `used` counts it.
std::uint64_t CpuNanos(const struct rusage& used)
{
    return (std::uint64_t(used.ru_utime.tv_sec) + std::uint64_t(used.ru_stime.tv_sec)) * 1000000000u +
           (std::uint64_t(used.ru_utime.tv_usec) + std::uint64_t(used.ru_stime.tv_usec)) * 1000u;
}

// The same, now.
std::uint64_t CpuNanos()
{
    struct rusage used = {};
    ::getrusage(RUSAGE_SELF, &used);
    return CpuNanos(used);
}

// The processor time taken when the request came.
std::uint64_t g_Requested = 0;

bool Answer(int status, const std::string& payload, bool waits)
{
    char header[18] = {static_cast<char>(status)};
    std::uint64_t size = payload.size();
    for (int i = 1; i <= 8; ++i, size >>= 8)
        header[i] = static_cast<char>(size & 0xFF);
    std::uint64_t nanos = CpuNanos() - g_Requested;
    for (int i = 9; i <= 16; ++i, nanos >>= 8)
        header[i] = static_cast<char>(nanos & 0xFF);
    header[17] = waits ? 1 : 0;
    return WriteAll(header, sizeof header, payload);
}

// The runtime's allocations, refused past what the request allows.
struct Heap
{
    std::size_t used = 0;
    std::size_t peak = 0;
    std::size_t cap = 0;
};

void* Allocate(void* data, void* block, std::size_t old, std::size_t size)
{
    Heap& heap = *static_cast<Heap*>(data);
    if (!block)
        old = 0;
    if (size == 0)
    {
        std::free(block);
        heap.used -= old;
        return nullptr;
    }
    if (size > old && size - old > heap.cap - std::min(heap.cap, heap.used))
        return nullptr;
    void* grown = std::realloc(block, size);
    if (grown)
    {
        heap.used = heap.used - old + size;
        heap.peak = std::max(heap.peak, heap.used);
    }
    return grown;
}

struct Dump
{
    std::string bytes;
    std::size_t cap = 0;
};

int Write(lua_State*, const void* bytes, std::size_t size, void* data)
{
    Dump& dump = *static_cast<Dump*>(data);
    if (size > dump.cap - std::min(dump.cap, dump.bytes.size()))
        return 1;
    dump.bytes.append(static_cast<const char*>(bytes), size);
    return 0;
}

// While it waits, the program touches the heap a parse of some megabytes takes and keeps it (its starter
// has malloc keep what is freed, serve blocks from the heap and place it on huge pages): a fresh
// process's page faults made a compile several times slower than the same parse in a warm process.
void Prefault()
{
    const std::size_t block = std::size_t(1) << 20;
    std::vector<void*> blocks;
    for (int i = 0; i < kPrefaultMiB; ++i)
        if (void* touched = std::malloc(block))
        {
            std::memset(touched, 0, block);
            blocks.push_back(touched);
        }
    for (void* touched : blocks)
        std::free(touched);
}

// The hard limit on the processor time, which the soft one may not pass; read once, as it only falls.
rlim_t g_HardCpuLimit = RLIM_INFINITY;

// Stops the program when the processor time it takes past `used` passes `seconds` (the soft limit's
// signal kills it): the starter's own stop at its clock does not depend on it.
void LimitProcessor(const struct rusage& used, std::uint64_t seconds)
{
    struct rlimit limit = {};
    limit.rlim_max = g_HardCpuLimit;
    const rlim_t taken = static_cast<rlim_t>(used.ru_utime.tv_sec + used.ru_stime.tv_sec + 1);
    limit.rlim_cur = taken + static_cast<rlim_t>(std::min<std::uint64_t>(seconds, 1u << 30));
    if (limit.rlim_max != RLIM_INFINITY && limit.rlim_cur > limit.rlim_max)
        limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_CPU, &limit);
}

// How one request ended.
enum class Served
{
    Waits, // answered; the program waits for the next request
    Ends   // answered and ends, or could not answer
};

// Reads one request, whose header came when the processor time taken was `used`, and answers it.
Served Serve(const unsigned char (&header)[24], const struct rusage& used)
{
    const std::uint64_t textSize = Little(header, 8);
    const std::uint64_t memory = Little(header + 8, 8);
    const std::uint64_t seconds = Little(header + 16, 4);
    const std::uint64_t nameSize = Little(header + 20, 4);
    if (nameSize > kNameCap)
        return Served::Ends;
    LimitProcessor(used, seconds);
    if (textSize > memory)
    {
        Answer(LUA_ERRMEM, "not enough memory", false);
        return Served::Ends;
    }
    // The name and the text follow the header in one read when the channel holds them.
    std::string text(nameSize + textSize, '\0');
    if (!ReadAll(&text[0], text.size()))
        return Served::Ends;
    const std::string name = text.substr(0, nameSize);
    Heap heap;
    heap.cap = static_cast<std::size_t>(memory - textSize);
    lua_State* L = lua_newstate(&Allocate, &heap);
    if (!L)
    {
        Answer(LUA_ERRMEM, "not enough memory", false);
        return Served::Ends;
    }
    const int status = luaL_loadbufferx(L, text.data() + nameSize, textSize, name.c_str(), "t");
    std::string().swap(text);
    Dump dump;
    int answered = status;
    if (status == LUA_OK)
    {
        dump.cap = heap.cap - std::min(heap.cap, heap.used);
        if (lua_dump(L, &Write, &dump) != 0)
            answered = LUA_ERRMEM;
    }
    else
    {
        const char* message = lua_tostring(L, -1);
        dump.bytes = message ? message : "not enough memory";
    }
    lua_close(L);
    if (answered == LUA_ERRMEM)
    {
        Answer(LUA_ERRMEM, "not enough memory", false);
        return Served::Ends;
    }
    const bool waits = heap.peak + textSize + dump.bytes.size() <= kKeptHeap;
    if (!Answer(answered, dump.bytes, waits) || !waits)
        return Served::Ends;
    return Served::Waits;
}

} // namespace

int main()
{
    TieToStarter();
    struct rlimit limit = {};
    if (::getrlimit(RLIMIT_CPU, &limit) == 0)
        g_HardCpuLimit = limit.rlim_max;
    Prefault();
    // Waits here, started ahead, until a chunk comes, and again after each answer.
    unsigned char header[24];
    while (ReadAll(header, sizeof header))
    {
        struct rusage used = {};
        ::getrusage(RUSAGE_SELF, &used);
        g_Requested = CpuNanos(used);
        if (Serve(header, used) == Served::Ends)
            return 0;
    }
    return 0;
}
