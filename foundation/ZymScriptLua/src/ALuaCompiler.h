// ALuaCompiler: compiles a chunk of text in a program of the sandbox's own (ZymLuaCompile), where a parse
// whose work grows with the square of its constants is stopped at the run's clock and memory cap.
#pragma once

#include <cstddef>
#include <string>

namespace ZymCore
{

class ALuaBudget;

namespace LuaSandbox
{

enum class Compiled
{
    Done,    // `result` holds the compiled chunk (lua_dump's form, with its debug information)
    Refused, // the parser refused the text: `status` and its message in `result`
    Stopped, // the run passed a limit while the program worked: the program is killed, the stop tripped
    Failed   // the program could not be started or did not answer: `result` says so, and a line is logged
};

// Compiles the text chunk `text` named `name` in a ZymLuaCompile that waits for it (one is started
// ahead from the first use on, and each compiles chunk after chunk, each in a fresh state, until a run's
// limit stops it, it fails or it ends), handing it the text over a private channel
// and waiting for its answer while asking `budget` whether the run has passed a limit: the program is
// killed as soon as it has. The program may use what the run's cap allows, and a compiled chunk that
// does not fit beside what the run uses stops it at its cap. `owned`, when it holds the text, is
// emptied once the program has it all. Never raises.
Compiled CompileAside(ALuaBudget& budget, const char* text, std::size_t size, const char* name,
                      std::string& owned, std::string& result, int& status);

// The processor time, in seconds, that the programs which answered took for this process's chunks so
// far: beside a run's own thread time, what its loads cost.
double CompiledAsideSeconds();

} // namespace LuaSandbox

} // namespace ZymCore
