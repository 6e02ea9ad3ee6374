// ATaskItem, and the guarded run of a task on a worker thread.
#include <ZymCoreThread/ATaskItem.h>

#include "TaskRun.h"

#include <cstdio>
#include <exception>
#include <string>

namespace ZymCore
{

ATaskItem::~ATaskItem() {}

bool RunTask(ATaskItem& task)
{
    std::string reason;
    try
    {
        task.Execute();
        return true;
    }
    catch (const std::exception& e)
    {
        reason = e.what();
    }
    catch (...)
    {
        reason = "unknown exception";
    }
    // One write, so lines of failing workers do not interleave.
    const std::string line = "Task failed, its worker ends: " + reason + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
    return false;
}

} // namespace ZymCore
