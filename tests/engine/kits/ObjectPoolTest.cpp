/*
 * Checks how ObjectPool creates, reuses, discards and counts its items. The first two tests use
 * plain ints, with callbacks that log their calls or none at all; the last uses references to
 * scene objects that can die while they lie in the pool. Items go out through Get and come back
 * through Release, and the last one returned is the next one handed out.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/kits/ObjectPool.h"

namespace fl::test {
namespace {

TEST(ObjectPool, TakesFromEmptyByCreatingKeepsAtMostMaxSizeAndCounts) {
    std::vector<std::string> calls;
    int made = 0;
    // The counter numbers the items 1, 2, 3, so the call log shows which one was meant. The final
    // argument, 2, is the most the pool keeps free.
    ObjectPool<int> pool([&] { return ++made; }, [&](int& i) { calls.push_back("get " + std::to_string(i)); },
                         [&](int& i) { calls.push_back("release " + std::to_string(i)); },
                         [&](int& i) { calls.push_back("destroy " + std::to_string(i)); }, true, 10, 2);
    const int a = pool.Get(), b = pool.Get(), c = pool.Get();
    EXPECT_EQ(pool.CountAll(), 3);
    EXPECT_EQ(pool.CountActive(), 3);
    pool.Release(a);
    pool.Release(b);
    // The release callback still runs for the surplus item, followed by the destroy callback, and
    // CountAll drops from 3 to 2.
    pool.Release(c);  // over the maximum: discarded
    EXPECT_EQ(pool.CountInactive(), 2);
    EXPECT_EQ(pool.CountAll(), 2);
    EXPECT_EQ(pool.Get(), b) << "the last one returned is handed out first";
    EXPECT_EQ(made, 3);
    // Item 2 is out at this point, so just item 1 gets the destroy callback, yet the total count
    // goes back to 0.
    pool.Clear();
    EXPECT_EQ(pool.CountAll(), 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"get 1", "get 2", "get 3", "release 1", "release 2", "release 3",
                                               "destroy 3", "get 2", "destroy 1"}));
}

TEST(ObjectPool, TheCollectionCheckReportsADoubleReleaseOnlyWhenOn) {
    LogCapture log;
    ObjectPool<int> checked([] { return 7; });
    EXPECT_EQ(checked.maxSize(), 100);
    int x = checked.Get();
    checked.Release(x);
    // The second release is refused with a logged error, so the free list holds the item once.
    checked.Release(x);
    EXPECT_EQ(checked.CountInactive(), 1);
    EXPECT_TRUE(log.Contains("already been released"));

    log.Clear();
    ObjectPool<int> unchecked([] { return 7; }, {}, {}, {}, false);
    x = unchecked.Get();
    unchecked.Release(x);
    // Without the check the item is stored twice, and two later calls to Get could hand the same
    // one to two users.
    unchecked.Release(x);
    EXPECT_EQ(unchecked.CountInactive(), 2);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST(ObjectPool, PoolsSceneObjectsAndSkipsOnesDestroyedWhileFree) {
    World world;
    int made = 0;
    ObjectPool<Ref<GameObject>> bullets(
        [&] { return Ref<GameObject>(world.CreateGameObject("bullet " + std::to_string(++made))); },
        [](Ref<GameObject>& b) { b->SetActive(true); }, [](Ref<GameObject>& b) { b->SetActive(false); },
        [](Ref<GameObject>& b) { Destroy(b); }, true, 10, 100);
    Ref<GameObject> first = bullets.Get();
    Ref<GameObject> second = bullets.Get();
    bullets.Release(first);
    bullets.Release(second);
    EXPECT_FALSE(first->activeSelf());
    // The second bullet was returned last and would be next out. Get passes over the dead
    // reference, hands out the first and no longer counts the lost one, so CountAll is 1.
    Destroy(second);  // the scene goes while it is free
    world.Step();
    Ref<GameObject> next = bullets.Get();
    EXPECT_EQ(next, first);
    EXPECT_TRUE(next->activeSelf());
    EXPECT_EQ(bullets.CountAll(), 1);
}

}  // namespace
}  // namespace fl::test
