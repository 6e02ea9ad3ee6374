// FdWrite: writing a whole buffer to a file descriptor, safe inside a signal handler.
#pragma once

#include <cerrno>
#include <cstddef>
#include <unistd.h>

namespace ZymCore
{

// Writes all of data, retrying interrupted and partial writes; stops quietly on an error, since the
// callers (the crash handler, the console) have nowhere to report it. Async-signal-safe.
inline void WriteAllToFd(int fd, const char* data, size_t size)
{
    while (size > 0)
    {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        data += n;
        size -= static_cast<size_t>(n);
    }
}

} // namespace ZymCore
