#pragma once
// Memory for what the game makes and destroys all the time (objects, components, routine
// frames): freed blocks are kept per size class and handed out again, so a steady stream of
// bullets and effects stops reaching the heap once it has warmed up. Each thread keeps its
// own blocks; a block freed on another thread than the one that made it simply joins that
// thread's store. Large blocks and blocks beyond a class's cap go back to the heap.
#include <cstddef>
#include <new>

namespace fl::recycler {

void* Allocate(std::size_t size);
void Free(void* block, std::size_t size) noexcept;

// How many blocks this thread holds for reuse (for tests and benchmarks).
std::size_t HeldBlocks();

}  // namespace fl::recycler

namespace fl {

// Gives a class hierarchy recycled storage (inherit it publicly once, at the root).
struct Recycled {
    static void* operator new(std::size_t size) { return recycler::Allocate(size); }
    static void operator delete(void* block, std::size_t size) noexcept { recycler::Free(block, size); }
    // Over-aligned types keep the heap's aligned storage.
    static void* operator new(std::size_t size, std::align_val_t align) { return ::operator new(size, align); }
    static void operator delete(void* block, std::size_t, std::align_val_t align) noexcept {
        ::operator delete(block, align);  // the unsized form: clang leaves sized deallocation off
    }
};

// An allocator over the same blocks, for the small lists every object has (its components).
template <class T>
struct RecyclingAllocator {
    using value_type = T;
    RecyclingAllocator() = default;
    template <class U>
    RecyclingAllocator(const RecyclingAllocator<U>&) noexcept {}  // NOLINT: rebinding
    T* allocate(std::size_t n) { return static_cast<T*>(recycler::Allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { recycler::Free(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const RecyclingAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace fl
