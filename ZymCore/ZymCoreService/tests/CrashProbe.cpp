// A child process of the crash-handler tests: installs the handler, then fails the way its
// argument names.
#include <ZymCoreService/ALog.h>
#include <ZymCoreService/ALogEvent.h>
#include <ZymCoreService/AcCrashHandler.h>
#include <ZymCoreThread/ATaskManager.h>

#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <stdexcept>
#include <string>
#include <chrono>
#include <memory>
#include <thread>

using namespace ZymCore;

namespace
{

void WriteToNull()
{
    volatile int* volatile pointer = nullptr;
    *pointer = 1;
}

// Recurses until the stack runs out; the depth comes from outside so no compiler sees the end.
int Recurse(int depth, int limit)
{
    volatile char frame[1024];
    frame[0] = static_cast<char>(depth);
    if (depth == limit)
        return frame[0];
    return Recurse(depth + 1, limit) + frame[0];
}

// An exception whose description faults: the crash report asks for it while it is written.
struct Poisoned : std::exception
{
    const char* what() const noexcept override
    {
        WriteToNull();
        return "never";
    }
};

class OverflowTask : public ATaskItem
{
public:
    explicit OverflowTask(int limit) : m_Limit(limit) {}
    void Execute() override { Recurse(0, m_Limit); }

private:
    int m_Limit;
};

bool ReportStarted(const char* folder)
{
    DIR* dir = ::opendir(folder);
    if (!dir)
        return false;
    bool found = false;
    while (dirent* entry = ::readdir(dir))
        found = found || std::strncmp(entry->d_name, "Zymora_", 7) == 0;
    ::closedir(dir);
    return found;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    const std::string how = argv[1];
    const std::string temp = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp/";
    if (how == "no-dump-folder")
    {
        // The log stays where it is; reports would go to a folder that does not exist.
        ALog::Instance();
        ::setenv("TMPDIR", (temp + "missing/").c_str(), 1);
    }
    AcCrashHandler::Setup();
    ALogEvent(LOG_ERROR, L"probe is about to fail").Raise();

    if (how == "null-write" || how == "no-dump-folder")
        WriteToNull();
    else if (how == "uncaught")
        throw std::runtime_error("probe failure");
    else if (how == "abort")
        std::abort();
    else if (how == "stack-overflow")
        return Recurse(0, std::atoi(argv[1]) - 1);
    else if (how == "worker-stack-overflow")
    {
        // A worker of the task library, which installs nothing but its own alternate stack.
        ATaskManager manager;
        manager.AddTask(std::make_shared<OverflowTask>(std::atoi(argv[1]) - 1));
        manager.BeginThreads(1);
        for (;;)
            std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    else if (how == "fault-while-handling")
        throw Poisoned();
    else if (how == "second-thread-faults")
    {
        // A second thread faults as soon as the first fault's report appears.
        std::thread(
            [temp]
            {
                while (!ReportStarted(temp.c_str()))
                    std::this_thread::yield();
                WriteToNull();
            })
            .detach();
        std::abort();
    }
    return 3;
}
