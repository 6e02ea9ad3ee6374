// TProcessLocal: the count of forks and the lock objects are published under.
#include <ZymCoreService/TProcessLocal.h>

#include <pthread.h>

namespace ZymCore
{

std::atomic<unsigned> AProcessLocalBase::s_Generation{1};

namespace
{
pthread_mutex_t s_Lock = PTHREAD_MUTEX_INITIALIZER;
} // namespace

// A fork waits until no object is being published, so that the child finds every TProcessLocal whole.
struct ForkHandlers
{
    static void Prepare() { ::pthread_mutex_lock(&s_Lock); }
    static void Parent() { ::pthread_mutex_unlock(&s_Lock); }
    static void Child()
    {
        AProcessLocalBase::s_Generation.fetch_add(1, std::memory_order_release);
        ::pthread_mutex_unlock(&s_Lock);
    }

    ForkHandlers() { ::pthread_atfork(&Prepare, &Parent, &Child); }
};

namespace
{
// Registered while the library loads, before any library that links it can make an object.
const ForkHandlers s_Handlers;
} // namespace

void AProcessLocalBase::Lock()
{
    ::pthread_mutex_lock(&s_Lock);
}

void AProcessLocalBase::Unlock()
{
    ::pthread_mutex_unlock(&s_Lock);
}

} // namespace ZymCore
