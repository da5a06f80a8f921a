// One scenario per shipped level: a player made of touches wins it through the real scene,
// and what the level is there to exercise happened on the way. Then losing, retrying and
// leaving through the result screens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <sstream>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "game/enemies/EnemyAI.h"
#include "game/mission/GlobalValue.h"
#include "game/mission/PrefsKeys.h"
#include "game/player/PlayerHealth.h"
#include "game/player/ThirdPersonController.h"
#include "scenes/GameplayScene.h"
#include "tests/scenarios/ScriptedPlayer.h"
#include "game/mission/level/GameManager.h"
#include "tests/scenarios/GameplayWorld.h"

namespace fl::scene_test {
using namespace ::fl::scenarios;
namespace {

// Where the run stands, for a failure message.
std::string Describe(GameplayWorld& run, const ScriptedPlayer& player) {
    std::ostringstream out;
    GameManager* g = GameManager::Instance.get();
    if (!g) return "no director";
    out << "t=" << run.world.time().time << " wave " << g->currentWave << "/" << g->waveCount << " kills "
        << g->totalKills << " shots " << player.shotsFired();
    if (auto* wave = g->CurrentWaveData()) out << " left in wave " << wave->noOfEnemies;
    if (ThirdPersonController* c = g->ActivePlayerTPC()) {
        const Vector3 p = c->transform().position();
        out << " | active " << c->gameObject().name << " at (" << p.x << ", " << p.y << ", " << p.z << ") moving "
            << c->IsMoving << " cover " << c->IsInCover << " yaw " << c->currentHorizontalAngle;
        if (auto* h = c->GetComponent<PlayerHealth>()) out << " health " << h->health;
    }
    for (EnemyAI* e : run.world.FindObjectsOfType<EnemyAI>()) {
        const Vector3 p = e->transform().position();
        out << "\n  " << e->gameObject().name << " state " << ToString(e->currentState) << " dead " << e->isDead
            << " at (" << p.x << ", " << p.y << ", " << p.z << ")";
    }
    return out.str();
}

bool Played(World& world, const std::string& clip) {
    const AudioSystem* audio = world.FindSystem<AudioSystem>();
    if (!audio) return false;
    return std::any_of(audio->played().begin(), audio->played().end(),
                       [&](const AudioPlayRecord& r) { return r.clip == clip; });
}

struct Scenario {
    int level;
    std::vector<std::string> props;  // shot when in sight
    std::function<void(GameplayWorld&)> check;
};

void PrintTo(const Scenario& s, std::ostream* os) { *os << "level index " << s.level; }

class LevelScenario : public ::testing::TestWithParam<Scenario> {};

TEST_P(LevelScenario, AScriptedPlayerWinsIt) {
    const Scenario& s = GetParam();
    GameplayWorld run(s.level);
    ASSERT_LT(s.level, run.levelCount());
    ScriptedPlayer player(run.world);
    player.propsToShoot = s.props;
    LogCapture log;
    const Outcome outcome = player.Play(150);
    ASSERT_EQ(outcome, Outcome::Won) << ToString(outcome) << ": " << Describe(run, player);
    GameManager& g = run.director();
    EXPECT_EQ(g.currentWave, g.waveCount);
    int target = 0;
    for (const auto& w : run.levelData().waves) target += w.record.noOfEnemies;
    EXPECT_EQ(g.totalKills, target);
    EXPECT_EQ(GlobalValue::CurrentLevel(), s.level + 1 < run.levelCount() ? s.level + 1 : 0);
    EXPECT_GT(g.reward, 0);
    if (s.check) s.check(run);
    // A level that plays as authored meets no missing reference, parameter or clip on the way.
    for (const auto& line : log.Messages(LogLevel::Error)) ADD_FAILURE() << "error logged: " << line;
    for (const auto& line : log.Messages(LogLevel::Warning)) ADD_FAILURE() << "warning logged: " << line;
    RecordProperty("gameSeconds", std::to_string(run.world.time().time));
    if (std::getenv("FIELDLINE_SCENARIO_TRACE")) std::cout << Describe(run, player) << "\n";
}

ThirdPersonController& Controller(GameplayWorld& run, bool pistol) {
    return *(pistol ? run.director().player1 : run.director().player2)->GetComponent<ThirdPersonController>();
}

const std::vector<Scenario> kScenarios = {
    {0, {}, [](GameplayWorld& run) {
         // The MoveToNext zone sent player1 on at walking speed 3.
         EXPECT_FLOAT_EQ(Controller(run, true).velocity, 3);
         EXPECT_TRUE(Played(run.world, "vo_level01_briefing"));
     }},
    {1, {}, [](GameplayWorld& run) {
         // The rifle wave was player2's; the last wave, without movement, player1's from her cover.
         EXPECT_TRUE(run.director().player2->activeSelf());
         EXPECT_EQ(run.director().ActivePlayer(), run.director().player1.get());
         const Vector3 at = run.director().player1->transform().position();
         EXPECT_NEAR(at.x, -6, 0.2f);
         EXPECT_NEAR(at.z, -12, 0.2f);
     }},
    {2, {"lock", "security_camera"}, [](GameplayWorld& run) {
         // The lock of wave 2 was shot and recorded; the barrel chain blew, sounding the car and
         // opening the door; the security camera was shot out.
         EXPECT_EQ(PlayerPrefs::GetInt(prefs::LockKey(2, 1)), 1);
         EXPECT_EQ(run.world.Find("barrel_1"), nullptr);
         EXPECT_EQ(run.world.Find("barrel_3"), nullptr);
         EXPECT_TRUE(Played(run.world, "sfx_car_alarm"));
         GameObject* door = run.world.Find("blast_door");
         ASSERT_NE(door, nullptr);
         const auto fired = door->GetComponent<Animator>()->FiredTriggers();
         EXPECT_NE(std::find(fired.begin(), fired.end(), "Door"), fired.end());
         GameObject* camera = run.world.Find("security_camera");
         ASSERT_NE(camera, nullptr);
         EXPECT_EQ(camera->tag, "Untagged");
         EXPECT_FALSE(camera->GetComponentInChildren<Canvas>(true)->enabled());
     }},
    {3, {}, [](GameplayWorld& run) {
         // The help zone and each of the lieutenant's runs counted; it spoke on the way.
         EXPECT_TRUE(Played(run.world, "vo_miniboss_hit"));
     }},
    {4, {}, [](GameplayWorld& run) {
         // The commander taunted as its health fell.
         int taunts = 0;
         for (const char* t : {"vo_boss_taunt_1", "vo_boss_taunt_2", "vo_boss_taunt_3"}) taunts += Played(run.world, t);
         EXPECT_GE(taunts, 2);
         EXPECT_EQ(run.director().ActivePlayer(), run.director().player2.get());
         // It arrived in its cut scene, which brought in its escort and then put itself away.
         EXPECT_TRUE(Played(run.world, "sfx_boss_music"));
         GameObject* cut = nullptr;
         for (GameObject* go : run.world.objects())
             if (go->name == "boss_intro") cut = go;
         ASSERT_NE(cut, nullptr);
         EXPECT_FALSE(cut->activeSelf());
     }},
    {5, {}, [](GameplayWorld& run) {
         // The bomb was defused: the timer stopped, the rope fell, the guards ran, player1 walked out.
         GameManager& g = run.director();
         EXPECT_FALSE(g.startBombTimer);
         EXPECT_FALSE(g.rope->activeSelf());
         EXPECT_FALSE(g.fireParticles->activeSelf());
         EXPECT_TRUE(g.bombDiffuseText->activeSelf());
         for (auto& guard : g.guards) {
             const auto calls = guard->GetComponent<Animator>()->CallLog();
             EXPECT_NE(std::find(calls.begin(), calls.end(), "SetBool Running=true"), calls.end()) << guard->name;
         }
         EXPECT_LT(Vector3::Distance(g.player1->transform().position(), g.targetPosFemalePos->position()), 1.5f);
     }},
};

INSTANTIATE_TEST_SUITE_P(Chapter1, LevelScenario, ::testing::ValuesIn(kScenarios),
                         [](const ::testing::TestParamInfo<Scenario>& info) {
                             return "Level" + std::to_string(info.param.level + 1);
                         });

GameObject* ChildNamed(const GameObject& parent, const std::string& name) {
    for (Transform* child : parent.transform().children())
        if (child->gameObject().name == name) return &child->gameObject();
    return nullptr;
}

// Standing still on the bomb level: the timer runs out, the bomb takes player1 and the fail
// screen comes up; its retry button reloads the level from its first wave.
TEST(LosingScenario, TheBombTimerRunsOutThenRetryRestartsTheLevel) {
    GameplayWorld run(5);
    ASSERT_TRUE(run.levelData().record.endingDifferent);
    ScriptedPlayer player(run.world);
    player.idle = true;
    ASSERT_EQ(player.Play(run.levelData().bomb->design.totalTime + 10), Outcome::Lost);
    GameManager& g = run.director();
    EXPECT_LE(g.player1->GetComponent<PlayerHealth>()->health, 0);
    EXPECT_TRUE(g.fireParticles->activeSelf());
    EXPECT_EQ(GlobalValue::CurrentLevel(), 5);  // a loss does not advance

    Ref<GameManager> before = &g;
    ASSERT_TRUE(player.Tap(ChildNamed(*g.levelFail, "Retry Button")));
    run.world.StepFrames(2);
    ASSERT_TRUE(GameManager::Instance);
    EXPECT_FALSE(before) << "the retry built a new director (the old one may share its address)";
    EXPECT_EQ(GameManager::Instance->currentLevel, 5);
    EXPECT_EQ(GameManager::Instance->currentWave, 0);
    EXPECT_TRUE(GameManager::Instance->startBombTimer);
}

// After a win the "No thanks" button pays the reward and leaves for the menu.
TEST(LosingScenario, NoThanksAfterAWinPaysAndLeavesForTheMenu) {
    GameplayWorld run(0);
    ScriptedPlayer player(run.world);
    ASSERT_EQ(player.Play(120), Outcome::Won);
    const int reward = run.director().reward;
    ASSERT_TRUE(player.Tap(ChildNamed(*run.director().levelComplete, "No Thanks Button")));
    run.world.StepSeconds(2);
    EXPECT_EQ(GlobalValue::TotalCoins(), reward);
    EXPECT_EQ(run.world.scenes().GetActiveScene().name, "Menu");
    EXPECT_FALSE(GameManager::Instance);
}

}  // namespace
}  // namespace fl::scene_test
