// The frame timer's millisecond clock: a monotonic clock unless a test put its own in.
#include <ZymVizCore/ATickClock.h>

#include <atomic>
#include <ctime>

namespace ZymCore
{

namespace
{

std::atomic<ATickClock::Source> s_Source{nullptr};

uint32_t MonotonicMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const uint64_t milliseconds =
        static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
    return static_cast<uint32_t>(milliseconds);
}

} // namespace

uint32_t ATickClock::Now()
{
    const Source source = s_Source.load();
    return source ? source() : MonotonicMilliseconds();
}

ATickClock::Source ATickClock::SetSource(Source source)
{
    return s_Source.exchange(source);
}

} // namespace ZymCore
