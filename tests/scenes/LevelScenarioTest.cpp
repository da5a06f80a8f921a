// One scenario per shipped level: a player made of touches wins it, through the real scene.
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "game/enemies/EnemyAI.h"
#include "game/mission/GlobalValue.h"
#include "game/mission/PrefsKeys.h"
#include "game/player/PlayerHealth.h"
#include "game/player/ThirdPersonController.h"
#include "tests/scenes/ScriptedPlayer.h"
#include "tests/scenes/SceneTestSupport.h"

namespace fl::scene_test {
namespace {

// Where the run stands, for a failure message.
std::string Describe(GameplayRun& run, const ScriptedPlayer& player) {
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

struct Scenario {
    int level;
    std::vector<std::string> props;  // shot on the way
    double seconds;
};

class LevelScenario : public ::testing::TestWithParam<Scenario> {};

TEST_P(LevelScenario, AScriptedPlayerWinsIt) {
    const Scenario& s = GetParam();
    GameplayRun run(s.level);
    if (s.level >= run.levelCount()) GTEST_SKIP() << "chapter 1 has " << run.levelCount() << " levels";
    ScriptedPlayer player(run.world);
    player.propsToShoot = s.props;
    const Outcome outcome = player.Play(s.seconds);
    ASSERT_EQ(outcome, Outcome::Won) << ToString(outcome) << ": " << Describe(run, player);
    GameManager& g = run.director();
    EXPECT_EQ(g.currentWave, g.waveCount);
    EXPECT_EQ(GlobalValue::CurrentLevel(), s.level + 1 < run.levelCount() ? s.level + 1 : 0);
    EXPECT_GT(g.reward, 0);
    EXPECT_GE(player.shotsFired(), 1);
}

INSTANTIATE_TEST_SUITE_P(Chapter1, LevelScenario,
                         ::testing::Values(Scenario{0, {}, 120}, Scenario{1, {}, 150}, Scenario{2, {"lock"}, 150},
                                           Scenario{3, {}, 150}, Scenario{4, {}, 150}, Scenario{5, {}, 150}),
                         [](const ::testing::TestParamInfo<Scenario>& info) {
                             return "Level" + std::to_string(info.param.level + 1);
                         });

}  // namespace
}  // namespace fl::scene_test
