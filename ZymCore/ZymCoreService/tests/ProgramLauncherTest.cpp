// AProgramLauncher: what a started program finds (its descriptors, its environment), and a number or a
// descriptor that is no longer the starter's own.
#include <ZymCoreService/AProgramLauncher.h>
#include <ZymTestSupport/ForkedChild.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace ZymCore;

namespace
{

// Everything `fd` gives until its end.
std::string ReadToEnd(int fd)
{
    std::string text;
    char chunk[4096];
    for (ssize_t n; (n = ::read(fd, chunk, sizeof chunk)) != 0;)
        if (n > 0)
            text.append(chunk, static_cast<std::size_t>(n));
        else if (errno != EINTR)
            break;
    return text;
}

// The environment of `/usr/bin/env` started with `settings` and `tunables`, one entry a line.
std::string StartedEnvironment(const std::vector<std::string>& settings, const std::string& tunables)
{
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0)
        return "no pipe";
    pid_t pid = -1;
    const int error = AProgramLauncher::Spawn("/usr/bin/env", {{-1, STDIN_FILENO}, {out[1], STDOUT_FILENO}},
                                              settings, "ZYM_TEST_STARTER", tunables, pid);
    ::close(out[1]);
    const std::string text = error == 0 ? ReadToEnd(out[0]) : "not started: " + std::to_string(error);
    ::close(out[0]);
    if (error == 0)
        AProgramLauncher::Reap(pid);
    return "\n" + text;
}

} // namespace

// The program's environment: the caller's own malloc settings come first and stay alone when they place
// the heap; a setting replaces the caller's entry of its name; the starter is named.
TEST(ProgramLauncher, GivesTheProgramItsEnvironment)
{
    struct Row
    {
        const char* given; // the caller's GLIBC_TUNABLES, or none
        const char* entry; // the program's
    };
    const Row rows[] = {
        {nullptr, "GLIBC_TUNABLES=glibc.malloc.hugetlb=1:glibc.malloc.top_pad=67108864"},
        {"", "GLIBC_TUNABLES=glibc.malloc.hugetlb=1:glibc.malloc.top_pad=67108864"},
        {"glibc.malloc.arena_max=2",
         "GLIBC_TUNABLES=glibc.malloc.arena_max=2:glibc.malloc.hugetlb=1:glibc.malloc.top_pad=67108864"},
        {"glibc.malloc.hugetlb=0", "GLIBC_TUNABLES=glibc.malloc.hugetlb=0"},
    };
    ::setenv("ZYM_TEST_SETTING", "the caller's", 1);
    ::setenv("ZYM_TEST_STARTER", "1", 1);
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.given ? row.given : "none");
        if (row.given)
            ::setenv("GLIBC_TUNABLES", row.given, 1);
        else
            ::unsetenv("GLIBC_TUNABLES");
        const std::string environment = StartedEnvironment(
            {"ZYM_TEST_SETTING=the program's"}, "glibc.malloc.hugetlb=1:glibc.malloc.top_pad=67108864");
        EXPECT_NE(environment.find(std::string("\n") + row.entry + "\n"), std::string::npos) << environment;
        EXPECT_EQ(environment.find("GLIBC_TUNABLES="), environment.rfind("GLIBC_TUNABLES=")) << environment;
        EXPECT_NE(environment.find("\nZYM_TEST_SETTING=the program's\n"), std::string::npos) << environment;
        EXPECT_EQ(environment.find("the caller's"), std::string::npos) << environment;
        EXPECT_NE(environment.find("\nZYM_TEST_STARTER=" + std::to_string(::getpid()) + "\n"),
                  std::string::npos)
            << environment;
    }
    ::unsetenv("GLIBC_TUNABLES");
    ::unsetenv("ZYM_TEST_SETTING");
    ::unsetenv("ZYM_TEST_STARTER");
}

