// ATaskItem: one unit of work for the task threads.
#pragma once

namespace ZymCore
{

// Execute runs on a worker thread. An exception that leaves Execute ends that worker (the
// failure is reported on the process's standard error); it never ends the process.
class ATaskItem
{
public:
    ATaskItem() {}
    ATaskItem(const ATaskItem&) {}
    ATaskItem& operator=(const ATaskItem&) { return *this; }
    virtual ~ATaskItem();

    virtual void Execute() = 0;
};

} // namespace ZymCore
