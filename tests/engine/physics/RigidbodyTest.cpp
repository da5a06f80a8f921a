// Forces, freeze flags, explosions, the transform as the authority, and scaled time.
#include "engine/core/ApplicationState.h"
#include "engine/math/Quaternion.h"
#include "tests/engine/physics/PhysicsScene.h"

namespace fl::test {
namespace {

// One step of 60 Hz, by which the checks below scale what a single Step() should change.
constexpr float kDt = 1.f / 60.f;

TEST_F(PhysicsScene, ForceModesChangeVelocityAsTheyShould) {
    struct Case {
        ForceMode mode;
        float expectedSpeed;  // after one step, pushing 6 along +Z on a 2 kg body
    } cases[] = {
        {ForceMode::Impulse, 3.f},
        {ForceMode::VelocityChange, 6.f},
        {ForceMode::Force, 6.f / 2.f * kDt},
        {ForceMode::Acceleration, 6.f * kDt},
    };
    float x = 0;
    for (const Case& c : cases) {
        // x grows before it is used, so the balls stand at 10, 20, 30 and 40 and cannot touch,
        // though the earlier ones stay in the world.
        GameObject* go = Ball("ball", {x += 10, 0, 0}, 0.5f);
        Rigidbody* rb = Dynamic(go, false);
        rb->mass(2);
        rb->AddForce({0, 0, 6}, c.mode);
        Step();
        EXPECT_NEAR(rb->velocity().z, c.expectedSpeed, 1e-4f) << int(c.mode);
        // The new speed already counts in the step that makes it: the impulse case moves 3 / 60 =
        // 0.05 m, not zero.
        EXPECT_NEAR(go->transform().position().z, c.expectedSpeed * kDt, 1e-4f) << int(c.mode);
    }
}

TEST_F(PhysicsScene, AnImpulseMovesADynamicBodyAndItsTransform) {
    GameObject* crate = Box("crate", {0, 0, 0}, {1, 1, 1});
    Rigidbody* rb = Dynamic(crate, false);
    rb->AddForce({2, 0, 0}, ForceMode::Impulse);
    world.StepSeconds(1.0);
    // No mass is set here, so 2 m in one second also relies on a default mass of 1 and on next to
    // no drag.
    EXPECT_NEAR(crate->transform().position().x, 2.f, 0.05f);
    EXPECT_NEAR(rb->position().x, crate->transform().position().x, 1e-6f);
    // Torque spins it about Y.
    rb->AddTorque({0, 5, 0}, ForceMode::VelocityChange);
    Step();
    EXPECT_NEAR(rb->angularVelocity().y, 5.f, 0.05f);
    // Angle() is in degrees while the spin is in radians: 5 rad/s for 1/60 s is about 4.8 degrees,
    // hence a limit of 3.
    EXPECT_GT(Quaternion::Angle(crate->transform().rotation(), Quaternion::identity), 3.f);
}

TEST_F(PhysicsScene, FrozenAxesHoldUnderGravityImpulsesAndTorque) {
    Box("floor", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* crate = Box("crate", {0, 3, 0}, {1, 1, 1});
    Rigidbody* rb = Dynamic(crate);
    rb->constraints(RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotation);
    rb->AddForce({5, 0, 5}, ForceMode::VelocityChange);
    rb->AddTorque({3, 3, 3}, ForceMode::VelocityChange);
    rb->velocity({4, 0, 1});
    // Half a second of falling takes the crate from 3 to about 1.8, so it is still clear of the
    // floor and no contact can be what holds X or the rotation.
    world.StepSeconds(0.5);
    const Vector3 p = crate->transform().position();
    // Exact on purpose: a frozen axis may not drift even by a rounding error, though both a push
    // and a set velocity aimed along it.
    EXPECT_EQ(p.x, 0.f);
    EXPECT_GT(p.z, 0.3f);
    EXPECT_LT(p.y, 2.5f);  // still falls
    EXPECT_EQ(rb->velocity().x, 0.f);
    EXPECT_EQ(crate->transform().rotation(), Quaternion::identity);

    // Y frozen too: it hangs in the air.
    rb->constraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    // The crate is falling at nearly 5 m/s when Y is frozen, so an unchanged height shows that the
    // freeze also stops motion already under way.
    const float y = crate->transform().position().y;
    world.StepSeconds(0.5);
    EXPECT_EQ(crate->transform().position().y, y);
}

TEST_F(PhysicsScene, ExplosionForceFallsOffWithDistanceAndLifts) {
    // Bodies on the ground plane at 1, 3 and 6 m from a blast of radius 5.
    Rigidbody* near = Dynamic(Ball("near", {1, 0, 0}, 0.2f), false);
    Rigidbody* mid = Dynamic(Ball("mid", {-3, 0, 0}, 0.2f), false);
    Rigidbody* far = Dynamic(Ball("far", {0, 0, 6}, 0.2f), false);
    for (Rigidbody* rb : {near, mid, far}) rb->AddExplosionForce(10, {0, 0, 0}, 5, 0, ForceMode::VelocityChange);
    // The strength falls linearly to zero at the radius: 1 m away leaves 10 * 0.8 = 8, 3 m leaves
    // 4, and 6 m is out of reach. Distance runs to the body's centre, so the ball radius of 0.2
    // does not enter. VelocityChange acts at once, so no step is needed before reading.
    EXPECT_NEAR(near->velocity().magnitude(), 10 * (1 - 1 / 5.f), 1e-4f);
    EXPECT_NEAR(mid->velocity().magnitude(), 10 * (1 - 3 / 5.f), 1e-4f);
    ExpectNear(near->velocity().normalized(), {1, 0, 0});
    ExpectNear(mid->velocity().normalized(), {-1, 0, 0});
    EXPECT_EQ(far->velocity(), Vector3::zero);

    // The upwards modifier throws bodies beside the blast up as well as out.
    Rigidbody* lifted = Dynamic(Ball("lifted", {0, 0, -2}, 0.2f), false);
    lifted->AddExplosionForce(10, {0, 0, 0}, 5, 2, ForceMode::VelocityChange);
    const Vector3 v = lifted->velocity();
    // The modifier lowers the blast centre for the direction only. The strength still uses the
    // true distance of 2 m, giving 6; the 2.83 m from the lowered centre would give about 4.3.
    EXPECT_NEAR(v.magnitude(), 10 * (1 - 2 / 5.f), 1e-4f);
    EXPECT_NEAR(v.y, -v.z, 1e-4f);  // from 2 m below the centre: 45 degrees up
    // Needed beside the check above, which a velocity of zero or one pointing down and inwards
    // would also pass.
    EXPECT_GT(v.y, 0.f);
}

TEST_F(PhysicsScene, NothingMovesAtTimeScaleZero) {
    GameObject* ball = Ball("ball", {0, 10, 0}, 0.5f);
    Rigidbody* rb = Dynamic(ball);
    // Pushed before time stops: the speed has to survive the pause, since the 0.4 m along X
    // checked at the end comes from it.
    rb->AddForce({1, 0, 0}, ForceMode::VelocityChange);
    world.time().timeScale = 0;
    world.StepSeconds(1.0);
    ExpectNear(ball->transform().position(), {0, 10, 0}, 0);
    world.time().timeScale = 1;
    world.StepSeconds(0.5);
    // Half a second of falling is about 1.2 m, so 9 is passed only if gravity works again after
    // the pause.
    EXPECT_LT(ball->transform().position().y, 9.f);
    EXPECT_GT(ball->transform().position().x, 0.4f);
}

TEST_F(PhysicsScene, TheTransformStaysTheAuthorityForDynamicBodies) {
    // An agent moves a dynamic body with Y and rotation frozen: the body goes where it is put.
    GameObject* player = Object("player", {0, 1, 0});
    player->AddComponent<CapsuleCollider>(0.4f, 1.8f);
    Rigidbody* rb = Dynamic(player);
    rb->constraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    for (int i = 1; i <= 30; ++i) {
        // The position is written before each step and must still hold after it, so the step has
        // to take the body's place from the transform instead of writing the old one back.
        player->transform().position({0.1f * float(i), 1, 0});
        Step();
        EXPECT_NEAR(player->transform().position().x, 0.1f * float(i), 1e-4f);
    }
    // Something pushed off the ground falls from where it was put.
    GameObject* crate = Box("crate", {0, 5, 0}, {1, 1, 1});
    Dynamic(crate);
    world.StepSeconds(0.2);
    crate->transform().position({10, 20, 0});
    Step();
    EXPECT_NEAR(crate->transform().position().x, 10.f, 1e-4f);
    // After 0.2 s of falling the crate does about 2 m/s, which is under 0.04 m in one step, so 0.1
    // is enough whether or not the move keeps that speed.
    EXPECT_NEAR(crate->transform().position().y, 20.f, 0.1f);
    EXPECT_LT(crate->transform().position().y, 20.f);
}

TEST_F(PhysicsScene, KinematicMovePositionArrivesAfterTheStepAndPushes) {
    GameObject* crate = Box("crate", {1.2f, 0, 0}, {1, 1, 1});
    Rigidbody* crateBody = Dynamic(crate, false);
    GameObject* pusher = Box("pusher", {0, 0, 0}, {1, 1, 1});
    Rigidbody* rb = Dynamic(pusher, false);
    rb->isKinematic(true);
    for (int i = 1; i <= 30; ++i) {
        rb->MovePosition({0.05f * float(i), 0, 0});
        // MovePosition only sets a target. Until the step runs, the transform still shows the
        // place reached in the round before.
        EXPECT_NEAR(pusher->transform().position().x, 0.05f * float(i - 1), 1e-5f);
        Step();
        EXPECT_NEAR(pusher->transform().position().x, 0.05f * float(i), 1e-5f);
    }
    // The faces start 0.2 m apart, at 0.5 and 0.7, and meet after about four rounds. The pusher
    // ends at 1.5 with its face at 2, so a crate that was not pushed would overlap it.
    EXPECT_GT(crate->transform().position().x, 1.6f);
    EXPECT_GT(crateBody->velocity().x, 0.f);
}

TEST_F(PhysicsScene, ChildCollidersMakeOneBodyThatLandsOnItsLowestPart) {
    Box("floor", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* root = Object("rig", {0, 5, 0});
    // Child positions are given in world space: this box spans 3.5 to 4.5 under a root at 5. Its
    // bottom is 1.5 m below the root, which is the resting height expected later, and the two
    // equal boxes put the centre of mass on the root.
    Object("low", {0, 4, 0}, &root->transform())->AddComponent<BoxCollider>(Vector3(1, 1, 1));
    Object("high", {0, 6, 0}, &root->transform())->AddComponent<BoxCollider>(Vector3(1, 1, 1));
    Rigidbody* rb = Dynamic(root);
    world.StepSeconds(3.0);
    EXPECT_NEAR(root->transform().position().y, 1.5f, 0.03f);
    EXPECT_NEAR(rb->worldCenterOfMass().y, 1.5f, 0.03f);
    EXPECT_NEAR(Quaternion::Angle(root->transform().rotation(), Quaternion::identity), 0.f, 1.f);
    EXPECT_EQ(physics().bodyCount(), 1);
    // The floor counts as a collider but not as a body, so the three are the floor and the two
    // child boxes.
    EXPECT_EQ(physics().colliderCount(), 3);
    // Taking the body away leaves its colliders as statics where they are.
    rb->enabled(false);
    EXPECT_EQ(physics().bodyCount(), 0);
    EXPECT_EQ(physics().colliderCount(), 3);
    RaycastHit hit;
    // From above, the ray meets the upper box first; a null rigidbody on the hit shows that the
    // collider no longer belongs to the disabled body.
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.gameObject()->name, "high");
    EXPECT_EQ(hit.rigidbody(), nullptr);
}

TEST_F(PhysicsScene, ADroppedWeaponLeavesItsCarrierAndFallsOnItsOwn) {
    Box("floor", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* player = Object("player", {0, 1, 0});
    player->AddComponent<CapsuleCollider>(0.4f, 2.f);
    Rigidbody* carrier = Dynamic(player, false);
    carrier->isKinematic(true);
    GameObject* gun = Object("gun", {0.5f, 1.5f, 0.5f}, &player->transform());
    gun->AddComponent<BoxCollider>(Vector3(0.1f, 0.2f, 0.6f));
    RaycastHit hit;
    // The ray runs at x = 0.5, past the capsule of radius 0.4, so only the gun can be hit. The hit
    // names the child object but reports the parent's body.
    ASSERT_TRUE(Physics::Raycast({0.5f, 1.5f, -5}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject(), gun);
    EXPECT_EQ(hit.rigidbody(), carrier);

    // Let go: a static prop where it was dropped, then a body of its own that falls.
    gun->transform().SetParent(nullptr);
    Step();
    // The same ray hits again only if detaching kept the gun's world position.
    ASSERT_TRUE(Physics::Raycast({0.5f, 1.5f, -5}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject(), gun);
    EXPECT_EQ(hit.rigidbody(), nullptr);
    Rigidbody* own = Dynamic(gun);
    world.StepSeconds(2.0);
    EXPECT_EQ(gun->GetComponent<Collider>()->attachedRigidbody(), own);
    EXPECT_NEAR(gun->transform().position().y, 0.1f, 0.02f);  // fell flat, on its 0.2 m side
    EXPECT_EQ(player->transform().position(), Vector3(0, 1, 0));
}

TEST_F(PhysicsScene, DepenetrationSpeedIsCapped) {
    // A crate sunk half a metre into the floor rises no faster than the cap allows.
    auto rise = [this](float cap) {
        // The cap belongs to the whole world, not to a body, so each call sets it before building
        // its pair.
        world.application().maxDepenetrationVelocity = cap;
        GameObject* floor = Box("floor", {0, -0.5f, 0}, {20, 1, 20});
        GameObject* crate = Box("crate", {0, 0, 0}, {1, 1, 1});  // bottom 0.5 m under the surface
        Dynamic(crate, false);
        Step();
        const float risen = crate->transform().position().y;
        world.Destroy(floor);
        world.Destroy(crate);
        // Steps once more after destroying the pair, because the next call builds its own in the
        // same place and must not meet the old one.
        Step();
        return risen;
    };
    // A cap of 1 m/s allows 1/60 m, about 0.017, in one step; the factor 1.05 leaves 5% for solver
    // error.
    EXPECT_LE(rise(1.f), 1.f * kDt * 1.05f);
    EXPECT_GT(rise(1.f), 0.f);
    // 3 * kDt is 0.05 m, three times what the low cap permits, so the cap itself must have been
    // the limit before.
    EXPECT_GT(rise(100.f), 3 * kDt);
}

TEST_F(PhysicsScene, SleepAndWakeUp) {
    Box("floor", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* crate = Box("crate", {0, 0.5f, 0}, {1, 1, 1});
    Rigidbody* rb = Dynamic(crate);
    world.StepSeconds(3.0);
    EXPECT_TRUE(rb->IsSleeping());
    rb->AddForce({0, 5, 0}, ForceMode::VelocityChange);
    // Checked before any step: the force itself wakes the body.
    EXPECT_FALSE(rb->IsSleeping());
    Step();
    // 5 m/s for one step lifts the crate by about 0.08 m, from 0.5 to 0.58.
    EXPECT_GT(crate->transform().position().y, 0.55f);
    // Put to sleep in mid-air, where gravity must not wake it.
    rb->Sleep();
    const Vector3 p = crate->transform().position();
    world.StepSeconds(0.5);
    ExpectNear(crate->transform().position(), p, 0);
    rb->WakeUp();
    world.StepSeconds(0.5);
    // This also shows that Sleep() drops the speed: had the upward 5 m/s survived, the crate would
    // now be more than a metre higher instead of back on the floor.
    EXPECT_LT(crate->transform().position().y, p.y);
}

}  // namespace
}  // namespace fl::test
