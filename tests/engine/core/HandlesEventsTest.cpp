/*
 * Checks the two ways in which code refers to things that may vanish, Ref handles and event
 * connections, together with the dispatcher that brings work from other threads to the main one.
 * Destroy only marks its target, so the tests step the world before they expect a handle to turn
 * false. Events call their handlers during Raise, while posted work waits in a queue until the
 * next step. The last test covers a handle that outlives its whole world.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/core/World.h"

namespace fl::test {
namespace {

struct Marker : Behaviour {};

TEST(Handles, ADestroyedObjectsRefTestsFalseAndASlotReuseIsNotReached) {
    World world;
    GameObject* first = world.CreateGameObject("first");
    auto* marker = first->AddComponent<Marker>();
    Ref<GameObject> goRef = first;
    Ref<Marker> markerRef = marker;
    // A handle converts to one of a base type and back through As without losing track of the same
    // object.
    Ref<Behaviour> upcast = markerRef;
    EXPECT_EQ(goRef.get(), first);
    EXPECT_EQ(upcast.get(), marker);
    EXPECT_EQ(upcast.As<Marker>().get(), marker);

    Destroy(first);
    world.Step();
    EXPECT_FALSE(goRef);
    EXPECT_FALSE(markerRef);
    EXPECT_FALSE(upcast);

    // Freed slots are reused; the old handles still name the old generation.
    std::vector<GameObject*> fresh;
    for (int i = 0; i < 8; ++i) fresh.push_back(world.CreateGameObject("new"));
    bool slotReused = false;
    // No order of reuse is assumed: it is enough that one of the eight new objects lands on the
    // old index.
    for (GameObject* go : fresh) slotReused |= go->GetId().index == goRef.id().index;
    EXPECT_TRUE(slotReused);
    EXPECT_FALSE(goRef);
    EXPECT_EQ(goRef.get(), nullptr);
}

TEST(Handles, DestroyingAComponentAloneKeepsTheObject) {
    World world;
    GameObject* go = world.CreateGameObject("keeper");
    Ref<Marker> m = go->AddComponent<Marker>();
    Destroy(m);
    // Still true here, because removal waits for the step below.
    EXPECT_TRUE(m);
    world.Step();
    EXPECT_FALSE(m);
    EXPECT_EQ(go->GetComponent<Marker>(), nullptr);
    EXPECT_EQ(go->components().size(), 1u) << "only the transform is left";
}

TEST(Events, HandlersMayUnsubscribeAndSubscribeWhileRaised) {
    Event<int> event;
    std::vector<std::string> heard;
    // Declared ahead of the first handler, which captures it by reference, and assigned only
    // afterwards; the handler reads it when the event is raised, by which time it is set.
    Connection second;
    Connection first = event.Subscribe([&](int v) {
        heard.push_back("first " + std::to_string(v));
        second.Disconnect();  // skipped in this very raise
        // The returned Connection is dropped, yet the handler stays subscribed, as "late 2" shows.
        // A plain Connection doesn't unsubscribe when it goes; a ScopedConnection does.
        event.Subscribe([&](int w) { heard.push_back("late " + std::to_string(w)); });
    });
    second = event.Subscribe([&](int v) { heard.push_back("second " + std::to_string(v)); });
    event.Raise(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"first 1"})) << "a handler added during a raise waits for the next";
    first.Disconnect();
    // The first handler is off before this raise; otherwise it would add yet another late handler.
    event.Raise(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"first 1", "late 2"}));
}

TEST(Events, AScopedConnectionHeldByAComponentGoesWithIt) {
    World world;
    Event<> event;
    int calls = 0;
    struct Listener : Behaviour {};
    auto* listener = world.CreateGameObject("listener")->AddComponent<Listener>();
    // The component now owns the subscription, so the raise after its destruction finds no handler
    // and the count stays at 1.
    listener->Track(event.Subscribe([&] { ++calls; }));
    event.Raise();
    Destroy(listener);
    world.Step();
    event.Raise();
    EXPECT_EQ(calls, 1);
    {
        ScopedConnection scoped = event.Subscribe([&] { ++calls; });
        event.Raise();
    }
    event.Raise();
    EXPECT_EQ(calls, 2);
}

TEST(Events, RaiseAndSubscribeFromManyThreads) {
    Event<int> event;
    // Atomic because four threads raise the event and the handler may run on several of them at
    // once.
    std::atomic<int> sum{0};
    auto keep = event.Subscribe([&](int v) { sum += v; });
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 500; ++i) {
                ScopedConnection temp = event.Subscribe([](int) {});
                event.Raise(1);
            }
        });
    for (auto& t : threads) t.join();
    // 4 threads * 500 raises = 2000: the lasting handler misses no raise and hears none twice
    // while temporary ones come and go around it.
    EXPECT_EQ(sum.load(), 2000);
}

TEST(Dispatcher, WorkPostedFromAWorkerRunsOnTheMainThreadInOrder) {
    World world;
    std::vector<int> order;
    std::thread::id ranOn;
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i)
            world.dispatcher().Post([&, i] {
                // No lock is needed here: the worker only posts these tasks, and the main thread
                // both runs them and reads the results.
                order.push_back(i);
                ranOn = std::this_thread::get_id();
            });
    });
    // Joining first makes sure that all three tasks are queued before the step that drains them.
    worker.join();
    EXPECT_TRUE(order.empty()) << "nothing runs until the frame drains the queue";
    world.Step();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

}  // namespace
}  // namespace fl::test

namespace fl::test {
namespace {

TEST(Handles, ARefOutlivingItsWorldTestsFalseEvenWhenANewWorldReusesTheSlot) {
    Ref<GameObject> stale;
    {
        World first;
        // Both worlds make this kind of object first, which is why the ids compared below come out
        // equal.
        stale = first.CreateGameObject("from the first world");
        EXPECT_TRUE(stale);
    }
    EXPECT_FALSE(stale);
    World second;
    GameObject* fresh = second.CreateGameObject("same slot, new world");
    EXPECT_EQ(fresh->GetId(), stale.id()) << "the slot and generation repeat";
    EXPECT_FALSE(stale) << "but the handle names the first world";
}

}  // namespace
}  // namespace fl::test
