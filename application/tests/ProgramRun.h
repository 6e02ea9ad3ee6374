// ProgramRun: one start of the built program as a child process, with a configuration and temporary
// folder of its own, the pinned desktop of the UI tests and its output in files; the GUI smoke tests'.
#pragma once

#include <ZymCoreStr/AFileUtil.h>
#include <ZymCoreStr/AStringUtil.h>
#include <ZymTestSupport/Desktop.h>
#include <ZymTestSupport/TempFolder.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace ZymSmokeTest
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

inline std::string ReadText(const std::string& path)
{
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

// One start of the built program, with a configuration and temporary folder of its own, the pinned
// desktop of the UI tests (ZymTest::PinDesktop) and its output in files; killed when it outlives the bound.
class ProgramRun
{
public:
    ProgramRun()
    {
        std::filesystem::create_directories(Config());
        std::filesystem::create_directories(Temp());
    }

    std::string Config() const { return m_Folder.File("config"); }
    std::string Temp() const { return m_Folder.File("tmp"); }
    std::string File(const std::string& name) const { return m_Folder.File(name); }

    std::string WriteSteps(const std::vector<std::string>& steps) const
    {
        const std::string path = File("steps.txt");
        std::ofstream file(path);
        for (const std::string& step : steps)
            file << step << "\n";
        return path;
    }

    RunResult Start(const std::vector<std::string>& arguments, double bound) const
    {
        const std::string program =
            ZymCore::AStringUtil::W2Utf8(ZymCore::AFileUtil::moduleDirectory()) + "/ZymComponent";
        std::vector<std::string> argumentTexts = {program};
        argumentTexts.insert(argumentTexts.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& text : argumentTexts)
            argv.push_back(&text[0]);
        argv.push_back(nullptr);

        // The pinned desktop of the GUI tests, with a configuration and temporary folder of its own.
        std::vector<std::string> inherited;
        for (char** entry = environ; *entry; ++entry)
            if (std::strncmp(*entry, "LC_ALL=", 7) != 0)
                inherited.push_back(*entry);
        const std::map<std::string, std::string> own = {
            {"XDG_CONFIG_HOME", Config()}, {"TMPDIR", Temp() + "/"}, {"LANG", "C.UTF-8"}};
        std::vector<std::string> environment;
        for (const std::string& text : ZymTest::WithPinnedDesktop(inherited))
            if (own.count(text.substr(0, text.find('='))) == 0)
                environment.push_back(text);
        for (const auto& entry : own)
            environment.push_back(entry.first + "=" + entry.second);
        std::vector<char*> envp;
        for (std::string& text : environment)
            envp.push_back(&text[0]);
        envp.push_back(nullptr);

        const std::string out = File("stdout.txt");
        const std::string err = File("stderr.txt");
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

    // Whether the crash handler left a report or a report line in this run's log.
    std::string CrashTraces() const
    {
        std::string traces;
        for (const auto& entry : std::filesystem::directory_iterator(Temp()))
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

private:
    ZymTest::TempFolder m_Folder;
};

inline std::string Describe(const RunResult& run)
{
    return "status " + std::to_string(run.status) + (run.timedOut ? " (killed at the bound)" : "") +
           " after " + std::to_string(run.seconds) + " s\n--- stdout\n" + run.out + "--- stderr\n" + run.err;
}

} // namespace ZymSmokeTest
