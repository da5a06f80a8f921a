// An object built with its collider before its rigid body: the collider waits for the body
// that enables right after it, whatever happens in between.
#include <functional>

#include "tests/engine/physics/PhysicsScene.h"

namespace fl::test {
namespace {

// Sits between the collider and the body and acts in its OnEnable.
struct Between : Behaviour {
    std::function<void(Between&)> onEnable;
    void OnEnable() override {
        if (onEnable) onEnable(*this);
    }
};

class BuildScene : public PhysicsScene {
protected:
    // A ball, the behaviour, then the body, all woken together at the end of the build.
    GameObject* BuildBall(const Vector3& position, std::function<void(Between&)> between = {}) {
        world.BeginBuild();
        GameObject* go = Ball("shot", position, 0.25f);
        go->AddComponent<Between>()->onEnable = std::move(between);
        Dynamic(go, false);
        world.EndBuild();
        return go;
    }
};

TEST_F(BuildScene, TheBuiltColliderIsThePartOfItsBodyAndMoves) {
    GameObject* shot = BuildBall({0, 1, 0});
    auto* rb = shot->GetComponent<Rigidbody>();
    EXPECT_EQ(shot->GetComponent<Collider>()->attachedRigidbody(), rb);
    EXPECT_EQ(physics().bodyCount(), 1);
    EXPECT_EQ(physics().colliderCount(), 1);
    rb->velocity({0, 0, 6});
    world.StepSeconds(0.5);
    EXPECT_NEAR(shot->transform().position().z, 3.f, 0.1f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(shot->transform().position() + Vector3(0, 5, 0), {0, -1, 0}, hit));
    EXPECT_EQ(hit.rigidbody(), rb);
}

TEST_F(BuildScene, WhatHappensBeforeTheBodyEnablesSeesTheColliderAsItIs) {
    // A ray cast in between finds the ball as a static collider, and the body still takes it.
    bool seen = false;
    GameObject* shot = BuildBall({0, 1, 0}, [&](Between&) {
        RaycastHit hit;
        seen = Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit) && hit.gameObject()->name == "shot" && !hit.rigidbody();
    });
    EXPECT_TRUE(seen);
    EXPECT_EQ(shot->GetComponent<Collider>()->attachedRigidbody(), shot->GetComponent<Rigidbody>());
    EXPECT_EQ(physics().bodyCount(), 1);
    EXPECT_EQ(physics().colliderCount(), 1);

    // The body switched off before its OnEnable: the ball stays a static collider.
    GameObject* still = BuildBall({4, 1, 0}, [](Between& b) { b.GetComponent<Rigidbody>()->enabled(false); });
    EXPECT_EQ(still->GetComponent<Collider>()->attachedRigidbody(), nullptr);
    EXPECT_TRUE(still->GetComponent<Collider>()->simulated());
    EXPECT_EQ(physics().bodyCount(), 1);
    EXPECT_EQ(physics().colliderCount(), 2);
    world.StepSeconds(0.2);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({4, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.gameObject(), still);

    // The object switched off in between: nothing joins, and it joins whole when back.
    GameObject* later = BuildBall({8, 1, 0}, [first = true](Between& b) mutable {
        if (first) b.gameObject().SetActive(false);
        first = false;
    });
    EXPECT_FALSE(later->GetComponent<Collider>()->simulated());
    EXPECT_EQ(physics().colliderCount(), 2);
    later->SetActive(true);
    EXPECT_EQ(later->GetComponent<Collider>()->attachedRigidbody(), later->GetComponent<Rigidbody>());
    EXPECT_EQ(physics().bodyCount(), 2);
    EXPECT_EQ(physics().colliderCount(), 3);
}

TEST_F(BuildScene, ABodySleepingWhereTheCopyAppearsWakesUp) {
    Box("floor", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* ball = Ball("ball", {0, 0.5f, 0}, 0.5f);
    Rigidbody* resting = Dynamic(ball);
    world.StepSeconds(0.1);
    resting->Sleep();
    ASSERT_TRUE(resting->IsSleeping());
    BuildBall({3, 0.5f, 0});  // elsewhere: it sleeps on
    EXPECT_TRUE(resting->IsSleeping());
    BuildBall({0, 0.9f, 0});
    EXPECT_FALSE(resting->IsSleeping());
}

}  // namespace
}  // namespace fl::test
