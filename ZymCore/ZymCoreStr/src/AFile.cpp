// AFile over POSIX descriptors, with write-to-temporary-then-rename for created files.
#include <ZymCoreStr/AFile.h>

#include <ZymCoreStr/AStringUtil.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ZymCore
{
namespace
{

// Gives AFile its reads and its replace-on-save writes over POSIX descriptors. A file opened for
// reading is used directly, while one opened for writing is a temporary file beside the target,
// and the target's name is not touched until Close renames the temporary over it. Close is
// therefore the step that commits; Abort, or destruction without Close, deletes the temporary and
// leaves any previous file as it was. Open reports failure by returning false, whereas the later
// calls throw an AFileException whose cause is derived here from errno.
AFileException::Cause CauseOf(int err)
{
    switch (err)
    {
    case ENOENT:
    case ENOTDIR:
        return AFileException::fileNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
        return AFileException::accessDenied;
    case ENOSPC:
    case EDQUOT:
        return AFileException::diskFull;
    default:
        return AFileException::genericException;
    }
}

// Creates a new file <target>.~XXXXXX exclusively, letting the system apply the umask to 0666: the
// process-wide umask is never changed, since other threads may be creating files meanwhile.
int CreateBeside(const std::string& target, std::string& tempPath)
{
    static std::atomic<uint64_t> s_Sequence{0};
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    timespec ts{};
    ::clock_gettime(CLOCK_REALTIME, &ts);
    // The process id goes into the upper half, so two processes that read the same clock value
    // still start from different seeds.
    uint64_t seed = (uint64_t(ts.tv_sec) * 1000000000u + uint64_t(ts.tv_nsec)) ^ (uint64_t(::getpid()) << 32);
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        // The shared counter gives threads that read the same clock value different seeds. Names
        // may still coincide, and O_EXCL below settles that.
        seed += 0x9E3779B97F4A7C15ull * (s_Sequence.fetch_add(1) + 1);
        std::string name = target + ".~";
        // Writes six base-62 digits, lowest first: 63 gives 63 % 62 = 1 and then 63 / 62 = 1, so
        // the suffix is "bbaaaa".
        for (uint64_t bits = seed, i = 0; i < 6; ++i, bits /= 62)
            name += kLetters[bits % 62];
        // O_EXCL makes the test for an existing name and the creation one step. Staying in the
        // target's folder lets Close rename the file instead of copying it.
        const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
        {
            tempPath = name;
            return fd;
        }
        // Only a name already taken is worth another try; a missing folder or a full disk would
        // refuse every name alike.
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}

} // namespace

AFile::AFile() : m_Fd(-1), m_Writing(false) {}

AFile::~AFile()
{
    // A writer that was never closed, for instance because an exception unwound past it, is
    // discarded rather than committed.
    if (m_Writing)
        Abort();
    else if (m_Fd >= 0)
        ::close(m_Fd);
}

bool AFile::Open(const std::wstring& path, unsigned flags)
{
    // The file already open stays open and keeps its path; only this call is refused.
    if (IsOpen())
        return false;
    // Stored before anything can fail, so exceptions from later calls on an unopened file still
    // name the path that was asked for.
    m_Path = path;
    const std::string target = AStringUtil::W2Utf8(path);
    if (flags == modeRead)
    {
        // Only a regular file: a FIFO or a device could block the open or every read. O_NONBLOCK
        // keeps the open itself from waiting for a FIFO's writer; a regular file then reads as usual.
        m_Fd = ::open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (m_Fd >= 0)
        {
            struct stat st;
            if (::fstat(m_Fd, &st) != 0 || !S_ISREG(st.st_mode) ||
                ::fcntl(m_Fd, F_SETFL, ::fcntl(m_Fd, F_GETFL) & ~O_NONBLOCK) != 0)
            {
                ::close(m_Fd);
                m_Fd = -1;
                // Set after the close, which may itself change errno. The caller sees EINVAL for
                // anything that is not a regular file.
                errno = EINVAL;
            }
        }
        return m_Fd >= 0;
    }
    // The flags must match exactly: modeWrite without modeCreate is refused.
    if (flags != (modeCreate | modeWrite))
        return false;

    struct stat st;
    const bool exists = ::stat(target.c_str(), &st) == 0;
    // Without this test a folder would be noticed only when the rename in Close fails, after all
    // the data had been written.
    if (exists && S_ISDIR(st.st_mode))
    {
        errno = EISDIR;
        return false;
    }
    // A rename needs write permission on the folder, not on the file it replaces, so without this
    // check a read-only file would be replaced.
    if (exists && ::access(target.c_str(), W_OK) != 0)
        return false;

    m_Fd = CreateBeside(target, m_TempPath);
    if (m_Fd < 0)
        return false;
    // A replaced file keeps its permissions; a new file has the usual 0666 & ~umask.
    if (exists)
        ::fchmod(m_Fd, st.st_mode & 07777);
    // Set only once the temporary exists, because Abort and the destructor take it as leave to
    // unlink m_TempPath.
    m_Writing = true;
    return true;
}

void AFile::ThrowErrno(const char* action) const
{
    // Saved first, since the string work below may overwrite errno.
    const int err = errno;
    throw AFileException(CauseOf(err), m_Path,
                         std::string("Failed to ") + action + " " + AStringUtil::W2Utf8(m_Path) + ": " +
                             std::strerror(err),
                         std::strerror(err));
}

void AFile::Write(const void* data, unsigned count)
{
    if (m_Fd < 0)
        throw AFileException(AFileException::notOpen, m_Path, "Write to a file that is not open");
    const char* p = static_cast<const char*>(data);
    // The system may accept fewer bytes than asked. With 10 to write and 4 accepted, the next
    // round offers the remaining 6 from p + 4. A count of zero makes no system call.
    while (count > 0)
    {
        const ssize_t n = ::write(m_Fd, p, count);
        if (n < 0)
        {
            // A signal arrived before any byte was transferred, so the same range is tried again.
            if (errno == EINTR)
                continue;
            ThrowErrno("write");
        }
        p += n;
        count -= static_cast<unsigned>(n);
    }
}

unsigned AFile::Read(void* buffer, unsigned count)
{
    if (m_Fd < 0)
        throw AFileException(AFileException::notOpen, m_Path, "Read from a file that is not open");
    char* p = static_cast<char*>(buffer);
    unsigned total = 0;
    while (total < count)
    {
        const ssize_t n = ::read(m_Fd, p + total, count - total);
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            ThrowErrno("read");
        }
        // End of file is not an error: the caller gets a total smaller than count, or 0 when
        // nothing was left.
        if (n == 0)
            break;
        total += static_cast<unsigned>(n);
    }
    return total;
}

