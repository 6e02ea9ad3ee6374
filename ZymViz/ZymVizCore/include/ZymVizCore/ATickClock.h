// ATickClock: the millisecond tick counter that times a frame; tests put a clock of their own in.
#pragma once

#include <cstdint>

namespace ZymCore
{

// Milliseconds of a monotonic clock as an unsigned 32-bit count, which wraps around after about 49
// days: differences of two counts are taken in unsigned arithmetic and stay right across the wrap.
class ATickClock
{
public:
    typedef uint32_t (*Source)();

    static uint32_t Now();
    // Replaces the clock for the whole process; null restores the monotonic clock. Returns the clock
    // that was in use (null for the monotonic one).
    static Source SetSource(Source source);
};

} // namespace ZymCore
