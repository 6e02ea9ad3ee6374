// Crash handler: report names, and real faults in child processes that leave one report, one log
// line and one start of the crash-report program; the crash-report program itself.
#include "ChildProcess.h"

#include <ZymCoreService/AcCrashHandler.h>
#include <ZymCoreStr/AFileUtil.h>
#include <ZymCoreStr/AStringUtil.h>
#include <ZymTestSupport/CaseName.h>
#include <ZymTestSupport/TempFolder.h>
#include <ZymTestSupport/TestFiles.h>

#include <gtest/gtest.h>

#include <csignal>
#include <ctime>
#include <dirent.h>
#include <sys/stat.h>

using namespace ZymCore;
using ServiceTest::ChildResult;
using ServiceTest::RunChild;

namespace
{

std::string ProgramFolder()
{
    return AStringUtil::W2Utf8(AFileUtil::moduleDirectory());
}

std::string Text(const std::string& path)
{
    const std::vector<char> bytes = ZymTest::ReadFileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

bool CopyProgram(const std::string& from, const std::string& to)
{
    // Only the bytes are copied, so the mode is set as well; without it the copy could not be
    // executed.
    return ZymTest::WriteFileBytes(to, ZymTest::ReadFileBytes(from)) && ::chmod(to.c_str(), 0755) == 0;
}

std::vector<std::string> Lines(const std::string& text)
{
    // Empty lines are kept, and so is a last line without a newline: "a\n\nb" gives "a", "" and
    // "b".
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

// One start of the crash-report program, as the stand-in recorded it.
struct ReporterCall
{
    std::vector<std::string> arguments;
    std::string folder;
};

std::vector<ReporterCall> ReporterCalls(const std::string& recordPath)
{
    std::vector<ReporterCall> calls;
    for (const std::string& line : Lines(Text(recordPath)))
    {
        if (line.compare(0, 5, "argc ") == 0)
            calls.emplace_back();
        else if (!calls.empty() && line.compare(0, 4, "arg ") == 0)
            calls.back().arguments.push_back(line.substr(4));
        else if (!calls.empty() && line.compare(0, 4, "cwd ") == 0)
            calls.back().folder = line.substr(4);
    }
    return calls;
}

// A faulting child: its program and a stand-in crash-report program in a program folder whose
// name has spaces, its temporary folder (spaces too) for the log and the report.
struct CrashRun
{
    ZymTest::TempFolder base;
    std::string programFolder;
    std::string tempFolder;
    ChildResult result;
    std::time_t before = 0, after = 0;

    explicit CrashRun(const std::string& how)
    {
        programFolder = base.File("program folder");
        // The ending slash lets file names be appended directly, as Files and NamedForItsTime do.
        tempFolder = base.File("temp folder") + "/";
        if (::mkdir(programFolder.c_str(), 0755) != 0 || ::mkdir(tempFolder.c_str(), 0755) != 0 ||
            !CopyProgram(ProgramFolder() + "/ZymCrashProbe", programFolder + "/ZymCrashProbe") ||
            !CopyProgram(ProgramFolder() + "/ZymCrashReporterStub",
                         programFolder + "/" + AcCrashHandler::ReporterName()))
            return;
        // These two clock readings enclose the child's whole run, so the time in the report's name
        // must lie between them.
        before = std::time(nullptr);
        // TMPDIR points the child at this run's own folder, so only its files are found there. The
        // copied probe no longer sits beside the built libraries, so LD_LIBRARY_PATH names their
        // folder.
        result = RunChild(programFolder + "/ZymCrashProbe", {how},
                          {"TMPDIR=" + tempFolder, "LD_LIBRARY_PATH=" + ProgramFolder()});
        after = std::time(nullptr);
    }

    std::vector<std::string> Files(const std::string& prefix, const std::string& suffix) const
    {
        std::vector<std::string> found;
        DIR* dir = ::opendir(tempFolder.c_str());
        if (!dir)
            return found;
        while (dirent* entry = ::readdir(dir))
        {
            const std::string name = entry->d_name;
            // The length test comes first so that the prefix and suffix cannot overlap and the
            // subtraction below cannot wrap: for "Zymora_" and ".dmp" a name needs at least 7 + 4
            // = 11 characters.
            if (name.size() >= prefix.size() + suffix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
                name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
                found.push_back(tempFolder + name);
        }
        ::closedir(dir);
        return found;
    }

    // The report's name is the one of a local time while the child ran.
    bool NamedForItsTime(const std::string& path) const
    {
        // The name holds a single second that the test cannot know, so each second of the run is
        // tried: a run from 100 to 102 allows three names.
        for (std::time_t t = before; t <= after; ++t)
        {
            std::tm local{};
            ::localtime_r(&t, &local);
            if (path == tempFolder + AStringUtil::W2Utf8(AcCrashHandler::DumpFileName(local)))
                return true;
        }
        return false;
    }
};

struct CrashCase
{
    std::string name;
    // The probe's only argument, which selects the way it fails.
    std::string how;
    std::vector<int> signals; // how the child may end
    // Pieces of text that must each occur somewhere in the report, in no set order.
    std::vector<std::string> report;
    bool complete = true; // the report was written to its end
};

// Test names print as the case name.
void PrintTo(const CrashCase& c, std::ostream* os)
{
    *os << c.name;
}

class CrashInChild : public ::testing::TestWithParam<CrashCase>
{
};

} // namespace

TEST(CrashReportName, IsMonthDayHourMinuteSecondWithoutLeadingZeros)
{
    struct Case
    {
        int month, day, hour, minute, second;
        const wchar_t* name;
    };
    // Month and day stand together with no separator, so 9 November gives 119 and 13 January gives
    // 113.
    for (const Case& c :
         {Case{11, 9, 10, 0, 0, L"Zymora_119-10-0-0.dmp"}, Case{1, 3, 4, 5, 6, L"Zymora_13-4-5-6.dmp"},
          Case{1, 13, 4, 5, 6, L"Zymora_113-4-5-6.dmp"},
          Case{12, 31, 23, 59, 59, L"Zymora_1231-23-59-59.dmp"}})
    {
        std::tm time{};
        // The year is not part of the name and does not affect the result.
        time.tm_year = 2024 - 1900;
        // tm_mon counts from 0 and DumpFileName adds the 1 back: November is stored as 10 and
        // named 11.
        time.tm_mon = c.month - 1;
        time.tm_mday = c.day;
        time.tm_hour = c.hour;
        time.tm_min = c.minute;
        time.tm_sec = c.second;
        EXPECT_EQ(AcCrashHandler::DumpFileName(time), c.name);
    }
}

TEST_P(CrashInChild, LeavesOneReportAndStartsTheReporterOnceWithThreeArguments)
{
    const CrashCase& c = GetParam();
    CrashRun run(c.how);
    ASSERT_TRUE(run.result.started);
    // Any one of the listed signals will do, since with two faulting threads either may be the one
    // that ends the process.
    bool endedAsExpected = false;
    for (int signal : c.signals)
        endedAsExpected = endedAsExpected || run.result.Signalled(signal);
    EXPECT_TRUE(endedAsExpected) << "status " << run.result.status << "\n" << run.result.output;

    const std::vector<std::string> reports = run.Files("Zymora_", ".dmp");
    // This must stop the test when it fails, because the checks below use reports[0].
    ASSERT_EQ(reports.size(), 1u) << run.result.output;
    EXPECT_TRUE(run.NamedForItsTime(reports[0])) << reports[0];
    const std::string report = Text(reports[0]);
    for (const std::string& part : c.report)
        EXPECT_NE(report.find(part), std::string::npos) << part << "\n" << report.substr(0, 2000);
    // A report cut short by a fault in the handler never reaches these sections, which are written
    // after the reason.
    if (c.complete)
    {
        EXPECT_NE(report.find("Backtrace:\n"), std::string::npos);
        EXPECT_NE(report.find("Memory map:\n"), std::string::npos);
        EXPECT_NE(report.find("ZymCoreService"), std::string::npos) << "the memory map lists the libraries";
    }

    const std::vector<std::string> logs = run.Files("Zymora.", ".log");
    ASSERT_EQ(logs.size(), 1u);
    const std::vector<ReporterCall> calls = ReporterCalls(run.programFolder + "/reporter-calls.txt");
    ASSERT_EQ(calls.size(), 1u) << run.result.output;
    // The first argument is argv[0], which the handler sets to "Zymora" and not to the program's
    // path. The folders have spaces in their names, so equality also shows that each path arrives
    // as one argument.
    EXPECT_EQ(calls[0].arguments, (std::vector<std::string>{"Zymora", reports[0], logs[0]}));
    EXPECT_EQ(calls[0].folder, run.programFolder);

    const std::vector<std::string> logLines = Lines(Text(logs[0]));
    const std::string commandLine = "Zymora \"" + reports[0] + "\" \"" + logs[0] + "\"";
    // The whole log is compared: one line from the probe before it fails and one from the handler
    // as it starts the reporter. A second start, or a report that could not be opened, would add a
    // line.
    EXPECT_EQ(logLines, (std::vector<std::string>{"probe is about to fail", commandLine}));
}

// An uncaught exception arrives through the terminate handler, so its report has a "Reason: " line
// instead of "Signal: ", yet the process still ends by SIGABRT. In FaultWhileHandling the nested
// SIGSEGV starts the reporter and ends the process, so the report stops after "Reason: ". With two
// faulting threads the report describes the first fault, the abort.
INSTANTIATE_TEST_SUITE_P(
    CrashHandler, CrashInChild,
    ::testing::Values(
        CrashCase{
            "NullWrite", "null-write", {SIGSEGV}, {"Signal: 11 (SIGSEGV)", "Address: 0x0000000000000000"}},
        CrashCase{"UncaughtException",
                  "uncaught",
                  {SIGABRT},
                  {"Reason: uncaught exception", "runtime_error", "probe failure"}},
        CrashCase{"Abort", "abort", {SIGABRT}, {"Signal: 6 (SIGABRT)"}},
        CrashCase{"StackOverflow", "stack-overflow", {SIGSEGV}, {"Signal: 11 (SIGSEGV)"}},
        CrashCase{"StackOverflowOnATaskWorker", "worker-stack-overflow", {SIGSEGV}, {"Signal: 11 (SIGSEGV)"}},
        // The handler itself faults (an exception whose what() faults) and is not run again.
        CrashCase{"FaultWhileHandling",
                  "fault-while-handling",
                  {SIGSEGV},
                  {"Zymora crash report\nReason: "},
                  false},
        // A second thread faults once the first fault's report appears.
        CrashCase{
            "SecondThreadFaultsToo", "second-thread-faults", {SIGABRT, SIGSEGV}, {"Signal: 6 (SIGABRT)"}}),
    ZymTest::CaseName());

TEST(CrashHandler, AReportThatCannotBeWrittenIsLoggedAndTheReporterStillStarts)
{
    CrashRun run("no-dump-folder");
    ASSERT_TRUE(run.result.started);
    EXPECT_TRUE(run.result.Signalled(SIGSEGV)) << run.result.output;
    EXPECT_TRUE(run.Files("Zymora_", ".dmp").empty());

    const std::vector<std::string> logs = run.Files("Zymora.", ".log");
    ASSERT_EQ(logs.size(), 1u);
    const std::vector<std::string> logLines = Lines(Text(logs[0]));
    // The handler logs the failed open before the reporter's command line, so these are the second
    // and third lines.
    ASSERT_EQ(logLines.size(), 3u);
    EXPECT_EQ(logLines[1], "Failed to create miniDump file!");

    const std::vector<ReporterCall> calls = ReporterCalls(run.programFolder + "/reporter-calls.txt");
    ASSERT_EQ(calls.size(), 1u);
    ASSERT_EQ(calls[0].arguments.size(), 3u);
    // The reporter is given the intended path even though no file exists there.
    const std::string missing = run.tempFolder + "missing/";
    EXPECT_EQ(calls[0].arguments[1].compare(0, missing.size(), missing), 0) << calls[0].arguments[1];
    // NamedForItsTime compares whole paths, so the file name is put behind tempFolder in place of
    // the missing folder.
    EXPECT_TRUE(run.NamedForItsTime(run.tempFolder + calls[0].arguments[1].substr(missing.size())));
    EXPECT_EQ(logLines[2], "Zymora \"" + calls[0].arguments[1] + "\" \"" + logs[0] + "\"");
}

TEST(CrashReportProgram, ShowsWhereTheFilesAreAndTheLastLinesOfTheLog)
{
    ZymTest::TempFolder folder;
    std::string log;
    for (int i = 1; i <= 30; ++i)
        log += "line " + std::to_string(i) + "\n";
    ASSERT_TRUE(
        ZymTest::WriteFileBytes(folder.File("run log.log"), std::vector<char>(log.begin(), log.end())));
    const std::string program = ProgramFolder() + "/" + AcCrashHandler::ReporterName();

    const ChildResult shown = RunChild(program, {folder.File("report.dmp"), folder.File("run log.log")});
    ASSERT_TRUE(shown.started);
    EXPECT_EQ(shown.status, 0);
    // report.dmp is never created here, so the program has to say so beside its path.
    EXPECT_NE(shown.output.find(folder.File("report.dmp") + " (it could not be written)"), std::string::npos)
        << shown.output;
    EXPECT_NE(shown.output.find(folder.File("run log.log")), std::string::npos);
    EXPECT_NE(shown.output.find("  line 11\n"), std::string::npos);
    EXPECT_NE(shown.output.find("  line 30\n"), std::string::npos);
    EXPECT_EQ(shown.output.find("line 10\n"), std::string::npos);

    const ChildResult noLog = RunChild(program, {folder.File("report.dmp"), folder.File("absent.log")});
    EXPECT_NE(noLog.output.find("The log file cannot be read."), std::string::npos) << noLog.output;
    // status is the raw wait status, which on Linux holds the exit code in its second byte: exit
    // code 2 reads as 2 << 8, or 512.
    EXPECT_EQ(RunChild(program, {"only one"}).status, 2 << 8);
}
