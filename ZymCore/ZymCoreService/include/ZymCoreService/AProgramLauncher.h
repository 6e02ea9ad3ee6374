// AProgramLauncher: starts the helper programs of the program folder from one thread that lasts as long as
// the process, and does nothing to a started program by a number or a descriptor that is no longer its own.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace ZymCore
{

// The one way a library starts a program of the folder and keeps hold of it. A program runs by absolute
// path with an argument vector (posix_spawn: no shell, no search, nothing of this process's code in the
// child, so that locks other threads hold cannot stop it). A program ties itself to its starter with the
// system's parent-death signal, which the system sends when the thread that started it ends, not the
// process: so every program is started from one thread of this process that lasts as long as the
// process, which a process forked from this one makes afresh at its first start (TProcessLocal).
// A host may wait for any child (waitpid(-1)) and reap a program, whose number may then be another
// process's; and it may close descriptors it did not open (every one from 3 up, as daemons do), whose
// numbers may then be other files'. Nothing here kills or waits for a program by its number, or takes a
// descriptor for the program's, without asking first whether it is still its own.
class AProgramLauncher
{
public:
    // A descriptor the program finds at `target`: this process's `fd`, or /dev/null opened for writing
    // when `fd` is -1.
    struct Placement
    {
        int fd;
        int target;
    };

    // Starts the program at the absolute `path`, on the launcher thread (at once when called there),
    // with the descriptors `placements`, placed in order, and no other: a placement never overwrites
    // another's descriptor, whatever numbers they have. Its signals are unblocked and at their defaults.
    // Its environment is this process's, with `settings` ("NAME=value") in place of this process's
    // entries of those names, `starterSetting` set to this process's id (for the program to tie itself
    // to), and `tunables` ("name=value:..." of malloc's GLIBC_TUNABLES) after the caller's own, unless
    // the caller's own say where malloc's heap goes (glibc.malloc.hugetlb): then the caller's alone.
    // Returns posix_spawn's error (ENOENT for a missing program), EAGAIN when no launcher thread can be
    // had; 0, with `pid`, when started.
    static int Spawn(const std::string& path, const std::vector<Placement>& placements,
                     const std::vector<std::string>& settings, const char* starterSetting,
                     const std::string& tunables, pid_t& pid);

    // Runs `task` on the launcher thread after what was asked of it before, and returns at once (a
    // program may be started ahead so, with Spawn). False, running nothing, when no launcher thread can
    // be had.
    static bool Post(std::function<void()> task);

    // The absolute path of the program `name` in the program folder.
    static std::string ProgramPath(const std::string& name);
    // The log line of a start that failed with `error`: "The <title> <path> is missing" for ENOENT,
    // "Cannot start the <title> <path>" otherwise.
    static std::wstring StartFailure(const std::wstring& title, const std::string& path, int error);

    // True while `pid` is still this process's child, ended or not; asks without reaping it.
    static bool IsChild(pid_t pid);
    // Kills `pid` (SIGKILL) while it is this process's child; false, killing nothing, when it is not.
    static bool KillChild(pid_t pid);
    // Waits for the end of the child `pid`, which is then gone.
    static void Reap(pid_t pid);
    // Waits for the end of the child `pid` on a thread of its own (here when no thread can be had), so
    // that the caller does not wait while the system takes the program's memory apart.
    static void ReapAside(pid_t pid);

    // What a descriptor was open on when the program was started: its file's device and inode.
    struct Opened
    {
        dev_t device = 0;
        ino_t inode = 0;
    };
    // What `fd` is open on now; zeroes when it is open on nothing.
    static Opened Identify(int fd);
    // True while `fd` is -1 or open on `opened`. Otherwise the number is closed or another file's: it is
    // forgotten, unclosed (`fd` becomes -1), and the answer is false.
    static bool StillHeld(int& fd, const Opened& opened);
    // Closes `fd` when it is still open on `opened`; `fd` is -1 after.
    static void CloseHeld(int& fd, const Opened& opened);

    // One read of a program's answer on `fd`, into `into`, of at most `want` bytes.
    enum class Reading
    {
        Some,  // bytes came: `count` grew by their number
        Again, // nothing yet, or the read was interrupted
        Gone   // the channel is closed: the program ended or closed it
    };
    static Reading ReadSome(int fd, void* into, std::size_t want, std::size_t& count);
};

} // namespace ZymCore
