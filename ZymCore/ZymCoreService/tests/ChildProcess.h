// ChildProcess: runs a program of the tests in a child process and collects everything written to
// its standard output and error, by it and by any process it leaves behind.
#pragma once

#include <cerrno>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace ServiceTest
{

struct ChildResult
{
    bool started = false;
    int status = 0;
    std::string output;
    bool Signalled(int signal) const { return WIFSIGNALED(status) && WTERMSIG(status) == signal; }
};

// Runs `program` with `arguments` (argv[0] is the program) and the current environment plus
// `environment` ("NAME=value" entries replace those of the same name). Returns once the program
// has ended and every process holding its output has closed it.
inline ChildResult RunChild(const std::string& program, const std::vector<std::string>& arguments,
                            const std::vector<std::string>& environment = {})
{
    ChildResult result;
    std::vector<std::string> env(environment);
    for (char** entry = environ; *entry; ++entry)
    {
        const std::string text(*entry);
        const std::string name = text.substr(0, text.find('=') + 1);
        bool replaced = false;
        for (const std::string& own : environment)
            replaced = replaced || own.compare(0, name.size(), name) == 0;
        if (!replaced)
            env.push_back(text);
    }
    std::vector<char*> argv, envp;
    std::vector<std::string> args{program};
    args.insert(args.end(), arguments.begin(), arguments.end());
    for (std::string& a : args)
        argv.push_back(&a[0]);
    argv.push_back(nullptr);
    for (std::string& e : env)
        envp.push_back(&e[0]);
    envp.push_back(nullptr);

    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    pid_t child = 0;
    const int spawned = ::posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    if (spawned == 0)
    {
        char buffer[4096];
        for (;;)
        {
            const ssize_t n = ::read(pipeEnds[0], buffer, sizeof(buffer));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            result.output.append(buffer, static_cast<size_t>(n));
        }
        while (::waitpid(child, &result.status, 0) < 0 && errno == EINTR)
        {
        }
        result.started = true;
    }
    ::close(pipeEnds[0]);
    return result;
}

} // namespace ServiceTest
