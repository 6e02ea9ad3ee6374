// TranslatorCheck: a file from outside translated first by a checking program in a process of its
// own, so that a file a translator crashes or hangs on only refuses that file.
#pragma once

#include <cstdint>
#include <string>

namespace ZymCore
{
namespace Exchange
{

// The descriptor on which a checking program writes its verdict, one byte 1 for a file the
// translator comes through; it reads the file from its standard input.
const int kCheckVerdictFd = 3;

// The checking program `program` of the program folder translates the file open on the descriptor
// (read from its start); true only when it answered, before the deadline, that the translator came
// through. False, with the reason, for anything else: a crash, a hang, memory beyond its cap, or a
// program that cannot be started (also logged, since then no file of the format is read).
bool TranslatesInChecker(const char* program, int fd, uint64_t size, std::string& reason);

} // namespace Exchange
} // namespace ZymCore
