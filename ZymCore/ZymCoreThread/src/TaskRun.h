// RunTask: runs one task on a worker and keeps its exception from leaving the thread.
#pragma once

#include <ZymCoreThread/ATaskItem.h>

namespace ZymCore
{

// True when Execute returned; false when it threw, after writing one line about it to the
// process's standard error (an exception that left a thread would end the whole process).
bool RunTask(ATaskItem& task);

} // namespace ZymCore
