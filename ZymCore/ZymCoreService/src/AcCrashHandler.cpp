// AcCrashHandler: the fatal-signal and terminate handler, its text report and the reporter start.
#include <ZymCoreService/AcCrashHandler.h>

#include "FdWrite.h"

#include <ZymCoreService/ALog.h>
#include <ZymCoreStr/AFileUtil.h>
#include <ZymCoreStr/AStringUtil.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <execinfo.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/syscall.h>
#include <time.h>
#include <typeinfo>
#include <unistd.h>

namespace ZymCore
{
namespace
{

const int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Everything the handler needs, made before any fault.
char g_TempFolder[PATH_MAX];
char g_ProgramFolder[PATH_MAX];
char g_ReporterPath[PATH_MAX];
char g_LogPath[PATH_MAX];
char g_DumpPath[PATH_MAX];
char g_CommandLine[3 * PATH_MAX];
char* g_Argv[4];
int g_LogFd = -1;
long g_UtcOffset = 0;
alignas(16) char g_AlternateStack[64 * 1024];

// 0 before any fault, 1 while the first fault is handled, 2 once it has been.
std::atomic<int> g_State(0);
std::atomic<long> g_HandlingThread(0);
std::atomic<bool> g_ReporterStarted(false);

// Copies a string into a fixed buffer; an empty result when it does not fit.
void Keep(char* buffer, size_t size, const std::string& text)
{
    buffer[0] = '\0';
    if (text.size() < size)
        std::memcpy(buffer, text.c_str(), text.size() + 1);
}

// Async-signal-safe text building and writing.
struct Text
{
    char* out;
    size_t size;
    size_t length;

