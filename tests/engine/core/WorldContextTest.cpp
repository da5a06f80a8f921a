// Which World the static accessors reach: the one stepping or building on this thread, else
// the newest still alive on it; none on another thread. Per-World state goes with its World.
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "engine/core/Assert.h"
#include "engine/core/World.h"
#include "engine/core/WorldStatic.h"

namespace fl::test {
namespace {

struct SeesCurrent : Behaviour {
    World* seen = nullptr;
    void Update() override { seen = World::Current(); }
};

TEST(WorldContext, TheSteppingWorldIsCurrentForItsStepThenTheNewestAgain) {
    World older;
    auto* probe = older.CreateGameObject("probe")->AddComponent<SeesCurrent>();
    World newer;
    EXPECT_EQ(World::Current(), &newer);
    older.Step();
    EXPECT_EQ(probe->seen, &older);
    EXPECT_EQ(World::Current(), &newer);
    {
        World::Scope outer(older);
        EXPECT_EQ(World::Current(), &older);
        {
            World::Scope inner(newer);
            EXPECT_EQ(World::Current(), &newer);
        }
        newer.Step();  // a step inside a scope leaves the scope's World current
        EXPECT_EQ(World::Current(), &older);
    }
    EXPECT_EQ(World::Current(), &newer);
}

TEST(WorldContext, AWorldThatGoesHandsBackToTheNewestLeftAndOtherThreadsHaveNone) {
    World first;
    auto second = std::make_unique<World>();
    EXPECT_EQ(World::Current(), second.get());
    second.reset();
    EXPECT_EQ(World::Current(), &first);
    World* seenElsewhere = &first;
    std::thread([&] { seenElsewhere = World::Current(); }).join();
    EXPECT_EQ(seenElsewhere, nullptr);
}

struct CounterTag;
struct ShotTag;
int& Counter() { return PerWorld<CounterTag, int>(); }
Event<>& Shot() { return PerWorld<ShotTag, Event<>>(); }

TEST(WorldContext, PerWorldStateStartsFreshAndItsConnectionsGoWithTheirWorld) {
    auto first = std::make_unique<World>();
    Counter() = 5;
    int heard = 0;
    Connection connection = Shot().Subscribe([&] { ++heard; });
    Shot().Raise();
    EXPECT_EQ(heard, 1);
    {
        World other;
        EXPECT_EQ(Counter(), 0);
        EXPECT_EQ(Shot().HandlerCount(), 0u);
    }
    EXPECT_EQ(Counter(), 5);
    first.reset();
    EXPECT_FALSE(connection.Connected());
    World next;
    EXPECT_EQ(Counter(), 0);
    EXPECT_EQ(Shot().HandlerCount(), 0u);
}

TEST(WorldContext, PerWorldStateWithNoWorldIsABrokenContract) { EXPECT_THROW(Counter(), ContractViolation); }

}  // namespace
}  // namespace fl::test
