// BrepText: native B-rep files through the kernel's shape set, with the reader's first run sandboxed.
#include "BrepText.h"

#include <ZymCoreStr/AFile.h>
#include <ZymCoreStr/AStringUtil.h>

#include <BRepTools.hxx>
#include <BRepTools_ShapeSet.hxx>
#include <BRep_Builder.hxx>

#include <fcntl.h>
#include <locale.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <streambuf>

namespace ZymCore
{

namespace
{

// The kernel's reader takes words into fixed buffers of 255 characters; no word of a B-rep file
// comes near this length, so a longer one marks a file that is not one.
const size_t kLongestWord = 200;

bool HasOverlongWord(const std::string& text)
{
    size_t length = 0;
    for (char c : text)
    {
        length = std::isspace(static_cast<unsigned char>(c)) ? 0 : length + 1;
        if (length > kLongestWord)
            return true;
    }
    return false;
}

// The kernel reads a real number from the start of a word with strtod, which also takes "inf" and
// "nan" and turns a number beyond the range of double into an infinite one. A non-finite number in
// a file is an unreadable number: a shape at infinity has no box to show it in. Words are at most
// kLongestWord characters long (HasOverlongWord runs first); numbers are read in the "C" rules.
bool HasNonFiniteNumber(const std::string& text)
{
    static const locale_t classic = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    char word[kLongestWord + 1];
    for (size_t at = 0; at < text.size();)
    {
        if (std::isspace(static_cast<unsigned char>(text[at])))
        {
            ++at;
            continue;
        }
        size_t length = 0;
        for (; at < text.size() && !std::isspace(static_cast<unsigned char>(text[at])); ++at)
        {
            if (length < kLongestWord)
                word[length++] = text[at];
        }
        word[length] = '\0';
        char* end = word;
        const double value = ::strtod_l(word, &end, classic);
        if (end != word && !std::isfinite(value))
            return true;
    }
    return false;
}

// Reads the bytes in place; the shape set needs no seeking.
class MemoryBuffer : public std::streambuf
{
public:
    MemoryBuffer(char* data, size_t size) { setg(data, data, data + size); }
};

// One shape from the text; raises when the text is not a complete shape set.
TopoDS_Shape ParseBrep(std::string& text)
{
    MemoryBuffer buffer(&text[0], text.size());
    std::istream in(&buffer);
    // The reader goes on after a failed read with whatever values it had; stopping at the first
    // failure keeps a cut or garbled file from feeding it garbage or looping for ever.
    in.exceptions(std::ios::failbit | std::ios::badbit);
    BRep_Builder builder;
    BRepTools_ShapeSet shapes(builder);
    shapes.Read(in);
    if (shapes.NbShapes() <= 0)
        throw std::runtime_error("no shapes");
    TopoDS_Shape shape;
    shapes.Read(shape, in);
    return shape;
}

// The process's virtual size, in bytes, or 0 when it cannot be told.
size_t VirtualSize()
{
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0;
    statm >> pages;
    return pages * static_cast<size_t>(::sysconf(_SC_PAGESIZE));
}

[[noreturn]] void RunParseChild(std::string& text, int resultFd)
{
    // A crash here must end this child quietly, not run the program's crash handler.
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
        ::signal(sig, SIG_DFL);
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0)
    {
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
    }
    // Counts in a garbled file can ask for more memory than the machine has: cap what the parse
    // may add, generously for a real file.
    const size_t virtualSize = VirtualSize();
    if (virtualSize > 0)
    {
        const rlim_t budget = static_cast<rlim_t>(1) << 30;
        const rlim_t limit = virtualSize + budget + 64 * static_cast<rlim_t>(text.size());
        const struct rlimit cap = {limit, limit};
        ::setrlimit(RLIMIT_AS, &cap);
    }
    bool parsed = false;
    try
    {
        ParseBrep(text);
        parsed = true;
    }
    catch (...)
    {
    }
    if (parsed)
    {
        const char ok = 1;
        (void)!::write(resultFd, &ok, 1);
    }
    ::_exit(0);
}

// The kernel's reader trusts its input: a garbled record can make it follow a null pointer. The
// text is therefore parsed first in a child process, where a crash, a hang or a runaway
// allocation only refuses the file. The child's verdict comes through a pipe, which tells success
// apart from every way of dying whatever the process does with its children's exit status.
bool ParsesInChild(std::string& text)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return false;
    const pid_t pid = ::fork();
    if (pid < 0)
    {
        ::close(fds[0]);
        ::close(fds[1]);
        return false;
    }
    if (pid == 0)
    {
        ::close(fds[0]);
        RunParseChild(text, fds[1]);
    }
    ::close(fds[1]);

    // Far longer than any real file needs; only a child that hangs meets it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60) +
                          std::chrono::milliseconds(text.size() / 1000);
    char verdict = 0;
    bool answered = false;
    bool ended = false;
    for (;;)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        struct pollfd wait = {fds[0], POLLIN, 0};
        const int ready = ::poll(&wait, 1, static_cast<int>(std::min<long long>(left.count(), 1000)));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready != 0)
        {
            ssize_t n;
            do
                n = ::read(fds[0], &verdict, 1);
            while (n < 0 && errno == EINTR);
            answered = n == 1;
            ended = true;
            break;
        }
    }
    ::close(fds[0]);
    // Only a child that never answered is still there to be stopped; one that answered or died
    // may already have been reaped, and its number given to another process.
    if (!ended)
        ::kill(pid, SIGKILL);
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR)
    {
    }
    return answered && verdict == 1;
}

} // namespace

bool WriteBrepText(const TopoDS_Shape& shape, const std::wstring& path)
{
    // The shape set writes its numbers in the classic locale, so files read alike everywhere.
    std::ostringstream text;
    text << "DBRep_DrawableShape\n";
    BRepTools::Write(shape, text, Standard_True, Standard_False, TopTools_FormatVersion_VERSION_3);
    if (!text.good())
        return false;
    const std::string bytes = text.str();

    try
    {
        AFile file;
        if (!file.Open(path, AFile::modeCreate | AFile::modeWrite))
            return false;
        const size_t chunk = 1u << 30;
        for (size_t offset = 0; offset < bytes.size(); offset += chunk)
            file.Write(bytes.data() + offset, static_cast<unsigned>(std::min(chunk, bytes.size() - offset)));
        file.Close();
        return true;
    }
    catch (const AFileException&)
    {
        // A file destroyed before Close leaves the previous file as it was.
        return false;
    }
}

bool ReadBrepText(const std::wstring& path, TopoDS_Shape& shape)
{
    // Only a regular file: a device or a pipe could be read without end.
    const std::string file = AStringUtil::W2Utf8(path);
    struct stat st;
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    std::string text;
    {
        std::ifstream in(file, std::ios::in | std::ios::binary);
        if (!in.is_open())
            return false;
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (in.bad())
            return false;
    }
    if (text.empty() || HasOverlongWord(text) || HasNonFiniteNumber(text) || !ParsesInChild(text))
        return false;
    try
    {
        shape = ParseBrep(text);
        return true;
    }
    catch (...)
    {
        return false;
    }
}

} // namespace ZymCore
