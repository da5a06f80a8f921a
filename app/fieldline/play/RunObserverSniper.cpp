// The run's events for the sniper scene: its flow has no mission director of the other kind,
// so the level, its waves and its result are read from EnemyManager and its screens.
#include "app/fieldline/play/RunObserver.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/mission/GlobalValue.h"
#include "game/mission/sniper/EnemyManager.h"

namespace fl::app {

namespace {

bool Showing(const Ref<GameObject>& screen) { return screen && screen->activeInHierarchy(); }

std::string Secs(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", s);
    return text;
}

// A later playthrough goes on to the next level inside the scene, with no load to end the one
// being watched: its level number changes, or its waves start again.
bool LeftInScene(int level, int wave, const VQ::EnemyManager& flow) {
    return flow.levelNumber != level || flow.waveNumber < wave;
}

// The flow's next level is under way: its first wave is out.
bool LevelOpened(VQ::EnemyManager& flow) {
    const fl::Level* level = flow.CurrentLevel();
    if (!level || flow.levelEnded() || flow.waveNumber != 0 || level->wavesObject.empty()) return false;
    const GameObject* wave = level->wavesObject[0].get();
    return wave && wave->activeInHierarchy();
}

}  // namespace

void RunObserver::StartSniperLevel(VQ::EnemyManager& flow) {
    Current c;
    c.sniper = &flow;
    c.result.chapter = GlobalValue::CurrentChapter() + 1;
    c.result.level = flow.levelNumber + 1;
    const fl::Level* level = flow.CurrentLevel();
    c.result.waves = level ? static_cast<int>(level->Waves.size()) : 0;
    c.result.targets = flow.totalTarget;
    c.result.coinsBefore = GlobalValue::TotalCoins();
    c.startedAt = Now();
    c.wave = flow.waveNumber;
    c.waveStartedAt = Now();
    c.waveKills = flow.totalKills;
    current_ = c;
    Emit("level",
         "sniper level " + std::to_string(c.result.level) + " started: chapter " + std::to_string(c.result.chapter) +
             ", " + std::to_string(c.result.waves) + " waves, " + std::to_string(c.result.targets) + " targets",
         {{"flow", "sniper"},
          {"chapter", c.result.chapter},
          {"level", c.result.level},
          {"waves", c.result.waves},
          {"targets", c.result.targets},
          {"coins", c.result.coinsBefore}});
}

bool RunObserver::WatchSniper() {
    VQ::EnemyManager* flow = VQ::EnemyManager::Instance.get();
    if (flow && flow->started() && flow != lastSniper_.get() && levelsEnded() < levelLimit_) {
        lastSniper_ = flow;
        sniperNextPending_ = false;
        if (current_) EndLevel("a new level started");
        if (flow->Level.empty() && contentProblem_.empty())
            contentProblem_ = "the sniper scene has no levels to play: its content could not be read";
        StartSniperLevel(*flow);
    } else if (flow && flow == lastSniper_.get() && sniperNextPending_ && !current_ && levelsEnded() < levelLimit_ &&
               LevelOpened(*flow)) {
        sniperNextPending_ = false;
        StartSniperLevel(*flow);
    }
    if (!current_) return flow != nullptr;
    if (!current_->sniper) return false;  // a level of the other flow
    Current& c = *current_;
    VQ::EnemyManager* live = c.sniper.get();
    if (!live) return true;
    if (LeftInScene(c.result.level - 1, c.wave, *live)) {
        // Not yet the next level: the flow may still leave for the menu (every level, the shop).
        EndLevel(live->CurrentLevel() ? "on to sniper level " + std::to_string(live->levelNumber + 1) + " in the scene"
                                      : std::string("past the flow's last level"));
        sniperNextPending_ = true;
        return true;
    }
    c.kills = live->totalKills;
    c.headshots = live->totalHeadshots;
    // From its end on, the level's reward is what that end owes (`reward` then runs on with
    // what the coin flight has yet to pay, and the next level's coins).
    c.reward = live->levelEnded() ? static_cast<int>(live->levelReward()) : live->reward;
    while (live->waveNumber > c.wave) {
        const int kills = live->totalKills - c.waveKills;
        const double seconds = Now() - c.waveStartedAt;
        Emit("wave",
             "wave " + std::to_string(c.wave + 1) + "/" + std::to_string(c.result.waves) + " of sniper level " +
                 std::to_string(c.result.level) + " cleared: " + std::to_string(kills) + " kills, " + Secs(seconds),
             {{"level", c.result.level}, {"wave", c.wave + 1}, {"kills", kills}, {"seconds", seconds}});
        c.wave += 1;
        c.waveStartedAt = Now();
        c.waveKills = live->totalKills;
    }
    // The level's end stored the next level and the reward it owes in one transaction.
    if (live->levelEnded() && !c.ledgerReported) {
        c.ledgerReported = true;
        const std::string tag = LedgerTag();
        Emit(
            "ledger",
            "sniper level " + std::to_string(c.result.level) + " complete: " + std::to_string(c.reward) + " owed" + tag,
            {{"level", c.result.level},
             {"owed", c.reward},
             {"ledger",
              {{"coins", tally_.coins},
               {"earned", tally_.earned},
               {"owed", tally_.owed},
               {"spent", tally_.spent},
               {"wins", tally_.wins}}}});
    }
    // The in-level settings, as a person sees them open and close.
    const bool settings = Showing(live->settingsScreen);
    if (settings != c.settingsOpen) {
        c.settingsOpen = settings;
        char scale[32];
        std::snprintf(scale, sizeof scale, "%.2f", Time::timeScale());
        Emit("settings", std::string(settings ? "settings opened" : "settings closed") + ", time scale " + scale,
             {{"level", c.result.level}, {"open", settings}, {"timeScale", Time::timeScale()}});
    }
    // Won once its end screen shows: the gun-progression panel or the level-complete screen.
    if (!c.wonAt && live->levelEnded() && (Showing(live->progressionPanel) || Showing(live->levelComplete))) {
        c.wonAt = Now();
        ReportWon(c, Showing(live->progressionPanel) ? " (to the gun progression)" : "");
    }
    if (!c.lostReported && !c.wonAt && Showing(live->levelFail)) {
        c.lostReported = true;
        c.result.lost = true;
        c.result.seconds = Now() - c.startedAt;
        Emit("lost", "sniper level " + std::to_string(c.result.level) + " lost after " + Secs(c.result.seconds),
             {{"level", c.result.level}, {"coins", GlobalValue::TotalCoins()}, {"seconds", c.result.seconds}});
    }
    return true;
}

}  // namespace fl::app
