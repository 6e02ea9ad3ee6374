// ZymBrepCheck: parses native B-rep text from its standard input in a process of its own, so that a
// file the kernel's reader crashes or hangs on only refuses that file. The verdict is one byte 1
// on descriptor 3 for a text that parses; any other ending (no byte, a crash, the caller's kill
// after its deadline) refuses it.
#include "../TopoShape/BrepParse.h"

#include <ZymGeomCore/AHelperProgram.h>

#include <unistd.h>

#include <cerrno>
#include <string>

namespace
{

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
    ZymCore::AHelperProgram::TieToStarter();
    std::string text;
    if (!ReadInput(text) || text.empty())
        return 1;
    // What a real file of this size needs, generously, and no more.
    ZymCore::AHelperProgram::CapMemory(text.size(), static_cast<rlim_t>(1) << 30, 64);
    try
    {
        ZymCore::ParseBrep(text);
    }
    catch (...)
    {
        return 1;
    }
    const char parsed = 1;
    return ZymCore::AHelperProgram::WriteReply(&parsed, 1) ? 0 : 1;
}
