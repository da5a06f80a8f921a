#pragma once
// Counts heap allocations made by this process (the global operator new is replaced in
// alloc_counter.cpp), so a benchmark can report allocations per frame.
#include <cstdint>

namespace fl::bench {
uint64_t AllocationCount();
// While on, every counted allocation prints its call stack to stderr (finding what still
// allocates in a frame that should not).
void TraceAllocations(bool on);
}  // namespace fl::bench
