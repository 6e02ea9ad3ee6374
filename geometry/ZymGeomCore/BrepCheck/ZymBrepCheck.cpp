// ZymBrepCheck: parses native B-rep text from its standard input in a process of its own, so that a
// file the kernel's reader crashes or hangs on only refuses that file. The verdict is one byte 1
// on descriptor 3 for a text that parses; any other ending (no byte, a crash, the caller's kill
// after its deadline) refuses it.
#include "../TopoShape/BrepParse.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

namespace
{

// The process's virtual size, in bytes, or 0 when it cannot be told.
std::size_t VirtualSize()
{
    std::size_t pages = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r"))
    {
        if (std::fscanf(statm, "%zu", &pages) != 1)
            pages = 0;
        std::fclose(statm);
    }
    return pages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

// Counts in a garbled file can ask for more memory than the machine has: the parse may add what
// a real file of this size needs, generously, and no more.
void CapMemory(std::size_t textSize)
{
    const std::size_t virtualSize = VirtualSize();
    if (virtualSize == 0)
        return;
    const rlim_t budget = static_cast<rlim_t>(1) << 30;
    const rlim_t limit = virtualSize + budget + 64 * static_cast<rlim_t>(textSize);
    const struct rlimit cap = {limit, limit};
    ::setrlimit(RLIMIT_AS, &cap);
}

// The whole of standard input, or false when it cannot be read or exceeds the file cap.
bool ReadInput(std::string& text)
{
    char chunk[1 << 16];
    for (;;)
    {
        const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (n == 0)
            return true;
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (text.size() + static_cast<std::size_t>(n) > ZymCore::kBrepFileCap)
            return false;
        text.append(chunk, static_cast<std::size_t>(n));
    }
}

} // namespace

int main()
{
    std::string text;
    if (!ReadInput(text) || text.empty())
        return 1;
    CapMemory(text.size());
    try
    {
        ZymCore::ParseBrep(text);
    }
    catch (...)
    {
        return 1;
    }
    const char parsed = 1;
    ssize_t written;
    do
        written = ::write(ZymCore::kBrepCheckVerdictFd, &parsed, 1);
    while (written < 0 && errno == EINTR);
    return written == 1 ? 0 : 1;
}
