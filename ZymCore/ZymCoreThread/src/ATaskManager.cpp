// ATaskManager: the shared queue and its worker threads.
#include <ZymCoreThread/ATaskManager.h>

#include "TaskRun.h"

namespace ZymCore
{

// Producers append tasks under the mutex, and each worker loops in Process, taking one task
// through GetTask and running it with the lock released. m_bRunning is looked at only between
// tasks, while m_bClosing also ends a wait on the empty queue. The destructor sets both, wakes all
// waiters and joins before the queue goes.
ATaskManager::ATaskManager() : m_bRunning(false), m_bClosing(false) {}

ATaskManager::~ATaskManager()
{
    {
        // Under the lock, the change cannot fall between a worker's check of m_bClosing and its
        // wait, where the wake-up would be lost.
        boost::lock_guard<boost::mutex> lock(m_Mutex);
        m_bClosing = true;
        m_bRunning = false;
    }
    m_Condition.notify_all();
    if (m_pThreads)
        m_pThreads->join_all();
    m_pThreads.reset();
    m_Tasks.clear();
}

void ATaskManager::AddTask(const TaskPtr& task)
{
    if (!task)
        return;
    {
        boost::lock_guard<boost::mutex> lock(m_Mutex);
        m_Tasks.push_back(task);
    }
    m_Condition.notify_one();
}

ATaskManager::TaskPtr ATaskManager::GetTask()
{
    boost::unique_lock<boost::mutex> lock(m_Mutex);
    while (m_Tasks.empty() && !m_bClosing)
        m_Condition.wait(lock);
    // Tested before the queue is read, so closing wins even when tasks remain.
    if (m_bClosing)
        return TaskPtr();
    TaskPtr task = m_Tasks.front();
    m_Tasks.pop_front();
    return task;
}

void ATaskManager::Process()
{
    while (m_bRunning)
    {
        const TaskPtr task = GetTask();
        // An empty task means the manager is closing; false means the task threw.
        if (!task || !RunTask(*task))
            return;
    }
}

void ATaskManager::BeginThreads(int count)
{
    m_bRunning = true;
    if (!m_pThreads)
        m_pThreads.reset(new boost::thread_group);
    for (int i = 0; i < count; ++i)
        m_pThreads->create_thread(
            [this]
            {
                const WorkerSignalStack stack;
                Process();
            });
}

void ATaskManager::EndThreads()
{
    m_bRunning = false;
}

} // namespace ZymCore
