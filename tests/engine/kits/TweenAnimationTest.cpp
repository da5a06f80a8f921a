/*
 * Plays authored tweens through TweenAnimation by string id and checks the transforms and
 * callbacks that result. Time moves only when a test steps its World at 60 frames a second, so
 * each frame count stands for an exact point on a tween: 30 frames are half of a one-second turn.
 * The first test takes its scene from a fixture, while the others build their own. Calls such as
 * PlayForward or Destroy show their effect in the frames stepped after them.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/kits/TweenAnimation.h"

namespace fl::test {
namespace {

float Yaw(const Transform& t) { return t.localEulerAngles().y; }

AuthoredTween Authored(std::string id, TweenAnimationType type, Vector3 end, float duration, bool autoPlay) {
    AuthoredTween t;
    t.id = std::move(id);
    t.type = type;
    t.endValue = end;
    t.duration = duration;
    t.autoPlay = autoPlay;
    return t;
}

struct Door {
    World world;
    GameObject* door = nullptr;
    TweenAnimation* anim = nullptr;
    std::vector<std::string> events;

    Door() {
        world.BeginBuild();
        door = world.CreateGameObject("cellDoor");
        AuthoredTween open;
        open.id = "open";
        open.type = TweenAnimationType::LocalRotate;
        open.endValue = {0, 90, 0};
        open.duration = 1;
        open.ease = Ease::Linear;
        open.autoPlay = false;
        // The callbacks capture this, so a Door must stay where it was constructed; a copy would
        // keep writing to the first one's events.
        open.onComplete = [this] { events.push_back("door opened"); };
        open.onRewind = [this] { events.push_back("door closed"); };
        anim = door->AddComponent<TweenAnimation>(std::vector<AuthoredTween>{open});
        world.EndBuild();
    }
};

TEST(TweenAnimation, PlaysForwardToCompletionAndBackwardsToTheStart) {
    Door d;
    d.world.StepFrames(30);
    EXPECT_NEAR(Yaw(d.door->transform()), 0, 1e-3f) << "not auto-played";

    d.anim->PlayForward("open");
    d.world.StepFrames(30);
    EXPECT_NEAR(Yaw(d.door->transform()), 45, 1e-2f);
    EXPECT_TRUE(d.anim->IsPlaying("open"));
    d.world.StepFrames(30);
    EXPECT_NEAR(Yaw(d.door->transform()), 90, 1e-3f);
    EXPECT_EQ(d.events, std::vector<std::string>{"door opened"});
    EXPECT_FALSE(d.anim->IsPlaying("open"));

    d.anim->PlayForward("open");  // already open: nothing
    d.world.StepFrames(10);
    EXPECT_EQ(d.events.size(), 1u);

    d.anim->PlayBackwards("open");  // from where it stands, with no delay
    // A quarter second of a linear 90 degree turn gives back 22.5 degrees: 90 - 22.5 = 67.5.
    d.world.StepFrames(15);
    EXPECT_NEAR(Yaw(d.door->transform()), 67.5f, 1e-2f);
    // Stop holds the pose. Had the tween kept running, the next 30 frames would have brought the
    // yaw down to 22.5.
    d.anim->Stop("open");
    d.world.StepFrames(30);
    EXPECT_NEAR(Yaw(d.door->transform()), 67.5f, 1e-2f);
    d.anim->Play("open");  // resumes backwards
    // The remaining 67.5 degrees at 90 per second take 0.75 s, which is exactly 45 frames, so
    // onRewind has just fired.
    d.world.StepFrames(45);
    EXPECT_NEAR(Yaw(d.door->transform()), 0, 1e-3f);
    EXPECT_EQ(d.events, (std::vector<std::string>{"door opened", "door closed"}));

    d.anim->PlayForward("open");
    d.world.StepFrames(60);
    EXPECT_EQ(d.events, (std::vector<std::string>{"door opened", "door closed", "door opened"}));
}

TEST(TweenAnimation, TweensSharingAnIdPlayTogetherAndRestartReplaysThem) {
    World world;
    GameObject* hands = world.CreateGameObject("fpsHands");
    GameObject* gun = world.CreateGameObject("gun", &hands->transform());
    auto* anim = hands->AddComponent<TweenAnimation>();
    AuthoredTween kick = Authored("shoot", TweenAnimationType::LocalMove, {0, 0, -0.2f}, 0.1f, false);
    kick.target = &gun->transform();
    kick.ease = Ease::Linear;
    kick.loops = 2;
    kick.loopType = LoopType::Yoyo;
    // With no target set, the tween acts on the component's own object, which is why the scale is
    // read from the hands and not the gun.
    AuthoredTween punch = Authored("shoot", TweenAnimationType::Scale, {1.1f, 1.1f, 1.1f}, 0.2f, false);
    AuthoredTween load = Authored("load", TweenAnimationType::LocalMove, {0, 1, 0}, 0.5f, true);
    load.isRelative = true;
    anim->Add(kick);
    anim->Add(punch);
    anim->Add(load);
    world.StepFrames(3);  // 0.05 s
    EXPECT_NEAR(gun->transform().localPosition().z, 0, 1e-5f);
    EXPECT_GT(hands->transform().localPosition().y, 0) << "auto-played";

    anim->PlayForward("shoot");
    // Six frames are 0.1 s: the kick is at the far end of its first loop, while the 0.2 s punch is
    // still halfway.
    world.StepFrames(6);
    EXPECT_NEAR(gun->transform().localPosition().z, -0.2f, 1e-4f);
    EXPECT_GT(hands->transform().localScale().x, 1.0f);
    world.StepFrames(30);
    EXPECT_NEAR(gun->transform().localPosition().z, 0, 1e-5f) << "the yoyo came back";
    EXPECT_NEAR(hands->transform().localPosition().y, 1, 1e-5f);

    anim->Restart("shoot");
    world.StepFrames(6);
    EXPECT_NEAR(gun->transform().localPosition().z, -0.2f, 1e-4f);

    LogCapture log;
    anim->PlayForward("reload");
    EXPECT_TRUE(log.Contains("no tween with id 'reload'"));
}

TEST(TweenAnimation, DestroyingTheComponentKillsItsTweensOnOtherTargets) {
    World world;
    GameObject* holder = world.CreateGameObject("camera");
    GameObject* head = world.CreateGameObject("head");
    auto* anim = holder->AddComponent<TweenAnimation>();
    AuthoredTween sweep = Authored("sweep", TweenAnimationType::Rotate, {0, 60, 0}, 2, true);
    sweep.target = head;
    sweep.loops = -1;
    sweep.loopType = LoopType::Yoyo;
    anim->Add(sweep);
    world.StepFrames(20);
    Destroy(anim);
    // The snapshot has to wait for this step, because the sweep may still turn the head in the
    // frame that removes the component.
    world.Step();  // the component goes at the end of this frame
    const Quaternion before = head->transform().rotation();
    EXPECT_GT(Quaternion::Angle(before, Quaternion::identity), 1.f);
    world.StepFrames(30);
    // The sweep loops without end, so an unchanged rotation can only mean that it was killed.
    EXPECT_EQ(head->transform().rotation(), before);
}

}  // namespace
}  // namespace fl::test
