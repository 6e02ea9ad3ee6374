// ATaskThread: one thread's list of tasks.
#include <ZymCoreThread/ATaskThread.h>

#include "TaskRun.h"

namespace ZymCore
{

// Holds shared task pointers and runs them front to back on the calling thread, until RunTask
// returns false. Copying duplicates the list but shares the tasks. AddTask keeps null out, so
// Process dereferences unchecked.
ATaskThread::ATaskThread() {}

ATaskThread::ATaskThread(const ATaskThread& other) : m_Tasks(other.m_Tasks) {}

ATaskThread& ATaskThread::operator=(const ATaskThread& other)
{
    m_Tasks = other.m_Tasks;
    return *this;
}

ATaskThread::~ATaskThread() {}

void ATaskThread::AddTask(const TaskPtr& task)
{
    if (task)
        m_Tasks.push_back(task);
}

void ATaskThread::Process()
{
    for (const TaskPtr& task : m_Tasks)
    {
        if (!RunTask(*task))
            return;
    }
}

} // namespace ZymCore
