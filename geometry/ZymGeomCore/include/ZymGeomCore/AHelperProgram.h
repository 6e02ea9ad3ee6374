// AHelperProgram: a program of the program folder run in a process of its own, on a file from outside
// (a checker: a file a reader crashes or hangs on only refuses that file) or on the designer's shapes
// (the STL mesher: a mesher that does not stop when asked only fails its save).
#pragma once

#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ZymCore
{

// The program reads its input (a file, a request) from its standard input and writes its reply on
// VerdictFd; its standard output and error go to /dev/null and no other descriptor of this process
// reaches it. It runs by absolute path, with no shell and no search, and nothing of this process's code runs
// in the child, so locks that other threads hold cannot stop it. The reply comes through a pipe, which tells
// an answer apart from every way of dying whatever the process does with its children's exit status. No
// program outlives its starter: each ties itself to this process first (TieToStarter), and one that has not
// is killed unused; and each carries a limit of CPU time of its own, its run's time plus a margin (on each
// processor it works on), which ends it even when nothing stops it from outside.
class AHelperProgram
{
public:
    // The descriptor on which the program writes its reply.
    static const int VerdictFd = 3;
    // The descriptor on which the program confirms it is tied to its starter (TieToStarter).
    static const int TiedFd = 4;
    // The environment entry that gives the program its starter's process id.
    static constexpr const char* kStarterSetting = "ZYM_CHECK_STARTER";
    // The CPU time a program may take beyond its run's time, on each processor it works on: its
    // start, and the moment between its deadline and its kill.
    static const int kCpuMarginSeconds = 2;

    // The processors a program works on at once, for its limit of CPU time.
    enum Processors
    {
        OneProcessor, // it works on one thread
        AllProcessors // it works on as many threads as this process may run at once
    };

    enum Outcome
    {
        Ended,      // the reply is whole, or the program closed its end of the pipe
        TimedOut,   // the reply was not whole by the deadline: the program was stopped
        NotStarted, // the program could not be started (logged)
        NoPipe      // the descriptors to start it with could not be had
    };

    // Called after each read with the reply so far; true when it is whole. It may reserve room.
    typedef std::function<bool(std::string& reply)> WholeReply;

    // `name`: the program's file name in the program folder; `title`: what the program is, for the
    // log ("The <title> <path> is missing", "Cannot start the <title> <path>"); `settings`:
    // "NAME=value" entries of the program's environment, in place of this process's own of that name.
    AHelperProgram(const std::string& name, const std::wstring& title, std::vector<std::string> settings = {},
                   Processors processors = OneProcessor)
        : m_Name(name), m_Title(title), m_Settings(std::move(settings)), m_Processors(processors)
    {
    }

    // Starts the program on `input` (closed by the run in every case), reads its reply until `whole`
    // says it is whole, the program closes the pipe, `time` has passed since the start or a budget in
    // force on the calling thread is spent (AKernelBudget: the run that reads is over). A program
    // stopped then is waited for; one that answered or closed the pipe is reaped on a thread of its
    // own as it ends. `reply` holds what it wrote whatever the outcome. A program that has not tied
    // itself to this process by then is killed unread: NotStarted (logged).
    Outcome Run(int input, std::chrono::milliseconds time, const WholeReply& whole, std::string& reply) const;

    // A handle on a program started ahead of its run, waiting for its input on a socket or working on
    // it, so that the run does not wait for the program to start. Unless a run took it, it is
    // stopped with its owner.
    class Process
    {
    public:
        ~Process();
        Process(const Process&) = delete;
        Process& operator=(const Process&) = delete;

        // False once the program has ended, of itself or killed: it reads nothing more. A program
        // whose descriptors this process no longer holds (a host closed them, and the numbers may now
        // be other files') can be neither asked nor heard: it is stopped, and is not Alive either.
        bool Alive();
        // Kills the program now; it is reaped aside. Its descriptors stay open until the handle goes,
        // so that a thread still writing a request on Input() fails, and writes into nothing else.
        void Stop();
        // The socket the program reads its requests from (Ask): the caller writes each request on
        // it and keeps it open; the program reads each to its own end, and ends with its input.
        int Input() const { return m_Input; }
        // The processor time the program has taken so far, counted against its limit; zero for a
        // program that has ended.
        std::chrono::milliseconds CpuTime() const;
        // The time its limit of CPU time was given for (Ask), and the processors it was given for;
        // zero before its first request.
        std::chrono::milliseconds LimitedFor() const { return m_LimitedFor; }
        int LimitedProcessors() const { return m_LimitedProcessors; }

    private:
        friend class AHelperProgram;
        Process(pid_t pid, int input, int answer, int tied);

        // What a descriptor was open on when the program was started: its file's device and inode.
        struct Opened
        {
            dev_t device = 0;
            ino_t inode = 0;
        };
        // Forgets, unclosed, each descriptor no longer open on what it was opened on: a host may
        // close descriptors it did not open (every one from 3 up, as daemons do), and the number is
        // then closed or another file's. True when the program's descriptors are all still its own.
        bool HoldsItsDescriptors();

        pid_t m_Pid;
        int m_Input;
        int m_Answer;
        int m_Tied; // the reading end of the program's TiedFd; -1 once the program has confirmed
        Opened m_InputOpened, m_AnswerOpened, m_TiedOpened;
        std::chrono::milliseconds m_LimitedFor{0};
        int m_LimitedProcessors = 0;
    };

    // Starts the program to wait for its input; null when it cannot be started (logged) or the
    // descriptors to start it with cannot be had.
    std::unique_ptr<Process> Start() const;
    // As Run, for a program started ahead that answers request after request, each written on its
    // Input(): its reply is read for at most `wait` from now (at most `time`: one request of a save
    // that asks for several). A program whose reply came whole stays, for the caller to ask again or
    // drop; one that did not, or that closed the pipe, is stopped, and is no longer Alive(). Its limit
    // of CPU time is given at its first request, for that request's `time` (a program waiting idle
    // has none, and takes no time), and counts all it takes: the caller asks again only with the
    // same `time`, and only a program whose CpuTime() leaves the limit room for one more run.
    Outcome Ask(Process& program, std::chrono::milliseconds time, std::chrono::milliseconds wait,
                const WholeReply& whole, std::string& reply) const;

    // How a handover ended (Hand).
    enum class Handed
    {
        Taken, // the program took the descriptor
        Ended, // it ended before it took it (killed from outside): another program may take it
        Late   // it did not take it within the time, or a budget in force was spent meanwhile
    };
    // Hands a program started ahead the descriptor `fd` (the caller's still), which it takes as its
    // input (ReceiveDescriptor) and says so; waits for that for at most `time`. A program still
    // starting takes it once it reads its socket.
    Handed Hand(const Process& program, int fd, std::chrono::milliseconds time) const;

    // The program's own side, in this header alone so that the programs link nothing of ours.

    // The first call of every program of the folder, before it reads or builds anything. Asks the
    // system to kill the program (SIGKILL) when its starter ends, ends it at once when its starter has
    // already gone (the request holds only for a parent alive when it is made), and confirms on
    // TiedFd. A program not started by AHelperProgram, which has no starter to tie to, ends here.
    static void TieToStarter()
    {
        const char* given = std::getenv(kStarterSetting);
        char* end = nullptr;
        const long starter = given ? std::strtol(given, &end, 10) : 0;
        if (starter <= 1 || *end != '\0' || ::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != starter)
            ::_exit(1);
        const char tied = 1;
        ssize_t written;
        do
            written = ::write(TiedFd, &tied, 1);
        while (written < 0 && errno == EINTR);
        if (written != 1)
            ::_exit(1);
        ::close(TiedFd);
    }

    // Counts in a garbled file can ask for more memory than the machine has: caps the program's
    // address space at what it uses now plus `budget` plus `perFileByte` for each byte of the file.
    static void CapMemory(std::size_t fileSize, rlim_t budget, rlim_t perFileByte)
    {
        const std::size_t virtualSize = VirtualSize();
        if (virtualSize == 0)
            return;
        const rlim_t limit = virtualSize + budget + perFileByte * static_cast<rlim_t>(fileSize);
        const struct rlimit cap = {limit, limit};
        ::setrlimit(RLIMIT_AS, &cap);
    }
    // The program's memory resident now, in bytes; 0 when it cannot be read.
    static std::size_t ResidentSize() { return MemorySize(1); }
    // Writes the verdict 1, the product's length (8 bytes, little-endian) and the product on
    // VerdictFd: the reply of a program that answers with a product. False when it cannot all be written.
    static bool WriteProduct(const std::string& product)
    {
        char header[9] = {1};
        std::uint64_t size = product.size();
        for (int i = 1; i <= 8; ++i, size >>= 8)
            header[i] = static_cast<char>(size & 0xFF);
        return WriteReply(header, sizeof header) && WriteReply(product.data(), product.size());
    }

    // Writes the bytes of the reply on VerdictFd; false when they cannot all be written.
    static bool WriteReply(const char* bytes, std::size_t count)
    {
        while (count > 0)
        {
            const ssize_t written = ::write(VerdictFd, bytes, count);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return false;
            bytes += written;
            count -= static_cast<std::size_t>(written);
        }
        return true;
    }

    // A program started ahead takes its input so: the descriptor its starter hands it (Hand) on the
    // socket `socket`, with one byte, which it sends back, so that the starter knows the program took
    // it rather than ended first. The descriptor (close-on-exec), or -1 when none came.
    static int ReceiveDescriptor(int socket)
    {
        Handover handover;
        ssize_t received;
        do
            received = ::recvmsg(socket, &handover.message, MSG_CMSG_CLOEXEC);
        while (received < 0 && errno == EINTR);
        const int fd = received == 1 ? handover.Attached() : -1;
        ssize_t told = 0;
        while (fd >= 0 && (told = ::write(socket, &handover.byte, 1)) < 0 && errno == EINTR)
        {
        }
        if (fd >= 0 && told != 1)
        {
            ::close(fd);
            return -1;
        }
        return fd;
    }

private:
    // The message of Hand and ReceiveDescriptor: one byte and room for one descriptor.
    struct Handover
    {
        Handover()
        {
            message.msg_iov = &data;
            message.msg_iovlen = 1;
            message.msg_control = control;
            message.msg_controllen = sizeof control;
        }
        Handover(const Handover&) = delete;
        Handover& operator=(const Handover&) = delete;

        void Attach(int fd)
        {
            struct cmsghdr* header = CMSG_FIRSTHDR(&message);
            header->cmsg_level = SOL_SOCKET;
            header->cmsg_type = SCM_RIGHTS;
            header->cmsg_len = CMSG_LEN(sizeof(int));
            std::memcpy(CMSG_DATA(header), &fd, sizeof fd);
        }
        int Attached() const
        {
            const struct cmsghdr* header = CMSG_FIRSTHDR(&message);
            if (!header || header->cmsg_level != SOL_SOCKET || header->cmsg_type != SCM_RIGHTS ||
                header->cmsg_len != CMSG_LEN(sizeof(int)))
                return -1;
            int fd;
            std::memcpy(&fd, CMSG_DATA(header), sizeof fd);
            return fd;
        }

        char byte = 1;
        struct iovec data = {&byte, 1};
        alignas(struct cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
        struct msghdr message = {};
    };

    // The process's virtual size, in bytes, or 0 when it cannot be told.
    static std::size_t VirtualSize() { return MemorySize(0); }

    // Field `index` of /proc/self/statm (0: the address space, 1: the memory resident), in bytes; 0
    // when it cannot be read.
    static std::size_t MemorySize(int index)
    {
        std::size_t pages[2] = {0, 0};
        if (std::FILE* statm = std::fopen("/proc/self/statm", "r"))
        {
            if (std::fscanf(statm, "%zu %zu", &pages[0], &pages[1]) != 2)
                pages[0] = pages[1] = 0;
            std::fclose(statm);
        }
        return pages[index] * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    }

    std::string m_Name;
    std::wstring m_Title;
    std::vector<std::string> m_Settings;
    Processors m_Processors;
};

} // namespace ZymCore
