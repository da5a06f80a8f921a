// A steady step of a scene of bodies, with a ray, a sphere cast and an overlap each, allocates
// nothing: every per-step buffer is reused. The count comes from the C allocator itself, so
// the simulation library's own allocations are included. Sanitizer builds bring their own
// allocator, so there the test is skipped.
#include <atomic>
#include <cmath>
#include <cstddef>

#include "tests/engine/physics/PhysicsScene.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define FL_COUNT_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define FL_COUNT_ALLOCATIONS 0
#endif
#endif
#ifndef FL_COUNT_ALLOCATIONS
#define FL_COUNT_ALLOCATIONS 1
#endif

#if FL_COUNT_ALLOCATIONS
namespace {
std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};
void Count() {
    if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);

void* malloc(size_t size) {
    Count();
    return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
    Count();
    return __libc_calloc(count, size);
}
void* realloc(void* p, size_t size) {
    Count();
    return __libc_realloc(p, size);
}
void* aligned_alloc(size_t alignment, size_t size) {
    Count();
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, size_t alignment, size_t size) {
    Count();
    *out = __libc_memalign(alignment, size);
    return *out ? 0 : 12;  // ENOMEM
}
void free(void* p) { __libc_free(p); }
}
#endif

namespace fl::test {
namespace {

// Hears of every enter without allocating.
struct Counter : Behaviour {
    int enters = 0;
    void OnTriggerEnter(Collider&) override { ++enters; }
    void OnCollisionEnter(const Collision&) override { ++enters; }
};

TEST_F(PhysicsScene, ASteadyStepWithQueriesAllocatesNothing) {
#if !FL_COUNT_ALLOCATIONS
    GTEST_SKIP() << "sanitizer builds replace the allocator";
#else
    Box("floor", {0, -0.5f, 0}, {100, 1, 100});
    for (int i = 0; i < 100; ++i) Box("crate", {float(i % 10) * 8 - 40, 1, float(i / 10) * 8 - 40}, {1, 2, 1});
    for (int i = 0; i < 20; ++i) Dynamic(Ball("ball", {float(i % 5) * 3 - 6, 0.5f, float(i / 5) * 3 - 6}, 0.5f));
    GameObject* zone = Box("zone", {0, 1, 20}, {6, 2, 6});
    zone->GetComponent<Collider>()->isTrigger(true);
    auto* counter = zone->AddComponent<Counter>();
    std::vector<GameObject*> walkers;
    for (int i = 0; i < 5; ++i) {
        GameObject* w = Ball("walker", {float(i) * 2 - 4, 1, 10}, 0.4f);
        Dynamic(w)->isKinematic(true);
        walkers.push_back(w);
    }
    PhysicsWorld& physics = this->physics();
    Collider* found[64];
    int step = 0;
    auto frame = [&] {
        // Walkers pace in and out of the zone, as agents would.
        const float z = 20 + 12 * std::sin(float(step) * 0.05f);
        for (GameObject* w : walkers) {
            Vector3 p = w->transform().position();
            p.z = z;
            w->transform().position(p);
        }
        physics.OnFixedStep(world, 1.f / 60.f);
        RaycastHit hit;
        Physics::Raycast({0, 1, -50}, {0, 0, 1}, hit, 1000);
        Physics::SphereCast({-45, 1, 0}, 0.3f, {1, 0, 0}, hit, 100);
        Physics::OverlapSphereNonAlloc({0, 0, 0}, 20, found);
        ++step;
    };
    for (int i = 0; i < 400; ++i) frame();  // warm up: pools and buffers reach their size
    const int entersBefore = counter->enters;
    gAllocations = 0;
    gCounting = true;
    for (int i = 0; i < 300; ++i) frame();
    gCounting = false;
    EXPECT_EQ(gAllocations.load(), 0);
    EXPECT_GT(counter->enters, entersBefore);  // the steps did deliver events
#endif
}

}  // namespace
}  // namespace fl::test
