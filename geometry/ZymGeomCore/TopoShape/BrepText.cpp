// BrepText: native B-rep files through the kernel's shape set, each file from outside checked first
// by the checking program.
#include "BrepText.h"
#include "BrepParse.h"

#include <ZymCoreService/ALogEvent.h>
#include <ZymCoreStr/AFile.h>
#include <ZymCoreStr/AFileUtil.h>
#include <ZymCoreStr/AStringUtil.h>

#include <BRepTools.hxx>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <sstream>

extern char** environ;

namespace ZymCore
{

namespace
{

// A descriptor closed with its owner.
class UniqueFd
{
public:
    explicit UniqueFd(int fd = -1) : m_Fd(fd) {}
    ~UniqueFd() { Reset(); }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int Get() const { return m_Fd; }
    explicit operator bool() const { return m_Fd >= 0; }
    void Reset(int fd = -1)
    {
        if (m_Fd >= 0)
            ::close(m_Fd);
        m_Fd = fd;
    }

private:
    int m_Fd;
};

// Moves a descriptor above the standard ones and the verdict's, so that placing the program's
// descriptors never overwrites one of them.
void Lift(UniqueFd& fd)
{
    const int lowest = 10;
    if (!fd || fd.Get() >= lowest)
        return;
    fd.Reset(::fcntl(fd.Get(), F_DUPFD_CLOEXEC, lowest));
}

bool WriteAll(int fd, const char* data, std::size_t size)
{
    while (size > 0)
    {
        const ssize_t n = ::write(fd, data, std::min<std::size_t>(size, 1u << 30));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// The file's bytes: only a regular file (a device or a pipe could be read without end, and the
// open itself must not wait on a FIFO), of at most the file cap; a file that grows while it is
// read is read as it comes, up to the cap.
bool ReadRegularFile(const std::wstring& path, std::string& text)
{
    try
    {
        AFile file;
        if (!file.Open(path, AFile::modeRead) || file.GetLength() > kBrepFileCap)
            return false;
        text.resize(static_cast<std::size_t>(file.GetLength()));
        text.resize(file.Read(&text[0], static_cast<unsigned>(text.size())));
        char more[1 << 16];
        while (const unsigned n = file.Read(more, sizeof more))
        {
            if (text.size() + n > kBrepFileCap)
                return false;
            text.append(more, n);
        }
        return true;
    }
    catch (const AFileException&)
    {
        return false;
    }
}

std::string CheckProgramPath()
{
    return AStringUtil::W2Utf8(AFileUtil::moduleDirectory()) + "/" + kBrepCheckProgram;
}

// Starts the checking program on the text, with the text on its standard input and the verdict's
// pipe on its descriptor 3; no other descriptor of this process reaches it. The program runs by
// absolute path, with no shell and no search; posix_spawn runs nothing of this process's code in
// the child, so locks that other threads hold cannot stop it.
bool SpawnChecker(const std::string& program, int input, int verdict, pid_t& pid)
{
    posix_spawn_file_actions_t actions;
    if (::posix_spawn_file_actions_init(&actions) != 0)
        return false;
    posix_spawnattr_t attributes;
    if (::posix_spawnattr_init(&attributes) != 0)
    {
        ::posix_spawn_file_actions_destroy(&actions);
        return false;
    }
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    ::posix_spawnattr_setsigmask(&attributes, &none);
    ::posix_spawnattr_setsigdefault(&attributes, &all);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    ::posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
    ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_adddup2(&actions, verdict, kBrepCheckVerdictFd);
    ::posix_spawn_file_actions_addclosefrom_np(&actions, kBrepCheckVerdictFd + 1);

    std::string argument0 = program;
    char* argv[] = {&argument0[0], nullptr};
    const int error = ::posix_spawn(&pid, program.c_str(), &actions, &attributes, argv, environ);
    ::posix_spawnattr_destroy(&attributes);
    ::posix_spawn_file_actions_destroy(&actions);
    if (error == 0)
        return true;
    const std::wstring name = AStringUtil::Utf82W(program);
    ALogEvent(LOG_ERROR, error == ENOENT ? L"The B-rep file checker " + name + L" is missing"
                                         : L"Cannot start the B-rep file checker " + name)
        .Raise();
    return false;
}

// The checking program's verdict on the text: true only when it answered that the text parses
// before the deadline. The verdict comes through a pipe, which tells success apart from every way
// of dying whatever the process does with its children's exit status.
bool ParsesInChecker(const std::string& text)
{
    // The program reads the very bytes this process will parse, from memory of its own.
    UniqueFd input(::memfd_create("zym-brep", MFD_CLOEXEC));
    Lift(input);
    if (!input || !WriteAll(input.Get(), text.data(), text.size()) || ::lseek(input.Get(), 0, SEEK_SET) != 0)
        return false;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return false;
    UniqueFd answer(fds[0]), verdict(fds[1]);
    Lift(answer);
    Lift(verdict);
    if (!answer || !verdict)
        return false;

    pid_t pid = 0;
    const bool started = SpawnChecker(CheckProgramPath(), input.Get(), verdict.Get(), pid);
    verdict.Reset();
    input.Reset();
    if (!started)
        return false;

    // Far longer than any real file needs; only a program that hangs meets it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60) +
                          std::chrono::milliseconds(text.size() / 1000);
    char reply = 0;
    bool answered = false;
    bool ended = false;
    for (;;)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        struct pollfd wait = {answer.Get(), POLLIN, 0};
        const int ready = ::poll(&wait, 1, static_cast<int>(std::min<long long>(left.count(), 1000)));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready != 0)
        {
            ssize_t n;
            do
                n = ::read(answer.Get(), &reply, 1);
            while (n < 0 && errno == EINTR);
            answered = n == 1;
            ended = true;
            break;
        }
    }
    // Only a program that never answered is still there to be stopped; one that answered or died
    // may already have been reaped, and its number given to another process.
    if (!ended)
        ::kill(pid, SIGKILL);
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR)
    {
    }
    return answered && reply == 1;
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
    std::string text;
    if (!ReadRegularFile(path, text) || text.empty() || !ParsesInChecker(text))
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
