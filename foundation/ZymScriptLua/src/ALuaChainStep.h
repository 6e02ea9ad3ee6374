// ALuaChainStep: the price of one step along a chain of colliding keys when a table regrows.
#pragma once

namespace ZymCore
{
namespace LuaSandbox
{

// A step along a chain of keys in a table's regrowth takes at most about this long (nanoseconds), for
// every check that prices a table's walks: the parser's table of a chunk's constants, for the longest
// chunk parsed in the run's own process, and the keys of the global table and of the tables kept
// between runs before a later run regrows them. Calibrated against the slowest walk measured, a regrowth to
// 2^16 slots whose keys share one chain, with its table out of the caches, on a loaded machine (7.1 s for
// some 5.8 * 10^8 steps); an idle one walks at 2 to 4 ns.
constexpr double ChainStepNanos = 12.0;

} // namespace LuaSandbox
} // namespace ZymCore
