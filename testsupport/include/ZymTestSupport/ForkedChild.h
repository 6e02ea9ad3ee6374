// ForkedChild: runs part of a test in a forked copy of the test process, as a host that forks would.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace ZymTest
{

// Forks; the child runs `body` and ends with `_exit` of what it returns, its standard streams flushed,
// 99 when it throws: the process's exit handlers would take apart what the parent's other threads hold,
// as the kernel's worker pool does, so a body that tests how static objects end calls `std::exit`
// itself. Gives how the child ended: "exit N", "signal N", or "no end within S s" when it had not ended
// after `seconds` (it is then killed, so that a hang fails the test instead of blocking it).
std::string RunForked(const std::function<int()>& body, double seconds);

// The files a host opens on the numbers it closed: /dev/null, for reading, on up to 64 of the lowest free
// numbers, which a library that still takes them for its own would write to, read from or close.
class HostFiles
{
public:
    HostFiles();
    ~HostFiles();
    HostFiles(const HostFiles&) = delete;
    HostFiles& operator=(const HostFiles&) = delete;

    // Whether any was opened.
    bool Opened() const { return !m_Fds.empty(); }
    // True while each is still open on /dev/null; names the first that is not on standard error.
    bool Kept() const;

private:
    // Whether `fd` is open on the /dev/null the files were opened on.
    bool OnNull(int fd) const;

    std::vector<int> m_Fds;
    dev_t m_Device = 0;
    ino_t m_Inode = 0;
};

} // namespace ZymTest
