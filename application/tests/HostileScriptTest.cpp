// The built program given hostile component scripts, started as a child process with a step file: a
// hand-called constructor, an operator the class lacks and a backtracking pattern are run with F5,
// saved, reopened and run again; the program stays up and its log says why each script failed.
#include <ZymCoreStr/AFileUtil.h>
#include <ZymCoreStr/AStringUtil.h>
#include <ZymTestSupport/TempFolder.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace
{

struct RunResult
{
    bool exited = false;
    int status = -1;
    bool timedOut = false;
    double seconds = 0;
    std::string out;
    std::string err;
};

std::string ReadText(const std::string& path)
{
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

std::string Describe(const RunResult& run)
{
    return "status " + std::to_string(run.status) + (run.timedOut ? " (killed at the bound)" : "") +
           " after " + std::to_string(run.seconds) + " s\n--- stdout\n" + run.out + "--- stderr\n" + run.err;
}

// The program with a configuration and temporary folder of its own and the fixed look of the UI
// tests, its output in files; killed when it outlives the bound.
RunResult StartProgram(const ZymTest::TempFolder& folder, const std::vector<std::string>& arguments,
                       double bound)
{
    std::filesystem::create_directories(folder.File("config"));
    std::filesystem::create_directories(folder.File("tmp"));
    const std::string program =
        ZymCore::AStringUtil::W2Utf8(ZymCore::AFileUtil::moduleDirectory()) + "/ZymComponent";
    std::vector<std::string> argumentTexts = {program};
    argumentTexts.insert(argumentTexts.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& text : argumentTexts)
        argv.push_back(&text[0]);
    argv.push_back(nullptr);

    const std::map<std::string, std::string> fixed = {{"XDG_CONFIG_HOME", folder.File("config")},
                                                      {"TMPDIR", folder.File("tmp") + "/"},
                                                      {"GDK_BACKEND", "x11"},
                                                      {"GTK_THEME", "Adwaita"},
                                                      {"GDK_SCALE", "1"},
                                                      {"GDK_DPI_SCALE", "1"},
                                                      {"GTK_CSD", "0"},
                                                      {"NO_AT_BRIDGE", "1"},
                                                      {"LANG", "C.UTF-8"}};
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry)
    {
        const std::string text = *entry;
        if (fixed.count(text.substr(0, text.find('='))) == 0 && text.rfind("LC_ALL=", 0) != 0)
            environment.push_back(text);
    }
    for (const auto& entry : fixed)
        environment.push_back(entry.first + "=" + entry.second);
    std::vector<char*> envp;
    for (std::string& text : environment)
        envp.push_back(&text[0]);
    envp.push_back(nullptr);

    const std::string out = folder.File("stdout.txt");
    const std::string err = folder.File("stderr.txt");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    RunResult run;
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
    {
        run.err = "cannot start " + program + ": " + std::strerror(spawned);
        return run;
    }
    int status = 0;
    for (;;)
    {
        const pid_t done = waitpid(child, &status, WNOHANG);
        run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (done == child)
            break;
        if (run.seconds > bound)
        {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            run.timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    run.exited = WIFEXITED(status);
    run.status = run.exited ? WEXITSTATUS(status) : -WTERMSIG(status);
    run.out = ReadText(out);
    run.err = ReadText(err);
    return run;
}

// A crash report or a crash line the crash handler left in the run's temporary folder.
std::string CrashTraces(const ZymTest::TempFolder& folder)
{
    std::string traces;
    for (const auto& entry : std::filesystem::directory_iterator(folder.File("tmp")))
    {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() == ".dmp")
            traces += "report " + name + "\n";
        if (name.rfind("Zymora.", 0) == 0 &&
            ReadText(entry.path().string()).find("Zymora \"") != std::string::npos)
            traces += "crash line in " + name + "\n";
    }
    return traces;
}

} // namespace

// Each script goes after the new component's own box (script-replace takes words without blanks),
// so the component still has its box, and runs with F5; the last one is saved, reopened, which runs
// it again, and run once more with F5.
TEST(HostileScripts, TheProgramStaysUpAndTheLogSaysWhy)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no X display for the program";
    struct Row
    {
        std::string script;
        std::string reason; // in the level-2 line the program echoes
    };
    const std::vector<Row> rows = {
        {"Vector3.__init(nil)", "no static '__init' in class 'Vector3'"},
        {"Trace(\"corner:\"..Vector3(1,2,3))", "attempt to concatenate a Vector3 value"},
        {"string.find(string.rep(\"a\",40),string.rep(\"a*\",25)..\"b\")", "Script stopped"},
    };
    ZymTest::TempFolder folder;
    const std::string component = folder.File("hostile.zcmp");
    const std::string box = "Vector3(100,100,100)))";
    std::ofstream steps(folder.File("steps.txt"));
    steps << "timeout 150\nwindow-size 1200 800\nwait-drawn 30\n";
    std::string previous = box;
    for (const Row& row : rows)
    {
        steps << "script-replace " << previous << " " << box << row.script << "\nkey F5\n";
        previous = box + row.script;
    }
    steps << "answer-file " << component << "\ncommand save-as\ncommand close\n"
          << "answer-file " << component << "\ncommand open\nwait-drawn 30\nkey F5\nanswer-prompt no\nquit\n";
    steps.close();

    const RunResult run = StartProgram(folder, {"--ui-test", folder.File("steps.txt")}, 170);
    ASSERT_TRUE(run.exited && run.status == 0) << Describe(run);
    EXPECT_NE(run.out.find("ui-test: passed"), std::string::npos) << Describe(run);
    for (const Row& row : rows)
        EXPECT_NE(run.err.find(row.reason), std::string::npos) << row.script << "\n" << Describe(run);
    // The last script was stopped at its line every time it ran: at F5, at opening and at F5 again.
    std::size_t stops = 0;
    for (std::size_t at = run.err.find("script:2: Script stopped"); at != std::string::npos;
         at = run.err.find("script:2: Script stopped", at + 1))
        ++stops;
    EXPECT_GE(stops, 3u) << Describe(run);
    EXPECT_EQ(CrashTraces(folder), "");
    std::cout << "hostile scripts: the program ran " << run.seconds << " s\n";
}
