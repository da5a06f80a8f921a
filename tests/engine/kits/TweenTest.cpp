/*
 * Creates tweens through the static Tween functions, steps a World at 60 frames a second and
 * compares the animated values, handles and callbacks at chosen frames. Settings are chained onto
 * a new tween before the first step. From then on the World's clock drives it, scaled by timeScale
 * unless SetUpdate(true) was given. A handle may outlive its tween, so several tests keep one to
 * see whether the tween has ended. The ease curves are also checked directly, with no World
 * involved.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/kits/Tween.h"
#include "engine/kits/TweenSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace fl::test {
namespace {

constexpr float kTol = 1e-4f;

// A tolerance of 0 asks for exact equality. The tests pass it where a tween has ended and must sit
// on its end value with no rounding left over.
void ExpectNear(Vector3 actual, Vector3 expected, float tol = kTol) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

TEST(Tween, DelayEaseAndCompletionFollowScaledTime) {
    World world;  // 60 Hz
    GameObject* coin = world.CreateGameObject("coin");
    int completed = 0;
    Tween move = Tween::Move(coin->transform(), {10, 0, 0}, 1.0f)
                     .SetDelay(0.5f)
                     .SetEase(Ease::InQuad)
                     .OnComplete([&] { ++completed; });

    world.StepFrames(15);
    ExpectNear(coin->transform().position(), {0, 0, 0});
    // The start value is taken when the delay is over, not when the tween was made.
    coin->transform().position({2, 0, 0});
    // This brings the total to 30 frames, the whole 0.5 s delay, so the coin still rests where it
    // was just put.
    world.StepFrames(15);
    ExpectNear(coin->transform().position(), {2, 0, 0});

    world.StepFrames(30);  // half the duration: InQuad gives a quarter of the way
    ExpectNear(coin->transform().position(), {2 + 8 * 0.25f, 0, 0});

    world.time().timeScale = 0;  // paused game: the tween holds
    world.StepFrames(100);
    ExpectNear(coin->transform().position(), {4, 0, 0});
    EXPECT_EQ(completed, 0);

    world.time().timeScale = 2;  // the remaining half second of game time in a quarter second
    // At double speed each frame covers 1/30 s, so the remaining 0.5 s needs 15 frames. After 14
    // only about 0.467 s has passed, and the single step below finishes the tween.
    world.StepFrames(14);
    EXPECT_EQ(completed, 0);
    world.Step();
    EXPECT_EQ(completed, 1);
    ExpectNear(coin->transform().position(), {10, 0, 0}, 0);
    EXPECT_FALSE(move.IsActive()) << "a finished tween is killed";
    // Further frames show that a finished tween does not complete a second time.
    world.StepFrames(10);
    EXPECT_EQ(completed, 1);
}

TEST(Tween, IndependentUpdateRunsWhileTheGameIsPaused) {
    World world;
    GameObject* panel = world.CreateGameObject("panel");
    // Starting at -1 makes the later check for 0 prove that the setter really was called with the
    // start value while time stood still.
    float value = -1;
    Tween::Scale(panel->transform(), 2.f, 0.5f).SetEase(Ease::Linear).SetUpdate(true);
    Tween::Value(0, 100, 1.0f, [&](float v) { value = v; }).SetEase(Ease::Linear);
    world.time().timeScale = 0;
    // Fifteen real frames are half of the 0.5 s scale tween, so the scale is halfway from 1 to 2
    // on each axis.
    world.StepFrames(15);
    ExpectNear(panel->transform().localScale(), {1.5f, 1.5f, 1.5f});
    EXPECT_FLOAT_EQ(value, 0) << "a scaled tween starts but does not move";
    world.StepFrames(15);
    ExpectNear(panel->transform().localScale(), {2, 2, 2}, 0);
}

TEST(Tween, DiesWithItsTargetOrLinkWithoutCompleting) {
    World world;
    GameObject* coin = world.CreateGameObject("coin");
    GameObject* owner = world.CreateGameObject("owner");
    int completed = 0;
    float last = 0;
    Tween scale = Tween::Scale(coin->transform(), 3.f, 1.f).OnComplete([&] { ++completed; });
    // A value tween animates no object of its own; SetLink is what ties its life to the owner.
    Tween value = Tween::Value(0, 1, 1.f, [&](float v) { last = v; }).SetLink(*owner).OnComplete([&] { ++completed; });
    world.StepFrames(10);
    Destroy(coin);
    Destroy(owner);
    world.Step();  // destroyed at the end of this frame
    // Read after the frame that destroys the owner, since the tween may still call its setter
    // during that frame.
    const float lastSeen = last;
    // Two seconds are twice the duration, so a tween that had survived would have completed by
    // now.
    world.StepFrames(120);
    EXPECT_FALSE(scale.IsActive());
    EXPECT_FALSE(value.IsActive());
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(last, lastSeen);
    EXPECT_EQ(world.GetSystem<TweenSystem>().ActiveCount(), 0u);
    // Calls on dead handles do nothing.
    scale.SetEase(Ease::OutBack).Restart().Complete();
    EXPECT_EQ(completed, 0);
}

TEST(Tween, KillByTargetOrHandleWithOrWithoutCompleting) {
    World world;
    GameObject* a = world.CreateGameObject("a");
    GameObject* b = world.CreateGameObject("b");
    std::vector<std::string> done;
    Tween::Move(a->transform(), {5, 0, 0}, 1.f).OnComplete([&] { done.push_back("a move"); });
    Tween::Scale(a->transform(), 2.f, 1.f).OnComplete([&] { done.push_back("a scale"); });
    Tween bMove = Tween::Move(b->transform(), {0, 5, 0}, 1.f).OnComplete([&] { done.push_back("b move"); });
    Tween bScale = Tween::Scale(b->transform(), 4.f, 1.f).OnComplete([&] { done.push_back("b scale"); });
    // Six frames are 0.1 s of one second, which leaves each tween started but far from its end.
    // The bounds at the bottom of the test rely on this.
    world.StepFrames(6);

    // The scene object stands for its transform.
    EXPECT_EQ(Tween::Kill(*a), 2);
    // The count of 2 above covers the move and the scale, so nothing is left running on this
    // transform.
    EXPECT_FALSE(Tween::IsTweening(a->transform()));
    bMove.Kill(true);  // jumps to the end and completes
    ExpectNear(b->transform().position(), {0, 5, 0}, 0);
    // Killing by handle without asking for completion leaves the scale where it stands, short of
    // 4, and its callback does not run.
    Tween::Kill(bScale);
    world.StepFrames(120);
    EXPECT_EQ(done, std::vector<std::string>{"b move"});
    EXPECT_LT(a->transform().position().x, 5.f);
    EXPECT_GT(a->transform().position().x, 0.f);
    EXPECT_LT(b->transform().localScale().x, 4.f);
}

TEST(Tween, LoopsRestartOrYoyo) {
    World world;
    GameObject* go = world.CreateGameObject("pulse");
    int completed = 0;
    Tween::MoveLocal(go->transform(), {1, 0, 0}, 0.5f)
        .SetEase(Ease::Linear)
        .SetLoops(2, LoopType::Yoyo)
        .OnComplete([&] { ++completed; });
    world.StepFrames(15);
    ExpectNear(go->transform().localPosition(), {0.5f, 0, 0});
    // Frame 45 is 0.75 s. The first 0.5 s went out to 1 and the next 0.25 s came halfway back.
    world.StepFrames(30);  // 0.25 s into the way back
    ExpectNear(go->transform().localPosition(), {0.5f, 0, 0});
    // With two yoyo loops the tween ends where it began, and OnComplete runs once for the whole
    // set, not once per loop.
    world.StepFrames(15);
    ExpectNear(go->transform().localPosition(), {0, 0, 0}, 0);
    EXPECT_EQ(completed, 1);

    GameObject* spinner = world.CreateGameObject("spinner");
    // A loop count of -1 repeats without end, so the handle is still playing after any number of
    // frames.
    Tween forever = Tween::MoveLocal(spinner->transform(), {0, 2, 0}, 0.5f).SetEase(Ease::Linear).SetLoops(-1);
    world.StepFrames(45);  // one and a half loops
    // The second pass starts again from 0: halfway through it y is 1, where passes that added up
    // would give 3.
    ExpectNear(spinner->transform().localPosition(), {0, 1, 0});
    EXPECT_TRUE(forever.IsPlaying());
}

TEST(Tween, RotateToZeroWithTheFlashEaseBlinksAndLands) {
    World world;
    GameObject* coin = world.CreateGameObject("coin");
    const Quaternion start = Quaternion::Euler(0, 0, 90);
    coin->transform().rotation(start);
    Tween::Rotate(coin->transform(), Vector3{0, 0, 0}, 0.5f).SetEase(Ease::Flash);
    world.StepFrames(6);  // fraction 0.2: the first blink reaches the end
    EXPECT_LT(Quaternion::Angle(coin->transform().rotation(), Quaternion::identity), 0.1f);
    world.StepFrames(6);  // 0.4: back at the start
    EXPECT_LT(Quaternion::Angle(coin->transform().rotation(), start), 0.1f);
    // The last 18 frames carry the fraction from 0.4 to 1, through another blink at 0.6 and back
    // at 0.8, before it settles on the end.
    world.StepFrames(18);
    EXPECT_LT(Quaternion::Angle(coin->transform().rotation(), Quaternion::identity), 0.01f);
}

TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndTheNamedOnesHaveTheirShape) {
    // The loop relies on the enumerators being consecutive, with InOutFlash the last. An ease
    // added after it would not be covered until this bound is moved.
    for (int i = 0; i <= static_cast<int>(Ease::InOutFlash); ++i) {
        const auto e = static_cast<Ease>(i);
        // Both ends are compared exactly, because a tween that finishes must land on its end value
        // without residue.
        EXPECT_EQ(EvaluateEase(e, 0), 0) << EaseName(e);
        EXPECT_EQ(EvaluateEase(e, 1), 1) << EaseName(e);
        EXPECT_EQ(ParseEase(EaseName(e)), e);
    }
    // The quadratic rows can be worked by hand: InQuad is 0.5 * 0.5 = 0.25 and OutQuad mirrors it
    // as 1 - 0.25. InOutQuad at 0.25 is 2 * 0.0625 = 0.125, and at 0.75 it is 1 - 0.125. OutBack
    // mirrors InBack in the same way.
    struct Case {
        Ease ease;
        float t, expected;
    } cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InOutSine, 0.25f, (1 - std::cos(3.14159265f / 4)) / 2},
        {Ease::InBack, 0.5f, -0.0876975f},   // dips below the start
        {Ease::OutBack, 0.5f, 1.0876975f},   // overshoots the end
        {Ease::Flash, 0.2f, 1},
        {Ease::Flash, 0.4f, 0},
        {Ease::Flash, 0.6f, 1},
        {Ease::Flash, 0.8f, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.expected, 1e-4f) << EaseName(c.ease) << " at " << c.t;
    // Names must match in case too; an unknown one gives an empty result, not a default ease.
    EXPECT_FALSE(ParseEase("outback"));
}

TEST(Tween, UiAnchoredPositionAndFades) {
    World world;
    GameObject* canvas = world.CreateGameObjectWith<RectTransform>("canvas");
    GameObject* panel = world.CreateGameObjectWith<RectTransform>("panel", &canvas->transform());
    auto* rect = dynamic_cast<RectTransform*>(&panel->transform());
    // An assert and not an expect: the lines below dereference rect, so the test must stop here if
    // the cast fails.
    ASSERT_NE(rect, nullptr);
    auto* group = panel->AddComponent<CanvasGroup>();
    auto* image = world.CreateGameObjectWith<RectTransform>("icon", rect)->AddComponent<Image>();
    rect->anchoredPosition({0, -200});
    Tween::AnchoredPosition(*rect, {0, 0}, 0.5f).SetEase(Ease::Linear);
    Tween::Fade(*group, 0.f, 0.5f).SetEase(Ease::Linear);
    Tween::Fade(*image, 0.5f, 0.5f).SetEase(Ease::Linear);
    // Halfway through, y has gone from -200 to -100. Both alphas start at 1, so the group fading
    // to 0 reads 0.5 and the icon fading to 0.5 reads 0.75.
    world.StepFrames(15);
    EXPECT_NEAR(rect->anchoredPosition().y, -100, 1e-3f);
    EXPECT_NEAR(group->alpha, 0.5f, 1e-4f);
    EXPECT_NEAR(image->color.a, 0.75f, 1e-4f);
    world.StepFrames(15);
    EXPECT_EQ(rect->anchoredPosition().y, 0);
    EXPECT_EQ(group->alpha, 0);
}

TEST(Tween, BadDurationsAndDelaysAreLoggedAndReadAsZero) {
    World world;
    GameObject* go = world.CreateGameObject("go");
    // The capture has to exist before the tween is built, because both warnings are logged while
    // the calls are being chained, before any step.
    LogCapture log;
    int completed = 0;
    Tween::Move(go->transform(), {1, 0, 0}, NAN).SetDelay(-2).OnComplete([&] { ++completed; });
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
    // With duration and delay both read as zero, a single frame is enough to reach the end and
    // complete.
    world.Step();
    EXPECT_EQ(completed, 1);
    ExpectNear(go->transform().position(), {1, 0, 0}, 0);
}

}  // namespace
}  // namespace fl::test
