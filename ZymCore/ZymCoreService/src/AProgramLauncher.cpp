// AProgramLauncher: the launcher thread, the start of a program of the folder and the checks on its number
// and descriptors.
#include <ZymCoreService/AProgramLauncher.h>

#include <ZymCoreService/TProcessLocal.h>
#include <ZymCoreStr/AFileUtil.h>
#include <ZymCoreStr/AStringUtil.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <future>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

extern char** environ;

namespace ZymCore
{

namespace
{

// The thread every program is started from: it lasts as long as the process, so that no program is
// sent its tie's signal while its starter lives.
class Launcher
{
public:
    // Throws std::system_error when the thread cannot be started.
    Launcher() { m_Thread = std::thread(&Launcher::Serve, this); }
    // Destroyed only when threads that asked at once each made one and this one was not kept: it was
    // given no work.
    ~Launcher()
    {
        {
            // Changed under the lock, so that Serve cannot miss it between testing its condition
            // and going to sleep.
            const std::lock_guard<std::mutex> lock(m_Mutex);
            m_Quit = true;
        }
        m_Wake.notify_one();
        // Serve uses the other members, so the thread must end before they are destroyed;
        // destroying a joinable std::thread would also end the process.
        m_Thread.join();
    }
    Launcher(const Launcher&) = delete;
    Launcher& operator=(const Launcher&) = delete;

    // This process's launcher, or none when no thread can be had.
    static Launcher* Get()
    {
        // Never destroyed: a thread may still wait for work while the process ends.
        static TProcessLocal<Launcher>* const launchers = new TProcessLocal<Launcher>();
        try
        {
            // A forked child gets a launcher of its own here, as the parent's thread does not
            // exist in it. A failed start keeps nothing, so the next call tries again.
            return &launchers->Get();
        }
        catch (const std::system_error&)
        {
            return nullptr;
        }
    }

    bool OnThread() const { return std::this_thread::get_id() == m_Thread.get_id(); }

