// ATaskThreadGroup: a fixed number of threads, each running its own task list once per Join.
#pragma once

#include <ZymCoreThread/ATaskThread.h>

#include <boost/thread/thread.hpp>

#include <memory>
#include <vector>

namespace ZymCore
{

class ATaskThreadGroup
{
public:
    explicit ATaskThreadGroup(int count);
    ~ATaskThreadGroup();
    ATaskThreadGroup(const ATaskThreadGroup&) = delete;
    ATaskThreadGroup& operator=(const ATaskThreadGroup&) = delete;

    // The task list of one thread; an empty pointer for an index outside 0..count-1.
    std::shared_ptr<ATaskThread> At(int index);
    // Runs every list on a thread of its own and returns when all have finished; the finished
    // threads are then dropped from the group.
    void Join();

private:
    boost::thread_group m_Group;
    std::vector<std::shared_ptr<ATaskThread>> m_Threads;
};

} // namespace ZymCore