// In a host that closed its standard descriptors, the descriptor placed second may have the number the
// first is placed at: the program still finds each where it was asked. Here `cat` reads a file placed on
// its input and writes it into a pipe whose writing end is this process's descriptor 0.
TEST(ProgramLauncher, PlacesEachDescriptorWhateverItsNumber)
{
    const char* folder = std::getenv("TMPDIR");
    std::string pattern = std::string(folder && *folder ? folder : "/tmp") + "/ZymLauncherXXXXXX";
    const int made = ::mkstemp(&pattern[0]);
    ASSERT_GE(made, 0) << pattern;
    ASSERT_EQ(::write(made, "placed", 6), 6);
    ::close(made);
    const std::string end = ZymTest::RunForked(
        [&pattern]
        {
            int ends[2];
            if (::pipe2(ends, O_CLOEXEC) != 0 || ::dup3(ends[1], STDIN_FILENO, O_CLOEXEC) != STDIN_FILENO)
                return 1;
            ::close(ends[1]);
            const int file = ::open(pattern.c_str(), O_RDONLY | O_CLOEXEC);
            pid_t pid = -1;
            if (file < 0 ||
                AProgramLauncher::Spawn("/bin/cat", {{file, STDIN_FILENO}, {STDIN_FILENO, STDOUT_FILENO}}, {},
                                        "ZYM_TEST_STARTER", "", pid) != 0)
                return 2;
            ::close(STDIN_FILENO);
            ::close(file);
            const std::string text = ReadToEnd(ends[0]);
            AProgramLauncher::Reap(pid);
            return text == "placed" ? 0 : 3;
        },
        30);
    ::unlink(pattern.c_str());
    EXPECT_EQ(end, "exit 0") << "1 no pipe, 2 not started, 3 the program did not find its descriptors";
}

// A descriptor is the program's while it is open on what it was opened on: closed, or open on another
// file under the same number, it is forgotten and never closed.
TEST(ProgramLauncher, ForgetsADescriptorThatIsNoLongerItsOwn)
{
    struct Row
    {
        const char* name;
        bool close;  // the host closes it
        bool reopen; // and opens a file of its own on the number
        bool held;
    };
    const Row rows[] = {
        {"kept", false, false, true},
        {"closed", true, false, false},
        {"another file's", true, true, false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        int ends[2];
        ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
        int fd = ends[0];
        const AProgramLauncher::Opened opened = AProgramLauncher::Identify(fd);
        if (row.close)
            ::close(ends[0]);
        int hostFile = -1;
        if (row.reopen)
        {
            hostFile = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
            ASSERT_EQ(hostFile, ends[0]);
        }
        EXPECT_EQ(AProgramLauncher::StillHeld(fd, opened), row.held);
        EXPECT_EQ(fd, row.held ? ends[0] : -1);
        fd = ends[0];
        AProgramLauncher::CloseHeld(fd, opened);
        EXPECT_EQ(fd, -1);
        struct stat st;
        EXPECT_EQ(::fstat(ends[0], &st) == 0, row.reopen) << "closed only when it was still its own";
        if (hostFile >= 0)
            ::close(hostFile);
        ::close(ends[1]);
    }
}

// A child is killed by its number only while it is this process's: not once a host's wait for any child
// has reaped it, when the number may be another process's.
TEST(ProgramLauncher, KillsOnlyItsOwnChild)
{
    const pid_t waiting = ::fork();
    ASSERT_GE(waiting, 0);
    if (waiting == 0)
    {
        ::pause();
        ::_exit(0);
    }
    EXPECT_TRUE(AProgramLauncher::IsChild(waiting));
    EXPECT_TRUE(AProgramLauncher::KillChild(waiting));
    int status = 0;
    ASSERT_EQ(::waitpid(waiting, &status, 0), waiting);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    EXPECT_FALSE(AProgramLauncher::IsChild(waiting));
    EXPECT_FALSE(AProgramLauncher::KillChild(waiting));
}
