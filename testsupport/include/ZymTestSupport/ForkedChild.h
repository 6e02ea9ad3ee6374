// ForkedChild: runs part of a test in a forked copy of the test process, as a host that forks would.
#pragma once

#include <functional>
#include <string>

namespace ZymTest
{

// Forks; the child runs `body` and ends with `std::exit` of what it returns (so that the child's
// static objects are destroyed as a host's are at its end), 99 when it throws. Gives how the child
// ended: "exit N", "signal N", or "no end within S s" when it had not ended after `seconds` (it is
// then killed, so that a hang fails the test instead of blocking it).
std::string RunForked(const std::function<int()>& body, double seconds);

} // namespace ZymTest
