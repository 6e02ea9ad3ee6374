// The checking program of one exchange format (ZYM_CHECK_IGES or ZYM_CHECK_STEP): translates the
// file on its standard input in a process of its own. The verdict is one byte 1 on descriptor 3 for
// a file the translator comes through, whether or not it finds a shape (what it raises the service
// catches); any other ending (no byte, a crash, memory beyond the cap, the caller's kill after its
// deadline) refuses the file.
#include "TranslatorCheck.h"

#if defined(ZYM_CHECK_IGES)
#include <IGESControl_Reader.hxx>
typedef IGESControl_Reader Reader;
#elif defined(ZYM_CHECK_STEP)
#include <STEPControl_Reader.hxx>
typedef STEPControl_Reader Reader;
#else
#error "the format is given by the build"
#endif

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <Standard_OutOfMemory.hxx>

#include <cerrno>
#include <cstdio>
#include <new>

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

// Counts in a garbled file can ask for more memory than the machine has: the translation may add
// what a real file of this size needs, generously, and no more.
void CapMemory(std::size_t fileSize)
{
    const std::size_t virtualSize = VirtualSize();
    if (virtualSize == 0)
        return;
    const rlim_t limit = virtualSize + (static_cast<rlim_t>(2) << 30) + 64 * static_cast<rlim_t>(fileSize);
    const struct rlimit cap = {limit, limit};
    ::setrlimit(RLIMIT_AS, &cap);
}

} // namespace

int main()
{
    struct stat st;
    if (::fstat(STDIN_FILENO, &st) != 0 || !S_ISREG(st.st_mode))
        return 1;
    CapMemory(static_cast<std::size_t>(st.st_size));
    try
    {
        Reader reader;
        if (reader.ReadFile("/proc/self/fd/0") == IFSelect_RetDone)
        {
            reader.TransferRoots();
            reader.OneShape();
        }
    }
    catch (const Standard_OutOfMemory&)
    {
        return 1;
    }
    catch (const std::bad_alloc&)
    {
        return 1;
    }
    catch (...)
    {
    }
    const char translated = 1;
    ssize_t written;
    do
        written = ::write(ZymCore::Exchange::kCheckVerdictFd, &translated, 1);
    while (written < 0 && errno == EINTR);
    return written == 1 ? 0 : 1;
}
