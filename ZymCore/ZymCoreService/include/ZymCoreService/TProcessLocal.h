// TProcessLocal: a library's own object with the thread it owns, made afresh in a forked process.
#pragma once

#include <atomic>
#include <utility>

namespace ZymCore
{

// What every TProcessLocal shares: which process this is, counted in forks, and the lock objects are
// published under, which a fork never finds held in the child.
class AProcessLocalBase
{
protected:
    // Changes in a forked child before anything else runs there.
    static unsigned Generation() { return s_Generation.load(std::memory_order_acquire); }
    static void Lock();
    static void Unlock();

private:
    friend struct ForkHandlers;
    static std::atomic<unsigned> s_Generation;
};

// One T for each process. A library's object that owns a thread (and the lock and condition the thread
// waits on) is of no use in a process forked from the one that made it: the thread is not there, the
// lock may have been held by a thread that is gone, and a condition may wait for ever for waiters that
// will never wake. The child makes a T of its own the first time it asks, and never touches, destroys
// or frees the parent's, whatever the fork found it doing. Get costs an atomic load once the object is
// there.
template <class T> class TProcessLocal : private AProcessLocalBase
{
public:
    constexpr TProcessLocal() = default;
    // Destroys the object only in the process that made it.
    ~TProcessLocal() { delete Find(); }
    TProcessLocal(const TProcessLocal&) = delete;
    TProcessLocal& operator=(const TProcessLocal&) = delete;

    // This process's object, made from `arguments` when it has none yet; throws what T's constructor
    // throws, and then makes none. The object is made outside the lock, so that a constructor may ask
    // another TProcessLocal (or this one's object may start one): threads that ask at once may each
    // make one, and exactly one is kept, the others destroyed before Get returns.
    template <class... Args> T& Get(Args&&... arguments)
    {
        if (T* object = Find())
            return *object;
        T* made = new T(std::forward<Args>(arguments)...);
        T* kept = nullptr;
        {
            struct Held
            {
                Held() { Lock(); }
                ~Held() { Unlock(); }
            } held;
            const unsigned generation = Generation();
            if (m_Generation.load(std::memory_order_relaxed) == generation)
                kept = m_Object;
            else
            {
                m_Object = made;
                m_Generation.store(generation, std::memory_order_release);
                return *made;
            }
        }
        delete made;
        return *kept;
    }

    // This process's object, or null when it made none.
    T* Find() const
    {
        return m_Generation.load(std::memory_order_acquire) == Generation() ? m_Object : nullptr;
    }

private:
    std::atomic<unsigned> m_Generation{0}; // the process that made m_Object; none is 0
    T* m_Object = nullptr;
};

} // namespace ZymCore
