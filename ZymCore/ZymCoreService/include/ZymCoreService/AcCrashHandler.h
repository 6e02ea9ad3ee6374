// AcCrashHandler: on a fatal fault, writes a crash report and starts the crash-report program.
#pragma once

#include <ctime>
#include <string>

namespace ZymCore
{

// The handler runs once per process. It writes a text report (the signal or the uncaught
// exception, the faulting address, a backtrace and the memory map) to the temporary folder as
// Zymora_<month><day>-<hour>-<minute>-<second>.dmp (local time), appends
// `Zymora "<report>" "<log>"` to this run's log, and starts the crash-report program of the program
// folder with the arguments {"Zymora", report path, log path}; then the process ends by its
// signal. The handler uses async-signal-safe calls only: everything it needs is prepared by Setup.
// A fault while the handler runs does not run it again; the crash-report program is still
// started once. When the report cannot be created the log gets "Failed to create miniDump file!"
// and the program is started all the same.
class AcCrashHandler
{
public:
    AcCrashHandler& operator=(const AcCrashHandler&) { return *this; }

    // Installs the handler for SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT and as the terminate
    // handler, replacing those installed before, and makes this run's log if it is not made yet.
    // The handler runs on the faulting thread's alternate signal stack, so that a stack overflow is
    // reported too. Setup gives the calling thread one; the worker threads of the task library have
    // their own. Any other thread needs one of its own as well (sigaltstack, 64 KiB at least, kept
    // until the thread ends), or its stack overflow ends the process without a report.
    static void Setup();

    // The report's file name for a local time, numbers without leading zeros:
    // 9 November 10:00:00 gives Zymora_119-10-0-0.dmp.
    static std::wstring DumpFileName(const std::tm& localTime);

    // The file name of the crash-report program in the program folder.
    static const char* ReporterName() { return "ZymCrashReport"; }
};

} // namespace ZymCore
