// ATaskThreadGroup: runs each task list on a thread of its own and waits for all.
#include <ZymCoreThread/ATaskThreadGroup.h>

#include "TaskRun.h"

namespace ZymCore
{

ATaskThreadGroup::ATaskThreadGroup(int count)
{
    for (int i = 0; i < count; ++i)
        m_Threads.push_back(std::make_shared<ATaskThread>());
}

ATaskThreadGroup::~ATaskThreadGroup()
{
    m_Threads.clear();
}

std::shared_ptr<ATaskThread> ATaskThreadGroup::At(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_Threads.size())
        return std::shared_ptr<ATaskThread>();
    return m_Threads[static_cast<size_t>(index)];
}

void ATaskThreadGroup::Join()
{
    std::vector<boost::thread*> started;
    for (const std::shared_ptr<ATaskThread>& list : m_Threads)
        started.push_back(m_Group.create_thread(
            [list]
            {
                const WorkerSignalStack stack;
                list->Process();
            }));
    m_Group.join_all();
    // The group holds only running threads: a finished one is dropped, so Joins do not pile up.
    for (boost::thread* thread : started)
    {
        m_Group.remove_thread(thread);
        delete thread;
    }
}

} // namespace ZymCore
