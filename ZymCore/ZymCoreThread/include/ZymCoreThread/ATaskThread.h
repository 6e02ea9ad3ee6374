// ATaskThread: the task list of one thread of a task-thread group.
#pragma once

#include <ZymCoreThread/ATaskItem.h>

#include <list>
#include <memory>

namespace ZymCore
{

// The list is filled before the group runs and read only by its own thread while it runs.
class ATaskThread
{
public:
    typedef std::shared_ptr<ATaskItem> TaskPtr;

    ATaskThread();
    ATaskThread(const ATaskThread& other);
    ATaskThread& operator=(const ATaskThread& other);
    ~ATaskThread();

    // Appends the task; an empty pointer is ignored.
    void AddTask(const TaskPtr& task);
    // Runs every task in list order; the list is kept. A task that throws ends the run: the
    // tasks after it do not run.
    void Process();

private:
    std::list<TaskPtr> m_Tasks;
};

} // namespace ZymCore
