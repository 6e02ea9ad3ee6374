// TProcessLocal: an object with a thread of its own, used in forked children while its parent's thread
// is idle or at work; objects asked for by threads at once, or from another's constructor.
#include <ZymCoreService/TProcessLocal.h>
#include <ZymTestSupport/ForkedChild.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

using namespace ZymCore;

namespace
{

// A library's object of the kind the class is for: its thread answers requests, under a lock and a
// condition it waits on, and it is joined with the object.
class Server
{
public:
    Server() : m_Thread(&Server::Serve, this) {}
    ~Server()
    {
        {
            const std::lock_guard<std::mutex> lock(m_Mutex);
            m_Quit = true;
        }
        m_Wake.notify_all();
        m_Thread.join();
    }

    // The thread's answer: `question` plus one.
    int Ask(int question)
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        m_Wake.wait(lock, [this] { return !m_Asked; });
        m_Question = question;
        m_Asked = true;
        m_Wake.notify_all();
        m_Wake.wait(lock, [this] { return m_Answered; });
        m_Answered = false;
        m_Asked = false;
        const int answer = m_Answer;
        m_Wake.notify_all();
        return answer;
    }

private:
    void Serve()
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        for (;;)
        {
            m_Wake.wait(lock, [this] { return m_Quit || (m_Asked && !m_Answered); });
            if (m_Quit)
                return;
            m_Answer = m_Question + 1;
            m_Answered = true;
            m_Wake.notify_all();
        }
    }

    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    bool m_Quit = false;
    bool m_Asked = false;
    bool m_Answered = false;
    int m_Question = 0;
    int m_Answer = 0;
    std::thread m_Thread;
};

} // namespace

// The child asks a server of its own and ends, its server joined at its end; the parent's server,
// idle or asked by another thread at the fork, is never touched in the child and answers on after.
TEST(ProcessLocal, AForkedChildMakesItsOwnObjectAndLeavesTheParentsAlone)
{
    struct Case
    {
        const char* name;
        bool busy;
        int forks;
    };
    const Case cases[] = {{"idle", false, 3}, {"asked by another thread", true, 30}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        static TProcessLocal<Server> servers;
        Server& parents = servers.Get();
        ASSERT_EQ(2, parents.Ask(1));
        std::atomic<bool> done{false};
        std::atomic<int> answered{0};
        std::thread other;
        if (c.busy)
            other = std::thread(
                [&]
                {
                    for (int i = 0; !done; ++i)
                        answered += servers.Get().Ask(i) == i + 1;
                });
        for (int fork = 0; fork < c.forks; ++fork)
        {
            const std::string end = ZymTest::RunForked(
                [&]
                {
                    if (servers.Find())
                        return 1;
                    Server& own = servers.Get();
                    if (&own == &parents || servers.Find() != &own)
                        return 2;
                    // Its end joins its server.
                    std::exit(own.Ask(41) == 42 && servers.Get().Ask(1) == 2 ? 0 : 3);
                },
                30);
            EXPECT_EQ("exit 0", end) << "fork " << fork;
        }
        done = true;
        if (other.joinable())
            other.join();
        EXPECT_TRUE(!c.busy || answered > 0);
        EXPECT_EQ(&parents, servers.Find());
        EXPECT_EQ(8, parents.Ask(7));
    }
}

namespace
{

// An object whose constructor asks another TProcessLocal, as a library's object that starts a program
// kept by another library does; each counts how many were made and destroyed.
std::atomic<int> s_InnerMade{0}, s_InnerDestroyed{0}, s_OuterMade{0}, s_OuterDestroyed{0};

struct Inner
{
    Inner() { ++s_InnerMade; }
    ~Inner() { ++s_InnerDestroyed; }
    int value = 7;
};

TProcessLocal<Inner>& Inners()
{
    static TProcessLocal<Inner> inners;
    return inners;
}

struct Outer
{
    // Slow to make, so that threads that ask at once each make one.
    explicit Outer(int pause) : inner(Inners().Get())
    {
        ++s_OuterMade;
        std::this_thread::sleep_for(std::chrono::milliseconds(pause));
    }
    ~Outer() { ++s_OuterDestroyed; }
    Inner& inner;
};

} // namespace

// An object whose constructor asks another TProcessLocal is made, in a forked child so that a hang
// ends with the child; threads that ask at once all get the one object kept, and every other one
// made meanwhile is destroyed.
TEST(ProcessLocal, AConstructorAsksAnotherAndThreadsAskAtOnce)
{
    struct Case
    {
        const char* name;
        int threads;
    };
    const Case cases[] = {{"one thread", 1}, {"eight threads at once", 8}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string end = ZymTest::RunForked(
            [&c]
            {
                TProcessLocal<Outer> outers;
                std::vector<Outer*> got(std::size_t(c.threads), nullptr);
                std::vector<std::thread> threads;
                for (int t = 0; t < c.threads; ++t)
                    threads.emplace_back([&, t] { got[std::size_t(t)] = &outers.Get(50); });
                for (std::thread& thread : threads)
                    thread.join();
                for (Outer* outer : got)
                    if (outer != outers.Find() || &outer->inner != Inners().Find() || outer->inner.value != 7)
                        return 1;
                if (s_OuterMade - s_OuterDestroyed != 1 || s_InnerMade - s_InnerDestroyed != 1)
                    return 2;
                return 0;
            },
            10);
        EXPECT_EQ("exit 0", end);
    }
}
