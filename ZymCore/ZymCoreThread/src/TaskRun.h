// RunTask: runs one task on a worker and keeps its exception from leaving the thread; the
// alternate signal stack of a worker.
#pragma once

#include <ZymCoreThread/ATaskItem.h>

#include <cstddef>

namespace ZymCore
{

// True when Execute returned; false when it threw, after writing one line about it to the
// process's standard error (an exception that left a thread would end the whole process).
bool RunTask(ATaskItem& task);

// Gives the thread that makes it an alternate signal stack of its own for its life, so a handler
// installed to run on that stack (a crash report of a stack overflow) still runs. A thread that
// already has one keeps it. Every worker thread makes one before its first task.
class WorkerSignalStack
{
public:
    // Room for a handler that writes a report and a backtrace.
    static const size_t MinimumSize = 64 * 1024;

    WorkerSignalStack();
    ~WorkerSignalStack();
    WorkerSignalStack(const WorkerSignalStack&) = delete;
    WorkerSignalStack& operator=(const WorkerSignalStack&) = delete;

private:
    char* m_pStack;
};

} // namespace ZymCore
