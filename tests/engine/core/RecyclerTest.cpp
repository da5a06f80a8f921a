/*
 * Checks an allocator that keeps freed blocks by size class and hands them out again. The caller
 * passes the size to both Allocate and Free, and HeldBlocks shows how many free blocks are
 * waiting. Tests that expect reuse skip themselves when kRecycles is false.
 */
#include "engine/core/Recycler.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace fl {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kRecycles = false;  // the sanitizer needs freed memory to stay freed
#else
constexpr bool kRecycles = true;
#endif

TEST(Recycler, AFreedBlockServesTheNextRequestOfItsSizeClassOnly) {
    if (!kRecycles) GTEST_SKIP() << "blocks are not recycled under the address sanitizer";
    void* a = recycler::Allocate(40);
    // Counted after the allocation, because a class that runs dry may add spares of its own and
    // would blur the difference of one.
    const size_t held = recycler::HeldBlocks();
    recycler::Free(a, 40);
    EXPECT_EQ(recycler::HeldBlocks(), held + 1);
    void* other = recycler::Allocate(200);  // another class: a new block
    EXPECT_NE(other, a);
    EXPECT_EQ(recycler::Allocate(64), a) << "40 and 64 bytes share a class";
    recycler::Free(other, 200);
    // The block was last handed out for 64 bytes; 40 and 64 name the same class, so it returns to
    // where it came from.
    recycler::Free(a, 64);
    // Large blocks go back to the heap and are not held.
    const size_t before = recycler::HeldBlocks();
    recycler::Free(recycler::Allocate(1 << 20), 1 << 20);
    EXPECT_EQ(recycler::HeldBlocks(), before);
}

TEST(Recycler, AClassThatRunsDryKeepsSparesSoANewHighNeedsNoHeap) {
    if (!kRecycles) GTEST_SKIP() << "blocks are not recycled under the address sanitizer";
    // Sharing a class with another test would leave blocks held from before and upset the counts.
    constexpr size_t kSize = 1900;  // a class nothing else here uses
    const size_t heldBefore = recycler::HeldBlocks();
    std::vector<void*> inUse;
    for (int i = 0; i < 64; ++i) inUse.push_back(recycler::Allocate(kSize));
    const size_t held = recycler::HeldBlocks();
    EXPECT_GT(held, heldBefore) << "with every block it made in use, the class still holds spares";
    inUse.push_back(recycler::Allocate(kSize));
    // Taking a spare lowers the count by exactly one; a refill from the heap would have changed it
    // differently.
    EXPECT_EQ(recycler::HeldBlocks(), held - 1) << "the next new high is served from the spares";
    for (void* p : inUse) recycler::Free(p, kSize);
}

// Nothing here asserts reuse, so the test also runs under the address sanitizer, which can catch a
// write past a block's end. Sizes 31, 32 and 33 sit on both sides of a power of two.
TEST(Recycler, ABlockFreedOnAnotherThreadIsUsableThereAndBlocksAreWritableToTheirFullSize) {
    std::vector<void*> blocks;
    for (size_t size : {1, 31, 32, 33, 500, 2048}) blocks.push_back(recycler::Allocate(size));
    std::thread([&] {
        size_t sizes[] = {1, 31, 32, 33, 500, 2048};
        for (size_t i = 0; i < blocks.size(); ++i) recycler::Free(blocks[i], sizes[i]);
        for (size_t size : sizes) {
            auto* p = static_cast<unsigned char*>(recycler::Allocate(size));
            for (size_t k = 0; k < size; ++k) p[k] = 0xab;
            recycler::Free(p, size);
        }
    }).join();
}

struct Thing : Recycled {
    int values[10] = {};
};

TEST(Recycler, ARecycledClassComesBackFromItsOwnFreedMemory) {
    if (!kRecycles) GTEST_SKIP() << "blocks are not recycled under the address sanitizer";
    auto* first = new Thing();
    delete first;
    auto* second = new Thing();
    // Both objects have the same size and nothing is allocated between them, so the block just
    // freed is the one served.
    EXPECT_EQ(static_cast<void*>(second), static_cast<void*>(first));
    EXPECT_EQ(second->values[3], 0) << "constructed afresh";
    delete second;
}

}  // namespace
}  // namespace fl
