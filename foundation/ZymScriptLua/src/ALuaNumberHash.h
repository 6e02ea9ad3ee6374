// The runtime's hash of a number key, for the measures of tables whose keys may be crafted to collide.
#pragma once

#include <cstdint>
#include <cstring>

namespace ZymCore
{

namespace LuaSandbox
{

// The runtime's hash of a number key, as its tables take it before the modulo of their size: the two
// 32-bit words of n + 1.0 added, made positive.
inline std::uint32_t NumberHash(double value)
{
    const double shifted = value + 1.0;
    std::uint64_t bits;
    std::memcpy(&bits, &shifted, sizeof bits);
    const std::uint32_t sum = std::uint32_t(bits) + std::uint32_t(bits >> 32);
    // As a signed int made positive; the most negative one becomes 0.
    if (sum & 0x80000000u)
        return sum == 0x80000000u ? 0 : 0u - sum;
    return sum;
}

} // namespace LuaSandbox

} // namespace ZymCore
