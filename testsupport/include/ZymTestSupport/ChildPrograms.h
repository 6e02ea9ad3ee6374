// ChildPrograms: the programs a process started that the system still lists under a name, read
// from /proc. Header only, so that the benchmarks, which do not link the test-support library, use
// the same reading.
#pragma once

#include <dirent.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace ZymTest
{

// A program a process started, as the system lists it.
struct ChildProgram
{
    pid_t pid;
    char state;             // 'S' waiting, 'R' running, 'T' stopped, 'Z' ended and not yet reaped, ...
    double cpuMilliseconds; // the processor time it has taken, in user and system mode
};

// The programs named `name` (as the system names a process: its file's name, cut to 15 characters)
// whose parent is `parent`, this process unless another is given.
inline std::vector<ChildProgram> ChildPrograms(const std::string& name, pid_t parent = ::getpid())
{
    std::vector<ChildProgram> programs;
    DIR* processes = ::opendir("/proc");
    if (!processes)
        return programs;
    const double tick = 1e3 / static_cast<double>(::sysconf(_SC_CLK_TCK));
    const std::string named = "(" + name + ")";
    while (const dirent* entry = ::readdir(processes))
    {
        const int pid = std::atoi(entry->d_name);
        if (pid <= 0)
            continue;
        std::ifstream stat("/proc/" + std::string(entry->d_name) + "/stat");
        std::string line;
        std::getline(stat, line);
        // "pid (name) state ppid pgrp session tty tpgid flags minflt cminflt majflt cmajflt utime
        // stime ...": the name may hold spaces and parentheses, the fields after it do not.
        const size_t close = line.rfind(')');
        const size_t open = line.find('(');
        if (close == std::string::npos || open == std::string::npos ||
            line.compare(open, close + 1 - open, named) != 0)
            continue;
        std::istringstream fields(line.substr(close + 1));
        std::vector<std::string> after;
        std::string field;
        while (after.size() < 13 && fields >> field)
            after.push_back(field);
        if (after.size() < 13 || std::atoi(after[1].c_str()) != parent)
            continue;
        programs.push_back({static_cast<pid_t>(pid), after[0][0],
                            (std::atof(after[11].c_str()) + std::atof(after[12].c_str())) * tick});
    }
    ::closedir(processes);
    return programs;
}

} // namespace ZymTest