uint64_t AFile::GetLength() const
{
    if (m_Fd < 0)
        throw AFileException(AFileException::notOpen, m_Path, "Length of a file that is not open");
    // For a file being written this is the size of the temporary so far, not of the file it will
    // replace.
    struct stat st;
    if (::fstat(m_Fd, &st) != 0)
        ThrowErrno("query the length of");
    return static_cast<uint64_t>(st.st_size);
}

void AFile::Close()
{
    if (m_Fd < 0)
        return;
    if (!m_Writing)
    {
        ::close(m_Fd);
        m_Fd = -1;
        return;
    }
    // The members are reset before any step that can throw, so after a failed Close the object
    // counts as closed and the destructor does not close the descriptor a second time.
    const int fd = m_Fd;
    m_Fd = -1;
    m_Writing = false;
    // Ends in a throw on every call, so code after a call to it is not reached. The error is put
    // back into errno because unlink may have changed it.
    const auto abandon = [this](int err, const char* action)
    {
        ::unlink(m_TempPath.c_str());
        m_TempPath.clear();
        errno = err;
        ThrowErrno(action);
    };
    // The descriptor is closed even when the sync fails; the first error is the one reported.
    int err = ::fsync(fd) == 0 ? 0 : errno;
    if (::close(fd) != 0 && err == 0)
        err = errno;
    if (err != 0)
        abandon(err, "write");
    // The data was synced before this point, so the target's name does not move to contents still
    // waiting to be written. Readers see either the old file or the whole new one.
    if (::rename(m_TempPath.c_str(), AStringUtil::W2Utf8(m_Path).c_str()) != 0)
        abandon(errno, "replace");
    m_TempPath.clear();
}

void AFile::Abort()
{
    if (m_Fd >= 0)
        ::close(m_Fd);
    m_Fd = -1;
    // A file opened for reading is only closed. A second call finds no descriptor and no
    // temporary, and does nothing.
    if (m_Writing)
        ::unlink(m_TempPath.c_str());
    m_Writing = false;
    m_TempPath.clear();
}

bool AFile::IsOpen() const
{
    return m_Fd >= 0;
}

} // namespace ZymCore
