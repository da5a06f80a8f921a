/*
 * Checks transforms, hierarchy lookups, input and repeatable runs against a live World. The
 * transform tests write a pose or a parent and read back the derived world or local values at
 * once, without a step. The input tests queue or inject events and then step, since an event shows
 * up in Input in the frame that applies it. The last test joins both: scripted touches and seeded
 * random numbers move objects, and the hash of the final state is compared between runs.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"

namespace fl::test {
namespace {

// Compares by component with a tolerance, because rotations go through floating-point trigonometry
// and rarely land on exact values.
void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(TransformTest, WorldPoseFollowsTheParentChain) {
    World world;
    GameObject* parent = world.CreateGameObject("parent");
    parent->transform().position({10, 0, 0});
    parent->transform().rotation(Quaternion::Euler(0, 90, 0));
    parent->transform().localScale({2, 2, 2});
    GameObject* child = world.CreateGameObject("child", &parent->transform());
    child->transform().localPosition({0, 0, 1});
    // Forward of a parent turned right is +X; scale 2 doubles the offset.
    ExpectNear(child->transform().position(), {12, 0, 0});
    ExpectNear(child->transform().forward(), {1, 0, 0});

    // A world position is turned into a local one through the parent. The offset from the parent
    // is (-10, 5, 0); undoing the 90 degree turn and the scale of 2 gives a local position of (0,
    // 2.5, -5).
    child->transform().position({0, 5, 0});
    ExpectNear(child->transform().position(), {0, 5, 0});
    ExpectNear(parent->transform().InverseTransformPoint({0, 5, 0}), child->transform().localPosition());

    // Reparenting keeps the world pose, or the local one when asked.
    GameObject* other = world.CreateGameObject("other");
    other->transform().position({-3, 0, 0});
    child->transform().SetParent(&other->transform(), true);
    ExpectNear(child->transform().position(), {0, 5, 0});
    // With false the local numbers stay and the world pose may jump. The child count of 1 shows
    // that the earlier move to the other parent left no stale entry behind.
    child->transform().SetParent(&parent->transform(), false);
    EXPECT_EQ(parent->transform().childCount(), 1);
    EXPECT_EQ(&child->transform().root(), &parent->transform());
}

TEST(TransformTest, CameraOffsetConventionAndLookAt) {
    World world;
    Transform& t = world.CreateGameObject("rig")->transform();
    // (0.4, 0, -2) is right and behind.
    ExpectNear(t.TransformPoint({0.4f, 0, -2}), {0.4f, 0, -2});
    t.LookAt({0, 0, 10});
    ExpectNear(t.forward(), {0, 0, 1});
    // Facing +X puts the right side at -Z. The turn of 90 degrees about world up then carries
    // forward from +X to -Z.
    t.LookAt({10, 0, 0});
    ExpectNear(t.right(), {0, 0, -1});
    t.Rotate(Vector3::up, 90, Space::World);
    ExpectNear(t.forward(), {0, 0, -1});
    // Translate moves along the object's own axes by default: two units forward while facing -Z
    // end at z = -2.
    t.Translate({0, 0, 2});
    ExpectNear(t.position(), {0, 0, -2});
}

TEST(TransformTest, CyclesAreRefused) {
    World world;
    GameObject* a = world.CreateGameObject("a");
    GameObject* b = world.CreateGameObject("b", &a->transform());
    // b is already below a, so this would close a loop and a walk up to the root would never end.
    // The call leaves a without a parent.
    a->transform().SetParent(&b->transform());
    EXPECT_EQ(a->transform().parent(), nullptr);
}

TEST(TransformTest, ChildrenLookupsIncludeInactiveOnlyWhenAsked) {
    struct Tagged : Behaviour {};
    World world;
    GameObject* root = world.CreateGameObject("root");
    GameObject* mid = world.CreateGameObject("mid", &root->transform());
    GameObject* leaf = world.CreateGameObject("leaf", &mid->transform());
    auto* t = leaf->AddComponent<Tagged>();
    // Switching off the middle object hides the leaf from default lookups although the leaf's own
    // flag is untouched; switching it on again is enough to bring the leaf back.
    mid->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Tagged>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Tagged>(true), t);
    // The upward search starts at the object itself, so it finds the leaf's own Transform and not
    // the one of mid.
    EXPECT_EQ(leaf->GetComponentInParent<Transform>(true), &leaf->transform());
    EXPECT_EQ(root->transform().Find("mid/leaf"), &leaf->transform());
    mid->SetActive(true);
    EXPECT_EQ(root->GetComponentsInChildren<Tagged>().size(), 1u);
}

TEST(InputTest, TouchPhasesDeltasAndTheMouseFollowTheFirstFinger) {
    World world;
    ScriptedInput& in = world.input().Scripted();
    // The first number is the frame in which the event applies. Frame 3 has no event and is there
    // to show a finger at rest.
    in.Push({1, InputEventKind::TouchDown, 0, {100, 200}});
    in.Push({2, InputEventKind::TouchMove, 0, {130, 190}});
    in.Push({4, InputEventKind::TouchUp, 0, {130, 190}});

    world.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    world.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).deltaPosition.x, 30);
    // The mouse axes are the finger's movement times 0.1: 30 across gives 3, and 190 - 200 = -10
    // gives -1.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 3.f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -1.f);
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    world.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.f);
    world.Step();
    // A lifted finger stays readable for one frame as Ended, so game code can react to it; it is
    // gone in the next step.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    world.Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST(InputTest, KeysAndRecordingLines) {
    World world;
    std::vector<InputEvent> recorded;
    world.input().SetRecorder([&](const InputEvent& e) { recorded.push_back(e); });
    // The event is injected with frame 0, but the recorder gets it with the frame in which it was
    // applied, so a recording can be replayed at the right time.
    world.input().Inject({0, InputEventKind::KeyDown, static_cast<int>(KeyCode::Escape), {}});
    world.Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    world.Step();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].frame, 1) << "stamped with the frame that applied it";

    // 12.5 and -0.25 are exact in binary, so the round trip through text can be compared for
    // strict equality.
    const InputEvent e{42, InputEventKind::TouchMove, 3, {12.5f, -0.25f}};
    EXPECT_EQ(ToLine(e), "42 touch_move 3 12.5 -0.25");
    EXPECT_EQ(FromLine(ToLine(e)), e);
    std::string error;
    // A line that can't be parsed gives an empty result. The two below fail on a frame that is no
    // number and on a missing coordinate.
    EXPECT_FALSE(FromLine("12 touch_wiggle 0 1 2", &error));
    EXPECT_EQ(error, "unknown event kind 'touch_wiggle'");
    EXPECT_FALSE(FromLine("x touch_up 0 1 2", &error));
    EXPECT_FALSE(FromLine("1 touch_up 0 1", &error));
}

// The same seed and the same recorded input give the same world hash; another seed does not.
uint64_t RunScripted(uint64_t seed, const std::vector<InputEvent>& script) {
    World world;
    // Seeded before any object exists, so each draw in the run comes from a known state.
    world.random().InitState(seed);
    struct Wanderer : Behaviour {
        void Update() override {
            Random& r = GetWorld()->random();
            // Braces fix the order of evaluation: x is drawn before z. With ordinary call
            // parentheses the order would be up to the compiler, and so would the hash.
            Vector3 step{r.Range(-1.f, 1.f), 0, r.Range(-1.f, 1.f)};
            if (Input::touchCount() > 0) step += Vector3{Input::GetTouch(0).position.x * 0.001f, 0, 0};
            transform().position(transform().position() + step * Time::deltaTime());
        }
    };
    // The wanderers share one generator, so the hash also depends on the order in which they
    // update.
    for (int i = 0; i < 20; ++i) world.CreateGameObject("w" + std::to_string(i))->AddComponent<Wanderer>();
    world.input().Scripted().Push(script);
    world.StepFrames(120);
    return world.StateHash();
}

TEST(Determinism, SameSeedAndInputGiveTheSameHash) {
    const std::vector<InputEvent> script{{10, InputEventKind::TouchDown, 0, {500, 500}},
                                         {20, InputEventKind::TouchMove, 0, {700, 520}},
                                         {40, InputEventKind::TouchUp, 0, {700, 520}}};
    const uint64_t a = RunScripted(7, script);
    EXPECT_EQ(a, RunScripted(7, script));
    EXPECT_NE(a, RunScripted(8, script));
    auto moved = script;
    // One pixel changes the drift by just 0.001 units per second while the finger is down, which
    // is still enough to change the hash.
    moved[1].position.x = 701;
    EXPECT_NE(a, RunScripted(7, moved));
}

}  // namespace
}  // namespace fl::test
