// ATaskItem, the guarded run of a task on a worker thread, and a worker's alternate signal stack.
#include <ZymCoreThread/ATaskItem.h>

#include "TaskRun.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <unistd.h>

namespace ZymCore
{

// Runs a task so that an exception from Execute becomes a false result and a line on stderr, and
// manages a thread's alternate signal stack. The stack belongs to the thread that constructs the
// object, so the same thread must destroy it. Setup failures are silent and leave the thread
// without a stack from here.
ATaskItem::~ATaskItem() {}

bool RunTask(ATaskItem& task)
{
    std::string reason;
    try
    {
        task.Execute();
        return true;
    }
    catch (const std::exception& e)
    {
        reason = e.what();
    }
    catch (...)
    {
        reason = "unknown exception";
    }
    // One write, so lines of failing workers do not interleave.
    const std::string line = "Task failed, its worker ends: " + reason + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
    return false;
}

// std::max takes its arguments by reference, so the constant needs this definition outside the
// class.
const size_t WorkerSignalStack::MinimumSize;

WorkerSignalStack::WorkerSignalStack() : m_pStack(nullptr)
{
    stack_t current{};
    // Returning here leaves m_pStack null, which tells the destructor not to touch the thread's
    // setting.
    if (::sigaltstack(nullptr, &current) != 0 || !(current.ss_flags & SS_DISABLE))
        return;
    const long systemSize = ::sysconf(_SC_SIGSTKSZ);
    // sysconf can return -1, which counts as 0, so MinimumSize (65536) wins.
    const size_t size = std::max(MinimumSize, systemSize > 0 ? static_cast<size_t>(systemSize) : size_t(0));
    m_pStack = new (std::nothrow) char[size];
    if (!m_pStack)
        return;
    stack_t stack{};
    stack.ss_sp = m_pStack;
    stack.ss_size = size;
    if (::sigaltstack(&stack, nullptr) != 0)
    {
        delete[] m_pStack;
        m_pStack = nullptr;
    }
}

WorkerSignalStack::~WorkerSignalStack()
{
    if (!m_pStack)
        return;
    stack_t none{};
    // Switched off before the memory is freed, or a later signal handler could run on freed
    // memory.
    none.ss_flags = SS_DISABLE;
    ::sigaltstack(&none, nullptr);
    delete[] m_pStack;
}

} // namespace ZymCore
