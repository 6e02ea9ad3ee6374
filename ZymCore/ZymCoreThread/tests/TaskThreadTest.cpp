// Task threads: the shared queue and its workers, failing tasks, shutdown, thread groups, and what
// every worker thread carries.
#include <ZymCoreThread/ATaskManager.h>
#include <ZymCoreThread/ATaskThreadGroup.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <condition_variable>
#include <functional>
#include <malloc.h>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace ZymCore;

namespace
{

// Counts events and lets a test wait (with a generous limit, so a fault fails instead of hanging).
class Counter
{
public:
    void Add()
    {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            ++m_Count;
        }
        m_Changed.notify_all();
    }
    bool WaitFor(int count)
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        return m_Changed.wait_for(lock, std::chrono::seconds(60), [&] { return m_Count >= count; });
    }
    int Count()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Count;
    }

private:
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    int m_Count = 0;
};

class FunctionTask : public ATaskItem
{
public:
    explicit FunctionTask(std::function<void()> work) : m_Work(std::move(work)) {}
    void Execute() override { m_Work(); }

private:
    std::function<void()> m_Work;
};

ATaskManager::TaskPtr Task(std::function<void()> work)
{
    return std::make_shared<FunctionTask>(std::move(work));
}

// Records the order in which tasks ran.
struct Journal
{
    std::mutex mutex;
    std::vector<int> order;
    Counter done;
    std::function<void()> Entry(int id)
    {
        return [this, id]
        {
            {
                std::lock_guard<std::mutex> lock(mutex);
                order.push_back(id);
            }
            done.Add();
        };
    }
};

std::vector<int> Iota(int from, int to)
{
    std::vector<int> values;
    for (int i = from; i < to; ++i)
        values.push_back(i);
    return values;
}

} // namespace

TEST(TaskManager, OneWorkerRunsQueuedAndLaterTasksInOrder)
{
    Journal journal;
    ATaskManager manager;
    for (int i = 0; i < 20; ++i)
        manager.AddTask(Task(journal.Entry(i)));
    manager.BeginThreads(1);
    for (int i = 20; i < 40; ++i)
        manager.AddTask(Task(journal.Entry(i)));
    ASSERT_TRUE(journal.done.WaitFor(40));
    std::lock_guard<std::mutex> lock(journal.mutex);
    EXPECT_EQ(journal.order, Iota(0, 40));
}

TEST(TaskManager, TenThousandTasksOnEightWorkersEachRunExactlyOnce)
{
    const int count = 10000;
    std::vector<std::atomic<int>> runs(count);
    Counter done;
    {
        ATaskManager manager;
        manager.BeginThreads(8);
        for (int i = 0; i < count; ++i)
            manager.AddTask(Task(
                [&runs, &done, i]
                {
                    runs[i].fetch_add(1);
                    done.Add();
                }));
        ASSERT_TRUE(done.WaitFor(count));
    }
    int wrong = 0;
    for (int i = 0; i < count; ++i)
        wrong += runs[i].load() != 1;
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(done.Count(), count);
}

