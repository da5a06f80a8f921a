#include "bench/engine/alloc_counter.h"

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#include <DetourAlloc.h>

namespace {
std::atomic<uint64_t> gAllocations{0};
std::atomic<bool> gTracing{false};
thread_local bool tInTrace = false;

// Prints the call stack of an allocation made while tracing (symbols via addr2line later).
void Trace(std::size_t size) {
    if (!gTracing.load(std::memory_order_relaxed) || tInTrace) return;
    tInTrace = true;
    void* frames[40];
    const int n = backtrace(frames, 40);
    char line[64];
    const int len = std::snprintf(line, sizeof line, "--- allocation of %zu bytes\n", size);
    if (len > 0) (void)!write(2, line, static_cast<size_t>(len));
    backtrace_symbols_fd(frames, n, 2);
    tInTrace = false;
}
}  // namespace

namespace fl::bench {
uint64_t AllocationCount() { return gAllocations.load(std::memory_order_relaxed); }
void TraceAllocations(bool on) {
    if (on) {
        // backtrace() loads its unwinder on first use, which allocates: do that before.
        void* warm[2];
        backtrace(warm, 2);
    }
    gTracing.store(on, std::memory_order_relaxed);
}
}  // namespace fl::bench

// Detour allocates through a hook of its own, not operator new: counted too, so "no
// allocation" means none at all. (Bullet's hook is the engine's, on recycled blocks that
// come from operator new.)
namespace {
void* CountedMalloc(size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    Trace(size);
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
    Trace(size);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, std::align_val_t align) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    Trace(size);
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
