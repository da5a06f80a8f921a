// Bad sizes, poses and query arguments are logged, left out and never crash.
#include <limits>

#include "engine/core/Log.h"
#include "tests/engine/physics/PhysicsScene.h"

namespace fl::test {
namespace {

// NaN compares false with everything, itself included, so a plain range check such as x < 0 lets
// it through. That is why the tests pass it as well as zero and negative values.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST_F(PhysicsScene, DegenerateSizesAreLoggedOnceAndLeftOut) {
    LogCapture log;
    GameObject* flat = Box("flat", {0, 0, 5}, {2, 0, 2});
    GameObject* negative = Ball("negative", {0, 0, 10}, -1);
    GameObject* capsule = Object("capsule", {0, 0, 15});
    capsule->AddComponent<CapsuleCollider>(0.5f, 2.f, 3);  // no fourth axis
    GameObject* squashed = Box("squashed", {0, 0, 20}, {1, 1, 1});
    // The box size is valid here. The zero comes from the scale, which makes the box 1 x 0 x 1 in
    // the world.
    squashed->transform().localScale({1, 0, 1});
    Box("good", {0, 0, 25}, {1, 1, 1});
    world.StepSeconds(0.5);
    flat->transform().position({0, 0, 6});  // moving it does not log again
    world.StepSeconds(0.5);

    // One error for each of the four bad colliders, however many steps ran and although one of
    // them moved in between.
    EXPECT_EQ(log.Count(LogLevel::Error), 4u);
    EXPECT_TRUE(log.Contains("'flat'"));
    EXPECT_TRUE(log.Contains("box size (2, 0, 2)"));
    EXPECT_TRUE(log.Contains("'negative'"));
    EXPECT_TRUE(log.Contains("capsule direction 3"));
    EXPECT_TRUE(log.Contains("'squashed'"));
    for (GameObject* go : {flat, negative, capsule, squashed}) EXPECT_FALSE(go->GetComponent<Collider>()->simulated());
    RaycastHit hit;
    // All five objects stand in line on +Z, so a ray that reaches "good" at z 25 shows that
    // queries do not see the four before it.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject()->name, "good");

    // Fixed, it takes part again.
    flat->GetComponent<BoxCollider>()->size({2, 2, 2});
    // No step runs between the new size and these checks, so the setter alone must bring the
    // collider back. It now spans z 5 to 7, well in front of "good".
    EXPECT_TRUE(flat->GetComponent<Collider>()->simulated());
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject(), flat);
}

TEST_F(PhysicsScene, ANaNPoseIsLoggedOnceAndSkippedUntilFixed) {
    LogCapture log;
    Box("floor", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* post = Box("post", {0, 0, 5}, {1, 1, 1});
    GameObject* ball = Ball("ball", {0, 3, 0}, 0.5f);
    Dynamic(ball);
    GameObject* other = Ball("other", {3, 3, 0}, 0.5f);
    Dynamic(other);
    // One NaN component is enough to spoil a pose: x for the static post, y for the body.
    post->transform().position({kNaN, 0, 5});
    ball->transform().position({0, kNaN, 0});
    world.StepSeconds(1.0);
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    EXPECT_TRUE(log.Contains("'post'"));
    EXPECT_TRUE(log.Contains("'ball'"));
    EXPECT_NEAR(other->transform().position().y, 0.5f, 0.05f);  // the rest carries on
    // A post still in the scene at z 5 would be hit at 4.5 m. The ray also runs along the floor's
    // top face, which does not count as a hit.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));

    post->transform().position({0, 0, 5});
    ball->transform().position({0, 3, 0});
    world.StepSeconds(1.5);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f);
    // The count is still 2, so going back to a valid pose logs nothing.
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
}

TEST_F(PhysicsScene, BadQueryArgumentsAreLoggedAndFindNothing) {
    Box("wall", {0, 0, 5}, {4, 4, 1});
    LogCapture log;
    RaycastHit hit;
    const Vector3 nan{kNaN, 0, 0};
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::zero, hit));
    EXPECT_FALSE(Physics::Raycast(nan, {0, 0, 1}, hit));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, nan));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, kNaN));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, -1));
    EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, -0.5f, {0, 0, 1}, hit));
    EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, kNaN, {0, 0, 1}, hit));
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 5}, -1).empty());
    EXPECT_TRUE(Physics::OverlapSphere(nan, 1).empty());
    EXPECT_TRUE(Physics::RaycastAll({0, 0, 0}, Vector3::zero).empty());
    // One RaycastHit is handed to all the failing casts, and none of them may leave a collider in
    // it.
    EXPECT_EQ(hit.collider, nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 10u);
    EXPECT_TRUE(log.Contains("Physics.Raycast: the direction is zero"));
    EXPECT_TRUE(log.Contains("Physics.SphereCast: the radius -0.5 must be a number >= 0"));
    // Good calls after bad ones still work.
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 3}, hit));
    // The direction has length 3, yet the distance is in metres and not in multiples of it: the
    // wall's near face is at 5 - 0.5 = 4.5.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
}

TEST_F(PhysicsScene, BadBodySettingsAreRefused) {
    GameObject* ball = Ball("ball", {0, 0, 0}, 0.5f);
    Rigidbody* rb = Dynamic(ball, false);
    LogCapture log;
    rb->mass(0);
    rb->mass(-3);
    rb->drag(kNaN);
    rb->AddForce({kNaN, 0, 0});
    rb->AddExplosionForce(10, {0, 0, 0}, -1);
    EXPECT_EQ(log.Count(LogLevel::Error), 5u);
    EXPECT_EQ(rb->mass(), 1.f);
    // With the mass still 1, an impulse of 1 gives 1 m/s. Had the NaN drag or force got through,
    // the velocity would be NaN and the check below would fail.
    rb->AddForce({0, 0, 1}, ForceMode::Impulse);
    Step();
    EXPECT_NEAR(rb->velocity().z, 1.f, 1e-5f);
}

}  // namespace
}  // namespace fl::test
