// AFile over POSIX descriptors, with write-to-temporary-then-rename for created files.
#include "AFile.h"

#include "AStringUtil.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace ZymCore
{
namespace
{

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

} // namespace

AFile::AFile() : m_Fd(-1), m_Writing(false) {}

AFile::~AFile()
{
    if (m_Writing)
        Abort();
    else if (m_Fd >= 0)
        ::close(m_Fd);
}

bool AFile::Open(const std::wstring& path, unsigned flags)
{
    if (IsOpen())
        return false;
    m_Path = path;
    const std::string target = AStringUtil::W2Utf8(path);
    if (flags == modeRead)
    {
        m_Fd = ::open(target.c_str(), O_RDONLY | O_CLOEXEC);
        if (m_Fd >= 0)
        {
            struct stat st;
            if (::fstat(m_Fd, &st) != 0 || S_ISDIR(st.st_mode))
            {
                ::close(m_Fd);
                m_Fd = -1;
            }
        }
        return m_Fd >= 0;
    }
    if (flags != (modeCreate | modeWrite))
        return false;

    // Keep the permissions of a file that is replaced; a new file gets the usual 0666 & ~umask.
    mode_t mode = 0;
    struct stat st;
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode))
        return false;
    if (exists && ::access(target.c_str(), W_OK) != 0)
        return false;

    std::vector<char> temp(target.begin(), target.end());
    const char suffix[] = ".~XXXXXX";
    temp.insert(temp.end(), suffix, suffix + sizeof(suffix));
    m_Fd = ::mkstemp(temp.data());
    if (m_Fd < 0)
        return false;
    ::fcntl(m_Fd, F_SETFD, FD_CLOEXEC);
    m_TempPath = temp.data();
    if (exists)
        mode = st.st_mode & 07777;
    else
    {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(m_Fd, mode);
    m_Writing = true;
    return true;
}

void AFile::ThrowErrno(const char* action) const
{
    const int err = errno;
    throw AFileException(CauseOf(err), m_Path,
                         std::string("Failed to ") + action + " " + AStringUtil::W2Utf8(m_Path) + ": " +
                             std::strerror(err));
}

void AFile::Write(const void* data, unsigned count)
{
    if (m_Fd < 0)
        throw AFileException(AFileException::notOpen, m_Path, "Write to a file that is not open");
    const char* p = static_cast<const char*>(data);
    while (count > 0)
    {
        const ssize_t n = ::write(m_Fd, p, count);
        if (n < 0)
        {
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
    const int fd = m_Fd;
    m_Fd = -1;
    m_Writing = false;
    if (::fsync(fd) != 0 || ::close(fd) != 0)
    {
        const int err = errno;
        ::unlink(m_TempPath.c_str());
        errno = err;
        ThrowErrno("write");
    }
    if (::rename(m_TempPath.c_str(), AStringUtil::W2Utf8(m_Path).c_str()) != 0)
    {
        const int err = errno;
        ::unlink(m_TempPath.c_str());
        errno = err;
        ThrowErrno("replace");
    }
    m_TempPath.clear();
}

void AFile::Abort()
{
    if (m_Fd >= 0)
        ::close(m_Fd);
    m_Fd = -1;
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
