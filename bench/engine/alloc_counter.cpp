#include "bench/engine/alloc_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include <DetourAlloc.h>

namespace {
std::atomic<uint64_t> gAllocations{0};
}

namespace fl::bench {
uint64_t AllocationCount() { return gAllocations.load(std::memory_order_relaxed); }
}  // namespace fl::bench

// Detour allocates through a hook of its own, not operator new: counted too, so "no
// allocation" means none at all. (Bullet's hook is the engine's, on recycled blocks that
// come from operator new.)
namespace {
void* CountedMalloc(size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* CountedDetourAlloc(size_t size, dtAllocHint) { return CountedMalloc(size); }
void CountedFree(void* p) { std::free(p); }
const bool gHooked = [] {
    dtAllocSetCustom(CountedDetourAlloc, CountedFree);
    return true;
}();
}  // namespace

void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, std::align_val_t align) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    const std::size_t a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) { return operator new(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