TEST(TaskManager, AThrowingTaskEndsOnlyItsOwnWorker)
{
    testing::internal::CaptureStderr();
    // Declared before the manager, which joins its workers first when the test ends.
    Counter thrown, started, later;
    std::mutex gate;
    ATaskManager manager;
    manager.BeginThreads(2);
    manager.AddTask(Task(
        [&thrown]
        {
            thrown.Add();
            throw std::runtime_error("broken task");
        }));
    ASSERT_TRUE(thrown.WaitFor(1));

    // The surviving worker runs everything else, so while it is held nothing else can run.
    std::unique_lock<std::mutex> held(gate);
    manager.AddTask(Task(
        [&]
        {
            started.Add();
            std::lock_guard<std::mutex> wait(gate);
        }));
    manager.AddTask(Task([&later] { later.Add(); }));
    ASSERT_TRUE(started.WaitFor(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(later.Count(), 0) << "a second worker is still alive";
    held.unlock();
    ASSERT_TRUE(later.WaitFor(1));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("broken task"), std::string::npos);
}

TEST(TaskManager, AfterEndThreadsEachIdleWorkerRunsOneMoreTaskAndEnds)
{
    Counter done, met;
    bool lastRan = false;
    {
        ATaskManager manager;
        manager.BeginThreads(2);
        // Two tasks that wait for each other prove both workers are in their loop; the pause lets
        // them return to the empty queue before the stop.
        for (int i = 0; i < 2; ++i)
            manager.AddTask(Task(
                [&met]
                {
                    met.Add();
                    met.WaitFor(2);
                }));
        ASSERT_TRUE(met.WaitFor(2));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        manager.EndThreads();
        manager.AddTask(Task([&done] { done.Add(); }));
        ASSERT_TRUE(done.WaitFor(1));
        manager.AddTask(Task([&done] { done.Add(); }));
        ASSERT_TRUE(done.WaitFor(2));
        // Both workers have ended; this task stays queued and is dropped with the manager.
        manager.AddTask(Task([&lastRan] { lastRan = true; }));
    }
    EXPECT_FALSE(lastRan);
    EXPECT_EQ(done.Count(), 2);
}

TEST(TaskManager, DestroyingWaitsForRunningTasksAndReleasesQueuedOnes)
{
    std::atomic<bool> finished(false);
    Counter started;
    std::weak_ptr<ATaskItem> queued;
    {
        ATaskManager manager;
        manager.BeginThreads(1);
        manager.AddTask(Task(
            [&]
            {
                started.Add();
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                finished = true;
            }));
        const ATaskManager::TaskPtr next = Task([] { FAIL() << "a queued task ran after shutdown"; });
        queued = next;
        manager.AddTask(next);
        ASSERT_TRUE(started.WaitFor(1));
    }
    EXPECT_TRUE(finished);
    EXPECT_TRUE(queued.expired());
}

TEST(TaskManager, ManagersWithIdleOrStoppedWorkersAreDestroyedCleanly)
{
    for (int round = 0; round < 50; ++round)
    {
        ATaskManager manager;
        manager.BeginThreads(4);
        if (round % 3 == 1)
            manager.EndThreads();
        if (round % 3 == 2)
            manager.BeginThreads(2); // a second call: every worker is still joined
    }
    ATaskManager neverStarted;
    neverStarted.AddTask(Task([] { FAIL(); }));
    neverStarted.AddTask(ATaskManager::TaskPtr()); // ignored
}

TEST(TaskThreadGroup, JoinRunsEachListInOrderAndASecondJoinRunsThemAgain)
{
    Journal journal;
    ATaskThreadGroup group(3);
    for (int list = 0; list < 3; ++list)
        for (int task = 0; task < 2; ++task)
            group.At(list)->AddTask(Task(journal.Entry(list * 10 + task)));
    EXPECT_FALSE(group.At(3));
    EXPECT_FALSE(group.At(-1));

    for (int run = 1; run <= 2; ++run)
    {
        group.Join();
        std::vector<int> order;
        {
            std::lock_guard<std::mutex> lock(journal.mutex);
            order = journal.order;
        }
        ASSERT_EQ(order.size(), 6u * run);
        for (int list = 0; list < 3; ++list)
        {
            std::vector<int> mine;
            for (int id : order)
                if (id / 10 == list)
                    mine.push_back(id % 10);
            EXPECT_EQ(mine,
                      std::vector<int>(run == 1 ? std::vector<int>{0, 1} : std::vector<int>{0, 1, 0, 1}))
                << "list " << list;
        }
    }
}

TEST(TaskThreadGroup, AThrowingTaskStopsOnlyItsOwnList)
{
    testing::internal::CaptureStderr();
    Journal journal;
    ATaskThreadGroup group(2);
    group.At(0)->AddTask(Task([] { throw 7; }));
    group.At(0)->AddTask(Task(journal.Entry(1)));
    group.At(1)->AddTask(Task(journal.Entry(2)));
    group.At(1)->AddTask(Task(journal.Entry(3)));
    group.Join();
    EXPECT_EQ(journal.order, (std::vector<int>{2, 3}));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("unknown exception"), std::string::npos);
}

namespace
{

// The alternate signal stack of the thread that runs it: its size, 0 when it has none.
size_t AlternateStackSize()
{
    stack_t stack{};
    if (::sigaltstack(nullptr, &stack) != 0 || (stack.ss_flags & SS_DISABLE))
        return 0;
    return stack.ss_size;
}

struct WorkerKind
{
    std::string name;
    // Runs the work once on a worker of its kind and returns when it has run.
    std::function<void(std::function<void()>)> run;
};

void PrintTo(const WorkerKind& kind, std::ostream* os)
{
    *os << kind.name;
}

class EveryWorker : public ::testing::TestWithParam<WorkerKind>
{
};

} // namespace

// A crash handler that runs on the alternate stack can report a stack overflow on a worker too.
TEST_P(EveryWorker, HasAnAlternateSignalStackOfItsOwn)
{
    std::vector<size_t> sizes;
    std::mutex mutex;
    for (int round = 0; round < 2; ++round)
        GetParam().run(
            [&]
            {
                std::lock_guard<std::mutex> lock(mutex);
                sizes.push_back(AlternateStackSize());
            });
    ASSERT_EQ(sizes.size(), 2u);
    for (size_t size : sizes)
        EXPECT_GE(size, 64u * 1024u);
}

INSTANTIATE_TEST_SUITE_P(TaskThreads, EveryWorker,
                         ::testing::Values(WorkerKind{"QueueWorker",
                                                      [](std::function<void()> work)
                                                      {
                                                          Counter done;
                                                          ATaskManager manager;
                                                          manager.BeginThreads(1);
                                                          manager.AddTask(Task(
                                                              [&]
                                                              {
                                                                  work();
                                                                  done.Add();
                                                              }));
                                                          ASSERT_TRUE(done.WaitFor(1));
                                                      }},
                                           WorkerKind{"GroupThread",
                                                      [](std::function<void()> work)
                                                      {
                                                          ATaskThreadGroup group(1);
                                                          group.At(0)->AddTask(Task(work));
                                                          group.Join();
                                                      }}),
                         [](const ::testing::TestParamInfo<WorkerKind>& info) { return info.param.name; });

// Each Join starts new threads; the thread objects of the ones that finished do not stay behind.
TEST(TaskThreadGroup, RepeatedJoinsKeepNoFinishedThreads)
{
    ATaskThreadGroup group(3);
    for (int list = 0; list < 3; ++list)
        group.At(list)->AddTask(Task([] {}));
    group.Join(); // the first threads set up what every later one reuses
    const size_t before = mallinfo2().uordblks;
    const int joins = 2000;
    for (int i = 0; i < joins; ++i)
        group.Join();
    const size_t after = mallinfo2().uordblks;
    // Keeping them costs some 64 bytes a thread, 384 KB here; a little slack for the allocator.
    EXPECT_LT(after, before + 64 * 1024) << (after - before) / (3 * joins) << " bytes kept per thread";
}
