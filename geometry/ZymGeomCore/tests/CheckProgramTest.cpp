// The programs of the folder as AHelperProgram starts them: none outlives its starter, none runs past
// its limit of CPU time when nothing stops it from outside, and none is read before it has tied
// itself to its starter.
#include <ZymGeomCore/AHelperProgram.h>

#include <ZymCoreStr/AFileUtil.h>
#include <ZymCoreStr/AStringUtil.h>
#include <ZymTestSupport/ChildPrograms.h>
#include <ZymTestSupport/ForkedChild.h>
#include <ZymTestSupport/LogCapture.h>
#include <ZymTestSupport/TempFolder.h>
#include <ZymTestSupport/TestFiles.h>

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

using namespace ZymCore;
using namespace std::chrono;

namespace
{

std::string ProgramFolder()
{
    return AStringUtil::W2Utf8(AFileUtil::moduleDirectory());
}

using ZymTest::ListedProgram;

// The child of `parent` that runs the program `name`, or 0.
pid_t ChildRunning(pid_t parent, const std::string& name)
{
    const std::vector<ZymTest::ChildProgram> programs = ZymTest::ChildPrograms(name, parent);
    return programs.empty() ? 0 : programs.back().pid;
}

// The program `name` that `starter` started, once it runs and has tied itself to its starter (it has
// closed AHelperProgram::TiedFd); 0 when it has not after 30 s.
pid_t TiedProgram(pid_t starter, const std::string& name)
{
    const std::string tied = "/fd/" + std::to_string(AHelperProgram::TiedFd);
    for (const auto end = steady_clock::now() + seconds(30); steady_clock::now() < end;)
    {
        const pid_t pid = ChildRunning(starter, name);
        if (pid > 0 && ::access(("/proc/" + std::to_string(pid) + tied).c_str(), F_OK) != 0)
            return pid;
        std::this_thread::sleep_for(microseconds(500));
    }
    return 0;
}

// ZymCheckStarter (CheckStarter.cpp), a child of the test, run with `arguments`; killed with its owner.
class Starter
{
public:
    explicit Starter(const std::vector<std::string>& arguments)
    {
        std::vector<std::string> words = {ProgramFolder() + "/ZymCheckStarter"};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(&word[0]);
        argv.push_back(nullptr);
        int said[2];
        if (::pipe2(said, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        ::posix_spawn_file_actions_init(&actions);
        ::posix_spawn_file_actions_adddup2(&actions, said[1], STDOUT_FILENO);
        if (::posix_spawn(&m_Pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            m_Pid = -1;
        ::posix_spawn_file_actions_destroy(&actions);
        ::close(said[1]);
        m_Said = said[0];
    }
    ~Starter()
    {
        Kill();
        if (m_Said >= 0)
            ::close(m_Said);
    }
    Starter(const Starter&) = delete;
    Starter& operator=(const Starter&) = delete;

    pid_t Pid() const { return m_Pid; }
    // The first line the starter writes.
    std::string FirstLine()
    {
        std::string line;
        char c;
        while (::read(m_Said, &c, 1) == 1 && c != '\n')
            line += c;
        return line;
    }
    void Kill()
    {
        if (m_Pid <= 0)
            return;
        ::kill(m_Pid, SIGKILL);
        ::waitpid(m_Pid, nullptr, 0);
        m_Pid = -1;
    }

private:
    pid_t m_Pid = -1;
    int m_Said = -1;
};

// While it lives, the test adopts the orphans of the processes it starts (a program whose starter has
// died comes to it): they can be waited for, and one still there at the end is killed.
class Adopter
{
public:
    Adopter() { ::prctl(PR_SET_CHILD_SUBREAPER, 1); }
    ~Adopter()
    {
        for (const pid_t pid : m_Watched)
        {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        ::prctl(PR_SET_CHILD_SUBREAPER, 0);
    }

    void Watch(pid_t pid) { m_Watched.push_back(pid); }
    // True when the adopted program `pid` has ended within `time`, killed (SIGKILL).
    bool EndsKilled(pid_t pid, milliseconds time)
    {
        for (const auto end = steady_clock::now() + time; steady_clock::now() < end;)
        {
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == pid)
            {
                m_Watched.erase(std::remove(m_Watched.begin(), m_Watched.end(), pid), m_Watched.end());
                return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
            }
            std::this_thread::sleep_for(milliseconds(10));
        }
        return false;
    }

private:
    std::vector<pid_t> m_Watched;
};

// Files that keep each translator at work for a while: a reader that ends before the test can
// freeze it shows nothing.
std::string ManyStepPoints(int count)
{
    std::string text = "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((''),'2;1');\n"
                       "FILE_NAME('points.step','2020-01-01T00:00:00',(''),(''),'','','');\n"
                       "FILE_SCHEMA(('AUTOMOTIVE_DESIGN { 1 0 10303 214 1 1 1 1 }'));\nENDSEC;\nDATA;\n";
    for (int i = 1; i <= count; ++i)
        text += "#" + std::to_string(i) + "=CARTESIAN_POINT(''," + "(" + std::to_string(i) + ".,2.,3.));\n";
    return text + "ENDSEC;\nEND-ISO-10303-21;\n";
}

// One line of an IGES file: 72 columns of `data`, the section's letter and the line's number.
std::string IgesLine(const std::string& data, char section, int number)
{
    char tail[16];
    std::snprintf(tail, sizeof tail, "%c%7d\n", section, number);
    return data + std::string(72 - data.size(), ' ') + tail;
}

std::string ManyIgesPoints(int count)
{
    std::string text = IgesLine("points", 'S', 1);
    const std::string global = "1H,,1H;,6Hzymora,10Hpoints.igs,6Hzymora,6Hzymora,32,38,6,308,15,6Hzymora,1.,"
                               "2,2HMM,1,1.,15H20200101.000000,1.E-06,1.,6Hzymora,6Hzymora,11,0,"
                               "15H20200101.000000;";
    int globals = 0;
    for (size_t at = 0; at < global.size(); at += 72)
        text += IgesLine(global.substr(at, 72), 'G', ++globals);
    std::string directory, parameters;
    char line[96];
    for (int i = 0; i < count; ++i)
    {
        const int entry = 2 * i + 1;
        std::snprintf(line, sizeof line, "%8d%8d%8d%8d%8d%8d%8d%8d%8s", 116, i + 1, 0, 0, 0, 0, 0, 0,
                      "00000000");
        directory += IgesLine(line, 'D', entry);
        std::snprintf(line, sizeof line, "%8d%8d%8d%8d%8d%8s%8s%8s%8d", 116, 0, 0, 1, 0, "", "", "", 0);
        directory += IgesLine(line, 'D', entry + 1);
        std::snprintf(line, sizeof line, "%-64s%8d", ("116," + std::to_string(i) + ".,2.,3.,0;").c_str(),
                      entry);
        parameters += IgesLine(line, 'P', i + 1);
    }
    std::snprintf(line, sizeof line, "S%7dG%7dD%7dP%7d", 1, globals, 2 * count, count);
    return text + directory + parameters + IgesLine(line, 'T', 1);
}

// A program of the folder and how its starter runs it: started ahead (it waits for its input) or
// run on a file that keeps it at work.
struct ProgramCase
{
    std::string program;
    // Empty: started ahead; "step" or "iges": a file of many points the test writes; else a file of
    // the checkout.
    std::string file;
};

std::ostream& operator<<(std::ostream& out, const ProgramCase& c)
{
    return out << c.program;
}

class CheckProgram : public ::testing::Test
{
protected:
    // The starter's arguments for the case, with `time` for a run.
    std::vector<std::string> Arguments(const ProgramCase& c, milliseconds time)
    {
        if (c.file.empty())
            return {c.program, "start"};
        std::string path = c.file;
        if (path == "step")
            path = Write("points.step", ManyStepPoints(100000));
        else if (path == "iges")
            path = Write("points.igs", ManyIgesPoints(30000));
        else
            path = ZymTest::SourceFolder() + "/" + path;
        return {c.program, "run", path, std::to_string(time.count())};
    }
    std::string Write(const std::string& name, const std::string& text)
    {
        const std::string path = m_Folder.File(name);
        ZymTest::WriteFileBytes(path, std::vector<char>(text.begin(), text.end()));
        return path;
    }

    ZymTest::TempFolder m_Folder;
};

class ProgramOfTheFolder : public CheckProgram, public ::testing::WithParamInterface<ProgramCase>
{
};

// Found by fuzzing: an STL file that the kernel's reader sews for hours.
const char kSewingForHours[] = "geometry/ExchangeShared/tests/golden/sewing-hang.stl";

// Whether the file is a program that ties itself to its starter: it names the setting that
// TieToStarter reads, and it is not a test (which may name it too).
bool TiesItself(const std::string& path)
{
    // Mapped, not copied: the folder holds some tens of megabytes of tests, and it is listed at each
    // start of this one.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat status;
    if (fd < 0 || ::fstat(fd, &status) != 0 || status.st_size == 0)
    {
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    const size_t size = static_cast<size_t>(status.st_size);
    void* bytes = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (bytes == MAP_FAILED)
        return false;
    const auto holds = [bytes, size](const char* text)
    { return ::memmem(bytes, size, text, std::strlen(text)) != nullptr; };
    const bool ties = holds(AHelperProgram::kStarterSetting) && !holds("gtest_filter");
    ::munmap(bytes, size);
    return ties;
}

// Every program of the folder that ties itself to its starter, whatever its name, but the test's own
// starter; each run on a file that keeps it at work where the test has one, otherwise started ahead
// (it waits for its input). The tests' target depends on the programs, which are built before the
// tests are listed.
std::vector<ProgramCase> ProgramsOfTheFolder()
{
    const std::vector<ProgramCase> atWork = {
        {"ZymStlCheck", kSewingForHours}, {"ZymStepCheck", "step"}, {"ZymIgesCheck", "iges"}};
    std::vector<ProgramCase> programs;
    DIR* folder = ::opendir(ProgramFolder().c_str());
    if (!folder)
        return programs;
    while (const dirent* entry = ::readdir(folder))
    {
        const std::string name = entry->d_name;
        const std::string path = ProgramFolder() + "/" + name;
        struct stat status;
        if (name == "ZymCheckStarter" || ::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode) ||
            (status.st_mode & S_IXUSR) == 0 || name.find(".so") != std::string::npos || !TiesItself(path))
            continue;
        ProgramCase program = {name, ""};
        for (const ProgramCase& c : atWork)
            if (c.program == name)
                program = c;
        programs.push_back(program);
    }
    ::closedir(folder);
    std::sort(programs.begin(), programs.end(),
              [](const ProgramCase& a, const ProgramCase& b) { return a.program < b.program; });
    return programs;
}

} // namespace

// The folder holds the programs the designer starts: the listing that the next test runs is not empty,
// and finds them all.
TEST(ProgramsOfTheFolder, AreFoundByListingTheFolder)
{
    std::vector<std::string> names;
    for (const ProgramCase& c : ProgramsOfTheFolder())
        names.push_back(c.program);
    for (const char* program : {"ZymBrepCheck", "ZymIgesCheck", "ZymStepCheck", "ZymStlCheck", "ZymStlMesh"})
        EXPECT_NE(std::find(names.begin(), names.end(), program), names.end()) << program;
}

// A program frozen from outside (SIGSTOP) never ends of itself: it is gone within two seconds of its
// starter's death all the same. A program started ahead outlives the thread that started it.
TEST_P(ProgramOfTheFolder, EndsWithItsStarterEvenWhenFrozen)
{
    const ProgramCase& c = GetParam();
    Adopter adopter;
    Starter starter(Arguments(c, minutes(10)));
    ASSERT_GT(starter.Pid(), 0);
    if (c.file.empty())
    {
        ASSERT_EQ(starter.FirstLine(), "started");
    }
    const pid_t program = TiedProgram(starter.Pid(), c.program);
    ASSERT_GT(program, 0) << "the program did not start";
    adopter.Watch(program);
    ASSERT_EQ(::kill(program, SIGSTOP), 0);
    for (int i = 0; i < 500 && ListedProgram(program).state != 'T' && ListedProgram(program).state != 'Z';
         ++i)
        std::this_thread::sleep_for(milliseconds(2));
    ASSERT_EQ(ListedProgram(program).state, 'T') << "the program ended before it could be frozen";
    starter.Kill();
    EXPECT_TRUE(adopter.EndsKilled(program, seconds(2)));
}

INSTANTIATE_TEST_SUITE_P(Programs, ProgramOfTheFolder, ::testing::ValuesIn(ProgramsOfTheFolder()),
                         ::testing::PrintToStringParamName());

// A starter that hangs (frozen here) stops its program no more: the program's own limit of CPU time,
// its run's time and the margin, ends it.
TEST_F(CheckProgram, AProgramWhoseStarterHangsEndsAtItsOwnLimitOfCpuTime)
{
    const milliseconds time(2000);
    const double limit = 2 + AHelperProgram::kCpuMarginSeconds;
    Adopter adopter;
    Starter starter(Arguments({"ZymStlCheck", kSewingForHours}, time));
    ASSERT_GT(starter.Pid(), 0);
    const pid_t program = TiedProgram(starter.Pid(), "ZymStlCheck");
    ASSERT_GT(program, 0) << "the program did not start";
    adopter.Watch(program);
    ASSERT_EQ(::kill(starter.Pid(), SIGSTOP), 0);
    // Until it ends, or has run a second beyond its limit.
    double taken = 0;
    for (const auto end = steady_clock::now() + minutes(2); steady_clock::now() < end;)
    {
        const ZymTest::ChildProgram listed = ListedProgram(program);
        if (listed.state == 0 || listed.state == 'Z' || listed.cpuMilliseconds > 1e3 * (limit + 1))
            break;
        taken = listed.cpuMilliseconds / 1e3;
        std::this_thread::sleep_for(milliseconds(20));
    }
    const char state = ListedProgram(program).state;
    EXPECT_TRUE(state == 'Z' || state == 0) << "still running after " << taken << " s of CPU time";
    EXPECT_GT(taken, limit - 1) << "it ended before its limit";
    starter.Kill();
    EXPECT_TRUE(adopter.EndsKilled(program, seconds(2)));
}

// A program that does not tie itself to its starter first (ZymCheckStarter run as a program) is
// stopped, whether it has ended or stays, and its answer is not read.
TEST_F(CheckProgram, AProgramThatDoesNotTieItselfToItsStarterIsStoppedUnread)
{
    for (const std::string input : {"end", "stay"})
    {
        SCOPED_TRACE(input);
        const int fd = ::memfd_create("input", MFD_CLOEXEC);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, input.data(), input.size()), static_cast<ssize_t>(input.size()));
        ASSERT_EQ(::lseek(fd, 0, SEEK_SET), 0);
        ZymTest::LogCapture log;
        std::string reply;
        const auto start = steady_clock::now();
        const AHelperProgram::Outcome outcome =
            AHelperProgram("ZymCheckStarter", L"test program")
                .Run(
                    fd, seconds(20), [](std::string&) { return true; }, reply);
        EXPECT_EQ(outcome, AHelperProgram::NotStarted);
        EXPECT_EQ(reply, "");
        EXPECT_TRUE(ZymTest::LoggedExactly(log, {"The test program " + ProgramFolder() +
                                                 "/ZymCheckStarter did not tie itself to its starter: it "
                                                 "was stopped unread"}));
        EXPECT_LT(steady_clock::now() - start, seconds(5));
        // The program is gone, and reaped.
        EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    }
}

namespace
{

// Waits for the end of the child `pid`: how it ended, as an exit status (SIGKILL: 137), or -1.
int EndOf(pid_t pid)
{
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Reads one byte from `fd`; false at its end.
bool ReadByte(int fd)
{
    char byte;
    ssize_t n;
    while ((n = ::read(fd, &byte, 1)) < 0 && errno == EINTR)
    {
    }
    return n == 1;
}

// The host of the next test, the first process of a process namespace of its own: it starts a program
// ahead (which, its starter being the namespace's first, ends at once) and reaps it with a wait for
// any child. A process that is not its child then takes the program's number, and the host drops the
// program's handle. 0 when that process lives on; 1 when it was killed; 77 when the namespace gives
// no number on request; others when the steps fail.
int HostThatReapsAnyChild()
{
    std::unique_ptr<AHelperProgram::Process> program =
        AHelperProgram("ZymBrepCheck", L"test program").Start();
    if (!program)
        return 10;
    const pid_t reaped = ::waitpid(-1, nullptr, 0);
    if (reaped <= 1)
        return 11;
    int release[2], taken[2];
    if (::pipe(release) != 0 || ::pipe(taken) != 0)
        return 12;
    const pid_t keeper = ::fork();
    if (keeper < 0)
        return 13;
    if (keeper == 0)
    {
        // The keeper gives the number to a child of its own, which lives until the host releases it.
        ::close(release[1]);
        ::close(taken[0]);
        const int last = ::open("/proc/sys/kernel/ns_last_pid", O_WRONLY | O_CLOEXEC);
        const std::string number = std::to_string(reaped - 1);
        if (last < 0 || ::write(last, number.data(), number.size()) != static_cast<ssize_t>(number.size()))
            ::_exit(77);
        ::close(last);
        const pid_t holder = ::fork();
        if (holder == 0)
            ::_exit(ReadByte(release[0]) ? 2 : 0);
        if (holder != reaped)
            ::_exit(holder < 0 ? 14 : 77);
        ::write(taken[1], "t", 1);
        ::_exit(EndOf(holder) == 0 ? 0 : 1);
    }
    ::close(release[0]);
    ::close(taken[1]);
    if (!ReadByte(taken[0]))
        return EndOf(keeper);
    program.reset();
    ::close(release[1]);
    return EndOf(keeper);
}

} // namespace

// A host that waits for any child (waitpid(-1)) reaps a program it started ahead, and another process
// takes the program's number: dropping the program's handle kills no process but the program. The
// host runs in a process namespace of its own, where the test can give a number to the process of its
// choice; a system that gives the test no such namespace skips it.
TEST(HelperProcess, AHandleDroppedAfterItsHostReapedTheProgramKillsNoOtherProcess)
{
    const std::string end = ZymTest::RunForked(
        []
        {
            if (::unshare(CLONE_NEWUSER | CLONE_NEWPID) != 0)
                return 77;
            const pid_t host = ::fork();
            if (host == 0)
                ::_exit(HostThatReapsAnyChild());
            return host < 0 ? 77 : EndOf(host);
        },
        60);
    if (end == "exit 77")
        GTEST_SKIP() << "no process namespace in which to give a process a number";
    EXPECT_EQ(end, "exit 0");
}
