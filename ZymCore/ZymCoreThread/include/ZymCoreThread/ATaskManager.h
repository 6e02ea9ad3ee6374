// ATaskManager: a first-in, first-out queue of tasks served by a pool of worker threads.
#pragma once

#include <ZymCoreThread/ATaskItem.h>

#include <boost/thread/condition_variable.hpp>
#include <boost/thread/mutex.hpp>
#include <boost/thread/thread.hpp>

#include <atomic>
#include <list>
#include <memory>

namespace ZymCore
{

// Workers take tasks in queue order and run them outside the lock, in parallel. EndThreads only
// asks the workers to stop: each ends after its current task, or, when it waits on an empty
// queue, after the next task queued. Destroying the manager stops every worker: running tasks
// finish, waiting workers wake without a task, all are joined, and tasks still queued are
// dropped without running. A manager must not be destroyed from one of its own tasks.
// Every worker thread (here and in ATaskThreadGroup) has an alternate signal stack of its own.
class ATaskManager
{
public:
    typedef std::shared_ptr<ATaskItem> TaskPtr;

    ATaskManager();
    ~ATaskManager();
    ATaskManager(const ATaskManager&) = delete;
    ATaskManager& operator=(const ATaskManager&) = delete;

    // Queues the task and wakes one waiting worker; an empty pointer is ignored.
    void AddTask(const TaskPtr& task);
    // Waits until a task is queued and takes it; an empty pointer once the manager is closing.
    TaskPtr GetTask();
    // The worker loop.
    void Process();

    // Starts count more workers. Workers of an earlier call keep running and stay owned by the
    // manager, which joins them all when it is destroyed.
    void BeginThreads(int count);
    void EndThreads();

private:
    std::list<TaskPtr> m_Tasks;
    boost::mutex m_Mutex;
    boost::condition_variable m_Condition;
    std::unique_ptr<boost::thread_group> m_pThreads;
    std::atomic<bool> m_bRunning;
    bool m_bClosing; // guarded by m_Mutex
};

} // namespace ZymCore
