// Bullet allocates through hooks of its own (a broadphase proxy for every body or collider
// added, a shape for every collider): they are pointed at the engine's recycled blocks, so a
// stream of bullets stops reaching the heap once warm. Installed while the program starts,
// before Bullet can have allocated anything, so every block Bullet frees came from here.
#include <LinearMath/btAlignedAllocator.h>

#include <cstddef>
#include <cstring>

#include "engine/core/Recycler.h"

namespace fl {

namespace {

// Each block carries its size in front, since Bullet's free does not say it.
constexpr std::size_t kHeader = 16;

void* BulletAlloc(size_t size) {
    auto* block = static_cast<unsigned char*>(recycler::Allocate(size + kHeader));
    std::memcpy(block, &size, sizeof size);
    return block + kHeader;
}

void BulletFree(void* memory) {
    if (!memory) return;
    unsigned char* block = static_cast<unsigned char*>(memory) - kHeader;
    size_t size = 0;
    std::memcpy(&size, block, sizeof size);
    recycler::Free(block, size + kHeader);
}

}  // namespace

// Referenced by the physics world, so the linker keeps this file and its initialiser.
extern const bool kBulletMemoryInstalled = [] {
    btAlignedAllocSetCustom(BulletAlloc, BulletFree);
    return true;
}();

}  // namespace fl
