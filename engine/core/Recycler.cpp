#include "engine/core/Recycler.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace fl::recycler {

namespace {

constexpr std::size_t kGranule = 32;
constexpr std::size_t kClasses = 64;  // blocks of up to 2 KB are recycled
// Enough for a fight's bullets and effects in flight; more are given back to the heap.
constexpr std::size_t kCapPerClass = 1024;

// Under the address sanitizer blocks go straight back to the heap, so a use after free of
// an object is still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kRecycle = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kRecycle = false;
#else
constexpr bool kRecycle = true;
#endif
#else
constexpr bool kRecycle = true;
#endif

// Set once this thread's store is gone (static objects may free blocks after that).
thread_local bool tGone = false;

struct FreeBlock {
    FreeBlock* next;
};

struct Store {
    std::array<FreeBlock*, kClasses> heads{};
    std::array<std::size_t, kClasses> counts{};
    std::array<std::size_t, kClasses> made{};  // blocks this thread took from the heap, net
    ~Store() {
        for (FreeBlock*& head : heads)
            while (head) {
                FreeBlock* next = head->next;
                ::operator delete(static_cast<void*>(head));
                head = next;
            }
        tGone = true;
    }
};

Store& Local() {
    thread_local Store store;
    return store;
}

std::size_t ClassOf(std::size_t size) { return (size + kGranule - 1) / kGranule - 1; }

}  // namespace

void* Allocate(std::size_t size) {
    if (size == 0) size = 1;
    const std::size_t c = ClassOf(size);
    if (!kRecycle || c >= kClasses || tGone) return ::operator new(size);
    Store& store = Local();
    if (FreeBlock* block = store.heads[c]) {
        store.heads[c] = block->next;
        --store.counts[c];
        return block;
    }
    // Always the class's full size, so any block of the class fits any request of it.
    const std::size_t bytes = (c + 1) * kGranule;
    // A class that has run dry takes a quarter more than it has ever made, as a vector grows:
    // a fight whose count of bullets in flight creeps up to a new high now and then would
    // otherwise reach the heap at every new high, mid-frame. Each block is its own heap
    // block, so one can still go back on its own.
    const std::size_t extra = std::min(store.made[c] / 4, kCapPerClass);
    for (std::size_t i = 0; i < extra; ++i) {
        auto* spare = static_cast<FreeBlock*>(::operator new(bytes));
        spare->next = store.heads[c];
        store.heads[c] = spare;
    }
    store.counts[c] += extra;
    store.made[c] += extra + 1;
    return ::operator new(bytes);
}

void Free(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (size == 0) size = 1;
    const std::size_t c = ClassOf(size);
    if (!kRecycle || c >= kClasses || tGone) {
        ::operator delete(block);
        return;
    }
    Store& store = Local();
    if (store.counts[c] >= kCapPerClass) {
        ::operator delete(block);
        if (store.made[c] > 0) --store.made[c];
        return;
    }
    auto* free = static_cast<FreeBlock*>(block);
    free->next = store.heads[c];
    store.heads[c] = free;
    ++store.counts[c];
}

std::size_t HeldBlocks() {
    const Store& store = Local();
    std::size_t n = 0;
    for (std::size_t count : store.counts) n += count;
    return n;
}

}  // namespace fl::recycler
