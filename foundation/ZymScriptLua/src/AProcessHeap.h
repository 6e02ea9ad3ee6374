// AProcessHeap: what the process has allocated on its heap, as the sandbox's memory cap and the tests
// that watch a run's heap read it, and whether the build has the address checker (AddressSanitizer),
// whose allocator keeps its own count: ZYM_UNDER_ADDRESS_CHECKER is defined then, for gcc and clang
// alike.
#pragma once

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZYM_UNDER_ADDRESS_CHECKER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ZYM_UNDER_ADDRESS_CHECKER 1
#endif

#include <cstddef>
#include <malloc.h>

#if defined(ZYM_UNDER_ADDRESS_CHECKER)
// The sanitizer runtime's count of the bytes its allocator hands out (its interface header does not
// come with every compiler).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace ZymCore
{

// Bytes the process has allocated on its heap, of every library and thread. Walks the allocator's lists
// of free blocks, holding its lock meanwhile: the longer they are, the longer it takes.
inline std::size_t ProcessHeapInUse()
{
#if defined(ZYM_UNDER_ADDRESS_CHECKER)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

} // namespace ZymCore
