// ZymCheckStarter: starts a program of the folder through AHelperProgram and keeps it, for the tests of
// what becomes of the program when its starter dies or hangs (CheckProgramTest.cpp):
//   ZymCheckStarter <program> start           Start()s the program on a thread that then ends, and
//                                             says "started" once that thread has ended
//   ZymCheckStarter <program> run <file> <ms> Run()s the program on the file for <ms> milliseconds
// Started by AHelperProgram itself (no argument), it is a program that does not tie itself to its
// starter: it answers at once, then ends, or stays when its input begins with "stay".
#include <ZymGeomCore/AHelperProgram.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

using ZymCore::AHelperProgram;

int main(int argc, char** argv)
{
    if (argc == 1)
    {
        const char answer = 1;
        AHelperProgram::WriteReply(&answer, 1);
        char word[8] = {};
        if (::read(STDIN_FILENO, word, sizeof word - 1) >= 4 && std::strncmp(word, "stay", 4) == 0)
            for (;;)
                ::pause();
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[2], "start") == 0)
    {
        const AHelperProgram program(argv[1], L"test program");
        std::unique_ptr<AHelperProgram::Process> waiting;
        std::thread([&] { waiting = program.Start(); }).join();
        if (!waiting)
            return 1;
        std::printf("started\n");
        std::fflush(stdout);
        for (;;)
            ::pause();
    }
    if (argc == 5 && std::strcmp(argv[2], "run") == 0)
    {
        const int input = ::open(argv[3], O_RDONLY | O_CLOEXEC);
        if (input < 0)
            return 1;
        std::string reply;
        const AHelperProgram::Outcome outcome = AHelperProgram(argv[1], L"test program")
                                                    .Run(
                                                        input, std::chrono::milliseconds(std::atol(argv[4])),
                                                        [](std::string&) { return false; }, reply);
        std::printf("outcome %d\n", static_cast<int>(outcome));
        return 0;
    }
    std::fprintf(stderr, "Usage: ZymCheckStarter <program> start | run <file> <ms>\n");
    return 2;
}
