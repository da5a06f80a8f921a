// Trigger and collision enters: who hears of them, how often, and when they stop.
#include "tests/engine/physics/PhysicsScene.h"

namespace fl::test {
namespace {

using Names = std::vector<std::string>;

// Walks its transform along +X each frame, as a navigation agent moves an object.
struct Walker : Behaviour {
    float speed = 3;
    // Moves only the transform and never touches the body, so the physics has to pick the movement
    // up from there. A speed of 0 parks the object without removing the behaviour.
    void Update() override { transform().Translate(Vector3(speed * Time::deltaTime(), 0, 0), Space::World); }
};

class ContactScene : public PhysicsScene {
protected:
    // A trigger cube reaching 1 m from its centre along each axis. It has no body, so an enter
    // needs a body on the other side.
    GameObject* Zone(const std::string& name, const Vector3& position) {
        GameObject* go = Box(name, position, {2, 2, 2});
        go->GetComponent<Collider>()->isTrigger(true);
        return go;
    }
    // The body is kinematic so that gravity and contacts leave its path to the Walker alone.
    GameObject* KinematicWalker(const std::string& name, const Vector3& position) {
        GameObject* go = Ball(name, position, 0.4f);
        Dynamic(go)->isKinematic(true);
        go->AddComponent<Walker>();
        return go;
    }
};

TEST_F(ContactScene, AKinematicBodyWalkingIntoATriggerEntersOnceOnBothSides) {
    GameObject* zone = Zone("zone", {5, 0, 0});
    auto* zoneLog = zone->AddComponent<ContactLog>();
    GameObject* player = KinematicWalker("player", {0, 0, 0});
    auto* playerLog = player->AddComponent<ContactLog>();
    // The zone's near face is at x 4 and the ball's radius is 0.4, so they touch at x 3.6, or 3.6
    // / 3 = 1.2 s. After 2 s the centre is at about x 6 and the ball leaves at 6.4, so a longer
    // run or a higher speed would break the test.
    world.StepSeconds(2.0);  // reaches the zone after about 1.2 s and stays inside
    EXPECT_EQ(zoneLog->triggers, Names{"player"});
    EXPECT_EQ(playerLog->triggers, Names{"zone"});
    EXPECT_TRUE(zoneLog->collisions.empty());

    // Out and back in: a new enter.
    player->GetComponent<Walker>()->speed = 0;
    player->transform().position({0, 0, 0});
    // The physics has to step while the ball is outside, or it would not see the overlap end and
    // the return would be no new enter.
    world.StepSeconds(0.1);
    player->transform().position({5, 0, 0});
    world.StepSeconds(0.1);
    // The extra parentheses keep the comma inside the braces from splitting the macro's argument.
    EXPECT_EQ(zoneLog->triggers, (Names{"player", "player"}));
}

TEST_F(ContactScene, CollidersWithoutABodyNeverReportEachOther) {
    GameObject* zone = Zone("zone", {5, 0, 0});
    auto* zoneLog = zone->AddComponent<ContactLog>();
    GameObject* crate = Box("crate", {0, 0, 0}, {1, 1, 1});
    auto* crateLog = crate->AddComponent<ContactLog>();
    // In 2 s the crate goes from x 0 to about 6, through the zone and the post. The logs stay
    // empty because no body is involved, not because nothing overlaps.
    crate->AddComponent<Walker>();
    GameObject* post = Box("post", {5, 0, 0}, {0.5f, 3, 0.5f});  // static inside static
    world.StepSeconds(2.0);
    EXPECT_TRUE(zoneLog->triggers.empty());
    EXPECT_TRUE(crateLog->triggers.empty());
    EXPECT_TRUE(crateLog->collisions.empty());
    (void)post;
}

TEST_F(ContactScene, ATriggerDisabledInItsCallbackReportsNoMoreEnters) {
    GameObject* zone = Zone("zone", {0, 0, 0});
    auto* zoneLog = zone->AddComponent<ContactLog>();
    auto* zoneCollider = zone->GetComponent<Collider>();
    // Runs while the step's enters are being delivered, so the second body's enter is still to
    // come when the collider goes off.
    zoneLog->onTrigger = [&](Collider&) { zoneCollider->enabled(false); };
    // Two bodies arrive in the same step.
    GameObject* a = Ball("a", {0.5f, 0, 0}, 0.3f);
    Dynamic(a, false)->isKinematic(true);
    GameObject* b = Ball("b", {-0.5f, 0, 0}, 0.3f);
    Dynamic(b, false)->isKinematic(true);
    auto* aLog = a->AddComponent<ContactLog>();
    auto* bLog = b->AddComponent<ContactLog>();
    world.StepSeconds(0.5);
    EXPECT_EQ(zoneLog->triggers.size(), 1u);
    // An enter is told to both sides or to neither. Which body comes first is left open, so the
    // test checks the sum of the two logs.
    EXPECT_EQ(aLog->triggers.size() + bLog->triggers.size(), 1u);

    // Enabled again with both still inside: both enter.
    zoneLog->onTrigger = nullptr;
    zoneCollider->enabled(true);
    world.StepSeconds(0.5);
    // 1 + 2 = 3: disabling the collider ended the first overlap too, so the body already reported
    // enters a second time.
    EXPECT_EQ(zoneLog->triggers.size(), 3u);
    EXPECT_EQ(aLog->triggers.size() + bLog->triggers.size(), 3u);
}

TEST_F(ContactScene, ATriggerMovedOntoASleepingBodyStillReportsIt) {
    Box("floor", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* crate = Box("crate", {0, 0.5f, 0}, {1, 1, 1});
    Rigidbody* rb = Dynamic(crate);
    world.StepSeconds(3.0);
    // The case is only tested if the crate really sleeps, hence an assert and not an expect.
    ASSERT_TRUE(rb->IsSleeping());
    GameObject* zone = Zone("zone", {10, 0, 0});
    auto* zoneLog = zone->AddComponent<ContactLog>();
    // Lets the zone take part at x 10 first, so that what follows is a move of a known collider
    // and not the arrival of a new one.
    world.StepSeconds(0.1);
    zone->transform().position({0, 0.5f, 0});
    world.StepSeconds(0.1);
    EXPECT_EQ(zoneLog->triggers, Names{"crate"});
    // Resting on a floor that is taken away, it falls.
    world.StepSeconds(3.0);
    ASSERT_TRUE(rb->IsSleeping());
    world.Destroy(world.Find("floor"));
    world.StepSeconds(0.5);
    // Half a second of free fall is about 1.2 m, from 0.5 down to about -0.7. A crate left asleep
    // would still hang at 0.5.
    EXPECT_LT(crate->transform().position().y, -0.5f);
}

TEST_F(ContactScene, BehavioursOnTheBodysObjectHearOfItsChildColliders) {
    GameObject* zone = Zone("zone", {0, 0, 0});
    GameObject* root = Object("soldier", {-5, 0, 0});
    Dynamic(root, false)->isKinematic(true);
    auto* rootLog = root->AddComponent<ContactLog>();
    rootLog->enabled(false);  // contacts reach disabled behaviours too
    // The body sits on the root and the only collider on this child, so moving the root has to
    // carry the collider into the zone.
    GameObject* hitBox = Object("hitbox", {-5, 0.5f, 0}, &root->transform());
    hitBox->AddComponent<CapsuleCollider>(0.3f, 1.8f);
    auto* hitBoxLog = hitBox->AddComponent<ContactLog>();
    auto* zoneLog = zone->AddComponent<ContactLog>();
    root->transform().position({0, 0, 0});
    world.StepSeconds(0.1);
    EXPECT_EQ(rootLog->triggers, Names{"zone"});
    EXPECT_EQ(hitBoxLog->triggers, Names{"zone"});
    // The zone is told of the collider's own object, not of the object that holds the body.
    EXPECT_EQ(zoneLog->triggers, Names{"hitbox"});
}

TEST_F(ContactScene, ADynamicBodyLandingReportsOneCollisionEnterToEachSide) {
    GameObject* floor = Box("floor", {0, -0.5f, 0}, {20, 1, 20});
    auto* floorLog = floor->AddComponent<ContactLog>();
    GameObject* ball = Ball("ball", {0, 2, 0}, 0.5f);
    Rigidbody* rb = Dynamic(ball);
    auto* ballLog = ball->AddComponent<ContactLog>();
    world.StepSeconds(3.0);
    // The ball lands after about 0.55 s and rests on the floor for the remaining time, yet the
    // lasting contact adds no further enter.
    EXPECT_EQ(ballLog->collisions, Names{"floor"});
    EXPECT_EQ(floorLog->collisions, Names{"ball"});
    EXPECT_EQ(ballLog->lastCollision.collider, floor->GetComponent<Collider>());
    // The normal points from the other collider towards this one.
    ExpectNear(ballLog->lastCollision.normal, {0, 1, 0}, 1e-3f);
    ExpectNear(floorLog->lastCollision.normal, {0, -1, 0}, 1e-3f);
    ExpectNear(ballLog->lastCollision.point, {0, 0, 0}, 0.02f);
    // Falling 1.5 m: about 5.4 m/s at impact.
    EXPECT_NEAR(ballLog->lastCollision.relativeVelocity.magnitude(), 5.4f, 0.3f);
    // At rest on the floor, written back to the transform.
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(rb->position().y, 0.5f, 0.02f);
    EXPECT_TRUE(floorLog->triggers.empty());
}

}  // namespace
}  // namespace fl::test
