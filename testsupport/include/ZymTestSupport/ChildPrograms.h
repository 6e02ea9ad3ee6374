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

// A process as the system lists it.
struct ChildProgram
{
    pid_t pid = 0;
    char state = 0; // 'S' waiting, 'R' running, 'T' stopped, 'Z' ended and not yet reaped; 0 when not listed
    pid_t parent = 0;
    double cpuMilliseconds = 0; // the processor time it has taken, in user and system mode
    std::string name;           // its file's name, cut to 15 characters
};

// What the system lists of the process `pid`; its state is 0 when it is listed no more.
inline ChildProgram ListedProgram(pid_t pid)
{
    ChildProgram program;
    program.pid = pid;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    // "pid (name) state ppid pgrp session tty tpgid flags minflt cminflt majflt cmajflt utime
    // stime ...": the name may hold spaces and parentheses, the fields after it do not.
    const size_t close = line.rfind(')');
    const size_t open = line.find('(');
    if (close == std::string::npos || open == std::string::npos || close < open)
        return program;
    std::istringstream fields(line.substr(close + 1));
    std::vector<std::string> after;
    std::string field;
    while (after.size() < 13 && fields >> field)
        after.push_back(field);
    if (after.size() < 13)
        return program;
    const double tick = 1e3 / static_cast<double>(::sysconf(_SC_CLK_TCK));
    program.state = after[0][0];
    program.parent = static_cast<pid_t>(std::atoi(after[1].c_str()));
    program.cpuMilliseconds = (std::atof(after[11].c_str()) + std::atof(after[12].c_str())) * tick;
    program.name = line.substr(open + 1, close - open - 1);
    return program;
}

// What the system lists of each process in `directory`: "/proc" for every process, "/proc/self/task"
// for this process's threads, which it lists as processes. One that ended meanwhile is left out.
inline std::vector<ChildProgram> ListedPrograms(const char* directory)
{
    std::vector<ChildProgram> programs;
    DIR* listed = ::opendir(directory);
    if (!listed)
        return programs;
    while (const dirent* entry = ::readdir(listed))
    {
        const int pid = std::atoi(entry->d_name);
        if (pid <= 0)
            continue;
        ChildProgram program = ListedProgram(static_cast<pid_t>(pid));
        if (program.state != 0)
            programs.push_back(std::move(program));
    }
    ::closedir(listed);
    return programs;
}

// The programs named `name` (as the system names a process: its file's name, cut to 15 characters)
// whose parent is `parent`, this process unless another is given.
inline std::vector<ChildProgram> ChildPrograms(const std::string& name, pid_t parent = ::getpid())
{
    std::vector<ChildProgram> programs;
    for (ChildProgram& program : ListedPrograms("/proc"))
        if (program.parent == parent && program.name == name)
            programs.push_back(std::move(program));
    return programs;
}

} // namespace ZymTest
