// ATaskThreadGroup: runs each task list on a thread of its own and waits for all.
#include <ZymCoreThread/ATaskThreadGroup.h>

#include <boost/bind/bind.hpp>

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
    for (const std::shared_ptr<ATaskThread>& list : m_Threads)
        m_Group.create_thread(boost::bind(&ATaskThread::Process, list));
    m_Group.join_all();
}

} // namespace ZymCore