    void Queue(std::function<void()> task)
    {
        {
            const std::lock_guard<std::mutex> lock(m_Mutex);
            m_Tasks.push_back(std::move(task));
        }
        m_Wake.notify_one();
    }

private:
    // Runs the tasks one at a time in the order queued; a long task therefore delays every program
    // start queued behind it.
    void Serve()
    {
        for (;;)
        {
            std::function<void()> task;
            {
                std::unique_lock<std::mutex> lock(m_Mutex);
                m_Wake.wait(lock, [this] { return m_Quit || !m_Tasks.empty(); });
                // Woken with nothing queued means m_Quit is set; tasks still queued at that moment
                // are run first.
                if (m_Tasks.empty())
                    return;
                task = std::move(m_Tasks.front());
                m_Tasks.pop_front();
            }
            // Runs without the lock, so that a task may itself call Queue.
            task();
        }
    }

    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    std::deque<std::function<void()>> m_Tasks;
    bool m_Quit = false;
    // Assigned in the constructor's body, when the mutex, condition and queue that Serve uses
    // already exist.
    std::thread m_Thread;
};

// This process's environment for the program (see Spawn); `owned` holds the text of the entries made
// here.
std::vector<char*> Environment(const std::vector<std::string>& settings, const std::string& tunables,
                               std::vector<std::string>& owned)
{
    static const char kName[] = "GLIBC_TUNABLES=";
    static const char kHugePages[] = "glibc.malloc.hugetlb";
    // Tells whether a setting takes the place of an inherited entry. The comparison includes the
    // equals sign: the setting "AB=1" replaces "AB=0" but leaves "ABC=2".
    const auto replaced = [&settings](const char* entry)
    {
        for (const std::string& setting : settings)
        {
            const size_t name = setting.find('=');
            if (name != std::string::npos && std::strncmp(entry, setting.c_str(), name + 1) == 0)
                return true;
        }
        return false;
    };
    std::vector<char*> environment;
    const char* given = nullptr;
    for (char** entry = environ; *entry; ++entry)
        if (std::strncmp(*entry, kName, sizeof kName - 1) == 0)
            given = *entry + sizeof kName - 1;
        else if (!replaced(*entry))
            environment.push_back(*entry);
    owned = settings;
    // Merges the tunables into the inherited value. With tunables "t", an inherited "a=1" gives
    // "a=1:t", and an absent or empty one gives "t"; a value that already names kHugePages is
    // passed on unchanged.
    std::string entry = kName;
    if (given && *given)
        entry += std::string(given) + (std::strstr(given, kHugePages) ? "" : ":");
    if (!given || !std::strstr(given, kHugePages))
        entry += tunables;
    owned.push_back(entry);
    // Pointers are taken only now that `owned` is complete, since a further push_back could move
    // the strings. The caller must keep `owned` unchanged while it uses the result.
    for (std::string& setting : owned)
        environment.push_back(&setting[0]);
    environment.push_back(nullptr);
    return environment;
}

// Runs `spawn` on the launcher thread and gives its result; EAGAIN when there is no such thread.
int RunOnLauncher(const std::function<int()>& spawn)
{
    Launcher* launcher = Launcher::Get();
    if (!launcher)
        return EAGAIN;
    // Waiting for a queued task here would block the only thread that could run it.
    if (launcher->OnThread())
        return spawn();
    // std::function needs a copyable callable and a packaged_task is move-only, hence the shared
    // pointer.
    const auto task = std::make_shared<std::packaged_task<int()>>(spawn);
    std::future<int> result = task->get_future();
    launcher->Queue([task] { (*task)(); });
    // Blocks until the launcher has run the task, so `spawn` may refer to the caller's locals; an
    // exception from it is rethrown here.
    return result.get();
}

} // namespace

int AProgramLauncher::Spawn(const std::string& path, const std::vector<Placement>& placements,
                            const std::vector<std::string>& settings, const char* starterSetting,
                            const std::string& tunables, pid_t& pid)
{
    // A descriptor at or below a number the program is given would be overwritten by the placement
    // of that number before its own: it is placed from a copy above them all.
    int highest = STDERR_FILENO;
    // With placements 5 to 3 and 3 to 4, highest is 4: descriptor 3 is copied to 5 or above, the
    // next free number, while 5 is used as it is.
    for (const Placement& placement : placements)
        highest = std::max(highest, placement.target);
    std::vector<int> lifted;
    // Closes the copies on every way out, early error returns included; it holds a reference, so
    // copies added later are covered.
    struct Lifted
    {
        std::vector<int>& fds;
        ~Lifted()
        {
            for (const int fd : fds)
                ::close(fd);
        }
    } closing{lifted};
    std::vector<Placement> placed = placements;
    for (Placement& placement : placed)
        if (placement.fd >= 0 && placement.fd <= highest)
        {
            // Close-on-exec keeps the copy out of programs that other threads start meanwhile.
            const int copy = ::fcntl(placement.fd, F_DUPFD_CLOEXEC, highest + 1);
            if (copy < 0)
                return errno;
            lifted.push_back(copy);
            placement.fd = copy;
        }

    posix_spawn_file_actions_t actions;
    if (::posix_spawn_file_actions_init(&actions) != 0)
        return ENOMEM;
    posix_spawnattr_t attributes;
    if (::posix_spawnattr_init(&attributes) != 0)
    {
        ::posix_spawn_file_actions_destroy(&actions);
        return ENOMEM;
    }
    // A signal mask and ignored signals survive exec; the program starts with nothing blocked and
    // default handling instead.
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    ::posix_spawnattr_setsigmask(&attributes, &none);
    ::posix_spawnattr_setsigdefault(&attributes, &all);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    // A negative descriptor stands for /dev/null, opened for writing. Closing from highest + 1
    // must come last, because every source lies in that range; descriptors 0 to 2 stay inherited
    // unless a placement replaces them.
    for (const Placement& placement : placed)
        if (placement.fd >= 0)
            ::posix_spawn_file_actions_adddup2(&actions, placement.fd, placement.target);
        else
            ::posix_spawn_file_actions_addopen(&actions, placement.target, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_addclosefrom_np(&actions, highest + 1);

    std::string argument0 = path;
    char* argv[] = {&argument0[0], nullptr};
    std::vector<std::string> given = settings, owned;
    // Added to the settings, so that Environment also drops an inherited entry of the same name.
    given.push_back(std::string(starterSetting) + "=" + std::to_string(::getpid()));
    std::vector<char*> environment = Environment(given, tunables, owned);
    // posix_spawn returns the error number itself; `pid` is meaningful only when the result is 0.
    const int error = RunOnLauncher(
        [&] { return ::posix_spawn(&pid, path.c_str(), &actions, &attributes, argv, environment.data()); });
    ::posix_spawnattr_destroy(&attributes);
    ::posix_spawn_file_actions_destroy(&actions);
    return error;
}

// Returns without waiting, so whatever the task refers to must outlive this call. The task must
// not throw, as nothing on the launcher thread catches it. False means that it will not run.
bool AProgramLauncher::Post(std::function<void()> task)
{
    Launcher* launcher = Launcher::Get();
    if (!launcher)
        return false;
    launcher->Queue(std::move(task));
    return true;
}

std::string AProgramLauncher::ProgramPath(const std::string& name)
{
    return AStringUtil::W2Utf8(AFileUtil::moduleDirectory()) + "/" + name;
}

std::wstring AProgramLauncher::StartFailure(const std::wstring& title, const std::string& path, int error)
{
    const std::wstring name = AStringUtil::Utf82W(path);
    return error == ENOENT ? L"The " + title + L" " + name + L" is missing"
                           : L"Cannot start the " + title + L" " + name;
}

bool AProgramLauncher::IsChild(pid_t pid)
{
    siginfo_t state;
    state.si_pid = 0;
    // WNOWAIT leaves an ended child to be reaped later, and WNOHANG makes a running one count at
    // once. A process that is no child, or is already reaped, fails with ECHILD and gives false.
    while (::waitid(P_PID, static_cast<id_t>(pid), &state, WEXITED | WNOHANG | WNOWAIT) != 0)
        if (errno != EINTR)
            return false;
    return true;
}

bool AProgramLauncher::KillChild(pid_t pid)
{
    // To kill, 0 and negative numbers mean process groups. A child not yet reaped keeps its
    // number, so the signal cannot reach a stranger, provided that no other thread reaps it in
    // between.
    if (pid <= 0 || !IsChild(pid))
        return false;
    ::kill(pid, SIGKILL);
    return true;
}

void AProgramLauncher::Reap(pid_t pid)
{
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR)
    {
    }
}

void AProgramLauncher::ReapAside(pid_t pid)
{
    // Without a thread to wait on, the caller itself blocks until the child ends.
    try
    {
        std::thread(Reap, pid).detach();
        return;
    }
    catch (const std::system_error&)
    {
    }
    Reap(pid);
}

// Device and inode together identify the open file, so that StillHeld can later tell whether the
// number has been closed and reused for another.
AProgramLauncher::Opened AProgramLauncher::Identify(int fd)
{
    Opened opened;
    struct stat st;
    if (fd >= 0 && ::fstat(fd, &st) == 0)
    {
        opened.device = st.st_dev;
        opened.inode = st.st_ino;
    }
    return opened;
}

bool AProgramLauncher::StillHeld(int& fd, const Opened& opened)
{
    // No descriptor counts as held, which is why CloseHeld tests the number again.
    if (fd < 0)
        return true;
    struct stat st;
    if (::fstat(fd, &st) == 0 && st.st_dev == opened.device && st.st_ino == opened.inode)
        return true;
    // The number now belongs to something else or to nothing; forgetting it keeps the caller from
    // using or closing it.
    fd = -1;
    return false;
}

void AProgramLauncher::CloseHeld(int& fd, const Opened& opened)
{
    if (StillHeld(fd, opened) && fd >= 0)
        ::close(fd);
    fd = -1;
}

AProgramLauncher::Reading AProgramLauncher::ReadSome(int fd, void* into, std::size_t want, std::size_t& count)
{
    const ssize_t n = ::read(fd, into, want);
    // End of file reads as 0, but so does a request for 0 bytes: `want` must be positive.
    if (n == 0)
        return Reading::Gone;
    if (n < 0)
        return errno == EAGAIN || errno == EINTR ? Reading::Again : Reading::Gone;
    // Adds to the caller's total, so successive reads accumulate; `count` must be initialised
    // beforehand.
    count += static_cast<std::size_t>(n);
    return Reading::Some;
}

} // namespace ZymCore
