// BenchHeap: the allocator settings of benchmarks whose roads free large amounts per iteration.
#pragma once

#include <malloc.h>

// Keeps freed memory in the heap for the next iteration. glibc would hand large frees back to the
// system (and map buffers above its largest threshold afresh), and the next iteration would fault
// them in again: a cost of the machine, large on virtual ones, rather than of the code, and carried
// by whichever road happens to follow a smaller one. Called once before the benchmarks run.
inline void KeepFreedMemoryInHeap()
{
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_MAX, 0);
}