    Text(char* buffer, size_t capacity) : out(buffer), size(capacity), length(0) { out[0] = '\0'; }
    Text& Add(const char* text)
    {
        while (*text && length + 1 < size)
            out[length++] = *text++;
        out[length] = '\0';
        return *this;
    }
    Text& Add(unsigned long value)
    {
        char digits[24];
        int n = 0;
        do
        {
            digits[n++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value);
        char text[24];
        for (int i = 0; i < n; ++i)
            text[i] = digits[n - 1 - i];
        text[n] = '\0';
        return Add(text);
    }
    Text& AddSigned(long value)
    {
        if (value < 0)
            return Add("-").Add(0ul - static_cast<unsigned long>(value));
        return Add(static_cast<unsigned long>(value));
    }
    // Two digits at least, as in times of day.
    Text& Add2(unsigned long value) { return value < 10 ? Add("0").Add(value) : Add(value); }
    Text& AddHex(unsigned long value)
    {
        char text[19] = "0x";
        for (int i = 0; i < 16; ++i)
            text[2 + i] = "0123456789abcdef"[(value >> (60 - 4 * i)) & 0xF];
        text[18] = '\0';
        return Add(text);
    }
};

void WriteText(int fd, const char* text)
{
    WriteAllToFd(fd, text, std::strlen(text));
}

void LogLine(const char* line)
{
    if (g_LogFd < 0)
        return;
    WriteText(g_LogFd, line);
    WriteText(g_LogFd, "\n");
}

const char* SignalName(int signal)
{
    switch (signal)
    {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGFPE:
        return "SIGFPE";
    case SIGILL:
        return "SIGILL";
    case SIGABRT:
        return "SIGABRT";
    default:
        return "signal";
    }
}

void FormatDumpName(Text& text, int month, int day, int hour, int minute, int second)
{
    text.Add("Zymora_")
        .Add(static_cast<unsigned long>(month))
        .Add(static_cast<unsigned long>(day))
        .Add("-")
        .Add(static_cast<unsigned long>(hour))
        .Add("-")
        .Add(static_cast<unsigned long>(minute))
        .Add("-")
        .Add(static_cast<unsigned long>(second))
        .Add(".dmp");
}

struct LocalTime
{
    long year;
    int month, day, hour, minute, second;
};

// The local time from the clock and the offset taken at Setup (localtime_r may lock).
LocalTime Now()
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const long long local = static_cast<long long>(now.tv_sec) + g_UtcOffset;
    long long days = local / 86400;
    long long rest = local % 86400;
    if (rest < 0)
    {
        rest += 86400;
        --days;
    }
    // Civil date from days since 1970-01-01 (proleptic Gregorian calendar).
    days += 719468;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const long long dayOfEra = days - era * 146097;
    const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long long mp = (5 * dayOfYear + 2) / 153;
    LocalTime time;
    time.day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    time.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    time.year = static_cast<long>(yearOfEra + era * 400 + (time.month <= 2 ? 1 : 0));
    time.hour = static_cast<int>(rest / 3600);
    time.minute = static_cast<int>(rest / 60 % 60);
    time.second = static_cast<int>(rest % 60);
    return time;
}

void CopyFile(int to, const char* path)
{
    const int from = ::open(path, O_RDONLY | O_CLOEXEC);
    if (from < 0)
        return;
    char buffer[4096];
    for (;;)
    {
        const ssize_t n = ::read(from, buffer, sizeof(buffer));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        WriteAllToFd(to, buffer, static_cast<size_t>(n));
    }
    ::close(from);
}

void WriteReport(int fd, int signal, const siginfo_t* info, const LocalTime& time, void (*writeReason)(int))
{
    char line[1024];
    WriteText(fd, "Zymora crash report\n");
    Text reason(line, sizeof(line));
    if (signal)
        reason.Add("Signal: ")
            .Add(static_cast<unsigned long>(signal))
            .Add(" (")
            .Add(SignalName(signal))
            .Add("), code ")
            .AddSigned(info ? info->si_code : 0)
            .Add("\nAddress: ")
            .AddHex(info ? reinterpret_cast<uintptr_t>(info->si_addr) : 0);
    if (signal)
        WriteText(fd, reason.Add("\n").out);
    else
    {
        WriteText(fd, "Reason: ");
        if (writeReason)
            writeReason(fd);
        WriteText(fd, "\n");
    }

    Text process(line, sizeof(line));
    process.Add("Process: ")
        .Add(static_cast<unsigned long>(::getpid()))
        .Add(", thread ")
        .Add(static_cast<unsigned long>(::syscall(SYS_gettid)))
        .Add("\nTime: ")
        .Add(static_cast<unsigned long>(time.year))
        .Add("-")
        .Add2(static_cast<unsigned long>(time.month))
        .Add("-")
        .Add2(static_cast<unsigned long>(time.day))
        .Add(" ")
        .Add2(static_cast<unsigned long>(time.hour))
        .Add(":")
        .Add2(static_cast<unsigned long>(time.minute))
        .Add(":")
        .Add2(static_cast<unsigned long>(time.second))
        .Add(" (local)\nLog: ")
        .Add(g_LogPath)
        .Add("\n\nBacktrace:\n");
    WriteText(fd, process.out);
    void* frames[128];
    const int count = ::backtrace(frames, 128);
    ::backtrace_symbols_fd(frames, count, fd);
    WriteText(fd, "\nMemory map:\n");
    CopyFile(fd, "/proc/self/maps");
}

// Starts the crash-report program once per process, with no shell and no search of PATH.
void StartReporter()
{
    if (g_ReporterStarted.exchange(true))
        return;
    Text command(g_CommandLine, sizeof(g_CommandLine));
    command.Add("Zymora \"").Add(g_DumpPath).Add("\" \"").Add(g_LogPath).Add("\"");
    LogLine(g_CommandLine);
    if (!g_ReporterPath[0])
        return;
    const pid_t child = ::_Fork();
    if (child != 0)
        return; // the parent does not wait: it is about to end
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    if (::close_range(3, ~0u, 0) != 0)
        for (int fd = 3; fd < 1024; ++fd)
            ::close(fd);
    if (g_ProgramFolder[0])
        (void)::chdir(g_ProgramFolder);
    ::execv(g_ReporterPath, g_Argv);
    ::_exit(127);
}

// writeReason describes a fault that is not a signal; it runs while the report is written.
void HandleCrash(int signal, const siginfo_t* info, void (*writeReason)(int))
{
    const long thread = ::syscall(SYS_gettid);
    int state = 0;
    if (!g_State.compare_exchange_strong(state, 1))
    {
        if (state == 2)
            return;
        if (g_HandlingThread.load() != thread)
        {
            // Another thread is writing the report: give it time to finish and start the program.
            for (int wait = 0; wait < 500 && g_State.load() == 1; ++wait)
            {
                const timespec pause{0, 10 * 1000 * 1000};
                ::nanosleep(&pause, nullptr);
            }
        }
        // A fault inside the handling, or handling that did not finish in time: the program
        // still starts, once.
        StartReporter();
        return;
    }
    g_HandlingThread = thread;

    const LocalTime time = Now();
    Text path(g_DumpPath, sizeof(g_DumpPath));
    path.Add(g_TempFolder);
    FormatDumpName(path, time.month, time.day, time.hour, time.minute, time.second);
    const int fd = ::open(g_DumpPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        LogLine("Failed to create miniDump file!");
    else
    {
        WriteReport(fd, signal, info, time, writeReason);
        ::close(fd);
    }
    StartReporter();
    g_State = 2;
}

// Ends the process by the signal's own default action, as if nothing had been installed.
[[noreturn]] void EndBy(int signal)
{
    struct sigaction defaults;
    std::memset(&defaults, 0, sizeof(defaults));
    defaults.sa_handler = SIG_DFL;
    sigemptyset(&defaults.sa_mask);
    ::sigaction(signal, &defaults, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(signal);
    ::_exit(128 + signal);
}

void OnSignal(int signal, siginfo_t* info, void*)
{
    HandleCrash(signal, info, nullptr);
    EndBy(signal);
}

// Not a signal context: the exception may be looked at (its what() can fault too, which the
// signal handler then sees as a fault while handling).
void WriteUncaughtException(int fd)
{
    std::string reason = "std::terminate without an active exception";
    if (std::exception_ptr current = std::current_exception())
    {
        try
        {
            std::rethrow_exception(current);
        }
        catch (const std::exception& e)
        {
            reason = std::string("uncaught exception ") + typeid(e).name() + ": " + e.what();
        }
        catch (...)
        {
            reason = "uncaught exception of an unknown type";
        }
    }
    WriteAllToFd(fd, reason.data(), reason.size());
}

void OnTerminate()
{
    HandleCrash(0, nullptr, WriteUncaughtException);
    EndBy(SIGABRT);
}

} // namespace

void AcCrashHandler::Setup()
{
    // Make the log now: the handler can only append to a file that exists.
    const std::string log = AStringUtil::W2Utf8(ALog::Instance().GetFileName());
    Keep(g_LogPath, sizeof(g_LogPath), log);
    const int logFd = ::open(g_LogPath, O_WRONLY | O_APPEND | O_CLOEXEC);
    const int oldFd = g_LogFd;
    g_LogFd = logFd;
    if (oldFd >= 0)
        ::close(oldFd);

    Keep(g_TempFolder, sizeof(g_TempFolder), AStringUtil::W2Utf8(AFileUtil::tempDirectory()));
    const std::string program = AStringUtil::W2Utf8(AFileUtil::moduleDirectory());
    Keep(g_ProgramFolder, sizeof(g_ProgramFolder), program);
    Keep(g_ReporterPath, sizeof(g_ReporterPath),
         program.empty() ? std::string() : program + "/" + ReporterName());
    g_Argv[0] = const_cast<char*>("Zymora");
    g_Argv[1] = g_DumpPath;
    g_Argv[2] = g_LogPath;
    g_Argv[3] = nullptr;

    ::tzset();
    const time_t now = ::time(nullptr);
    std::tm local{};
    if (::localtime_r(&now, &local))
        g_UtcOffset = local.tm_gmtoff;

    // The first backtrace loads the unwinder, which allocates: not inside the handler.
    void* frames[4];
    ::backtrace(frames, 4);

    // A stack of its own, so a stack overflow can still be reported.
    stack_t stack{};
    stack.ss_sp = g_AlternateStack;
    stack.ss_size = sizeof(g_AlternateStack);
    ::sigaltstack(&stack, nullptr);

    struct sigaction action;
    std::memset(&action, 0, sizeof(action));
    action.sa_sigaction = OnSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    for (int signal : kSignals)
        ::sigaction(signal, &action, nullptr);
    std::set_terminate(OnTerminate);
}

std::wstring AcCrashHandler::DumpFileName(const std::tm& localTime)
{
    char name[64];
    Text text(name, sizeof(name));
    FormatDumpName(text, localTime.tm_mon + 1, localTime.tm_mday, localTime.tm_hour, localTime.tm_min,
                   localTime.tm_sec);
    return AStringUtil::Utf82W(name);
}

} // namespace ZymCore
