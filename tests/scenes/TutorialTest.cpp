// The first level's aiming lesson, driven by the player's own press, aim and shot; stored as
// done once the player fires, and skipped altogether by the remote switch.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/analytics/DataValue.h"
#include "game/analytics/RemoteData.h"
#include "game/enemies/BodyPartHit.h"
#include "game/enemies/EnemyAI.h"
#include "game/mission/PrefsKeys.h"
#include "game/mission/level/GameManager.h"
#include "game/mission/level/TutorialManager.h"
#include "game/player/ThirdPersonController.h"
#include "tests/scenarios/GameplayWorld.h"

namespace fl::scene_test {
using namespace ::fl::scenarios;
namespace {

TutorialManager* LiveTutorial(World& world) {
    auto all = world.FindObjectsOfType<TutorialManager>();
    return all.empty() ? nullptr : all.front();
}

std::string Prompt(World& world) {
    TutorialManager* t = LiveTutorial(world);
    return t && t->instructions && t->instructions->IsShown() ? t->instructions->text : std::string();
}

// Turns the player's camera onto the enemy's chest and waits until the view rests there.
bool LookAtChest(GameplayWorld& run, ThirdPersonController& player, EnemyAI& enemy) {
    Collider* chest = nullptr;
    for (BodyPartHit* part : enemy.GetComponentsInChildren<BodyPartHit>())
        if (part->bodyPart == BodyParts::Spine) chest = part->GetComponent<Collider>();
    if (!chest) return false;
    return run.StepUntil(
        [&] {
            player.lookAtTarget->transform().position(chest->transform().TransformPoint(chest->center()));
            return player.IsGotEnemy;
        },
        5);
}

TEST(Tutorial, LessonFollowsThePlayerAndIsStoredOnceDone) {
    GameplayWorld run(0);
    EXPECT_EQ(prefs::Get(prefs::kTutorialFirstStep), 0);
    ASSERT_TRUE(run.WaitForControl(60));
    TutorialManager* tutorial = LiveTutorial(run.world);
    ASSERT_NE(tutorial, nullptr);
    EXPECT_TRUE(tutorial->tutorialFirstStep);
    EXPECT_EQ(Prompt(run.world), TutorialManager::kPressPrompt);
    EXPECT_TRUE(tutorial->hand->activeSelf());
    EXPECT_TRUE(tutorial->fireBtn->activeSelf());

    ThirdPersonController* player = run.Player();
    const auto enemies = run.Enemies();
    ASSERT_FALSE(enemies.empty());
    EnemyAI& enemy = *enemies.front();
    enemy.enabled(false);
    if (NavMeshAgent* agent = enemy.agent.get()) agent->isStopped(true);

    run.PressFire();
    ASSERT_TRUE(run.StepUntil([&] { return player->IsAiming; }, 2));
    // Aiming at the ground, not an enemy: swipe.
    ASSERT_TRUE(run.StepUntil(
        [&] {
            Transform& body = player->transform();
            player->lookAtTarget->transform().position(body.position() + body.forward() * 3);
            return !player->IsGotEnemy;
        },
        3));
    run.world.Step();
    EXPECT_EQ(Prompt(run.world), TutorialManager::kSwipePrompt);
    EXPECT_TRUE(tutorial->aimTrackpad->activeSelf());
    EXPECT_FALSE(tutorial->hand->activeSelf());
    // An enemy under the crosshair: release, not swipe.
    ASSERT_TRUE(LookAtChest(run, *player, enemy));
    run.world.Step();
    EXPECT_EQ(Prompt(run.world), TutorialManager::kReleasePrompt);
    EXPECT_EQ(prefs::Get(prefs::kTutorialFirstStep), 0) << "only the shot completes the lesson";

    run.ReleaseFire();
    ASSERT_TRUE(run.StepUntil([&] { return prefs::Get(prefs::kTutorialFirstStep) == 1; }, 2));
    run.world.Step();
    EXPECT_EQ(LiveTutorial(run.world), nullptr) << "the overlay goes with the first shot";
    EXPECT_TRUE(run.director().mainCanvas->activeSelf());

    // Never again: the next level's tutorial takes itself out on its first frame.
    run.Load(0, 1);
    run.world.StepFrames(2);
    EXPECT_EQ(LiveTutorial(run.world), nullptr);
    EXPECT_EQ(Prompt(run.world), "");
}

TEST(Tutorial, RemoteSwitchOffMarksTheLessonDoneBeforeItShows) {
    GameplayWorld run(0);
    ASSERT_EQ(prefs::Get(prefs::kTutorialFirstStep), 0);
    ASSERT_NE(LiveTutorial(run.world), nullptr) << "on by default";
    // The store that survives loads, made by the start-up objects when the scene has them.
    RemoteData* remote = RemoteData::Instance.get();
    if (!remote) remote = run.world.CreateGameObject("RemoteData")->AddComponent<RemoteData>();
    ASSERT_EQ(RemoteData::Instance.get(), remote);
    remote->AddOrUpdateValue("Tutorial", std::make_shared<BooleanValue>(false));
    run.Load(0, 0);
    EXPECT_EQ(prefs::Get(prefs::kTutorialFirstStep), 1);
    run.world.StepFrames(2);
    EXPECT_EQ(LiveTutorial(run.world), nullptr);
    EXPECT_EQ(Prompt(run.world), "");
}

}  // namespace
}  // namespace fl::scene_test
