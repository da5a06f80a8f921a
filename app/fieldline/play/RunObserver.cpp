#include "app/fieldline/play/RunObserver.h"

#include <cstdio>

#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "game/mission/GlobalValue.h"
#include "game/mission/level/GameManager.h"

namespace fl::app {

namespace {

// What the scene manager logs when a load names a scene the build list lacks.
constexpr std::string_view kNoMenuScene = "no scene named 'Menu'";
constexpr size_t kErrorsKept = 8;

std::string Seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", s);
    return text;
}

}  // namespace

RunObserver::RunObserver(World& world) : world_(world) {
    sceneLoaded_ = world_.scenes().sceneLoaded.Subscribe([this](const Scene& scene) { OnSceneLoaded(scene.name); });
    loadRefused_ = world_.scenes().loadRefused.Subscribe([this](const std::string& scene) {
        if (scene == "Menu") menuRequested_ = true;
    });
}

RunObserver::~RunObserver() = default;

double RunObserver::Now() const { return world_.time().unscaledTime; }

double RunObserver::levelSeconds() const { return current_ ? Now() - current_->startedAt : 0; }

double RunObserver::secondsWithoutDirector() const {
    if (current_) return 0;
    return Now() - idleSince_;
}

void RunObserver::Emit(std::string kind, std::string text, nlohmann::ordered_json data) {
    RunEvent e{Now(), world_.frame(), std::move(kind), std::move(text), std::move(data)};
    events_.push_back(e);
    if (onEvent) onEvent(events_.back());
}

void RunObserver::OnSceneLoaded(const std::string& name) {
    // A load leaves the level being played (a retry reloads the same scene).
    if (current_) EndLevel("scene reloaded");
    idleSince_ = Now();
    Emit("scene", "scene \"" + name + "\" loaded", {{"scene", name}});
}

void RunObserver::ScanLog() {
    for (const LogEntry& entry : log_.Entries()) {
        if (entry.level == LogLevel::Warning) warnings_ += 1;
        if (entry.level != LogLevel::Error) continue;
        errors_ += 1;
        if (entry.message.find(kNoMenuScene) != std::string::npos) continue;  // the missing menu, heard above
        if (firstErrors_.size() < kErrorsKept)
            firstErrors_.push_back(entry.context.empty() ? entry.message : entry.message + " (" + entry.context + ")");
    }
    log_.Clear();
}

bool RunObserver::TakeMenuRequest() {
    const bool asked = menuRequested_;
    menuRequested_ = false;
    return asked;
}

void RunObserver::StartLevel(GameManager& gm) {
    Current c;
    c.director = &gm;
    c.result.chapter = gm.currentChapter + 1;
    c.result.level = gm.currentLevel + 1;
    c.result.waves = gm.waveCount;
    c.result.targets = gm.totalTarget;
    c.result.coinsBefore = GlobalValue::TotalCoins();
    c.startedAt = Now();
    c.wave = gm.currentWave;
    c.waveStartedAt = Now();
    c.waveKills = gm.totalKills;
    c.waveHeadshots = gm.totalHeadshots;
    current_ = c;
    Emit("level",
         "level " + std::to_string(c.result.level) + " started: chapter " + std::to_string(c.result.chapter) + ", " +
             std::to_string(c.result.waves) + " waves, " + std::to_string(c.result.targets) + " targets",
         {{"chapter", c.result.chapter},
          {"level", c.result.level},
          {"waves", c.result.waves},
          {"targets", c.result.targets},
          {"coins", c.result.coinsBefore}});
}

void RunObserver::ReportWon(Current& c, const std::string& when) {
    c.wonReported = true;
    c.result.won = true;
    c.result.reward = c.reward;
    c.result.seconds = *c.wonAt - c.startedAt;
    const int64_t coins = GlobalValue::TotalCoins();
    Emit("won",
         "level " + std::to_string(c.result.level) + " won: reward " + std::to_string(c.reward) + ", coins now " +
             std::to_string(coins) + ", in " + Seconds(c.result.seconds) + when,
         {{"level", c.result.level}, {"reward", c.reward}, {"coins", coins}, {"seconds", c.result.seconds}});
}

void RunObserver::AfterFrame() {
    ScanLog();
    if (WatchSniper()) return;
    GameManager* gm = GameManager::Instance.get();

    if (gm && gm->started() && gm != lastDirector_.get() && levelsEnded() < levelLimit_) {
        lastDirector_ = gm;
        if (current_) EndLevel("a new director started");
        if (gm->chapters.empty() && contentProblem_.empty())
            contentProblem_ = "the gameplay scene has no levels to play: its content could not be read";
        StartLevel(*gm);
    }
    if (!current_) return;
    Current& c = *current_;
    GameManager* live = c.director.get();
    if (!live) return;

    c.kills = live->totalKills;
    c.headshots = live->totalHeadshots;
    c.reward = live->reward;
    while (live->currentWave > c.wave) {
        const int kills = live->totalKills - c.waveKills;
        const int heads = live->totalHeadshots - c.waveHeadshots;
        const double seconds = Now() - c.waveStartedAt;
        Emit("wave",
             "wave " + std::to_string(c.wave + 1) + "/" + std::to_string(c.result.waves) + " of level " +
                 std::to_string(c.result.level) + " cleared: " + std::to_string(kills) + " kills, " +
                 std::to_string(heads) + " head shots, " + Seconds(seconds),
             {{"level", c.result.level}, {"wave", c.wave + 1}, {"kills", kills}, {"headshots", heads}, {"seconds", seconds}});
        c.wave += 1;
        c.waveStartedAt = Now();
        c.waveKills = live->totalKills;
        c.waveHeadshots = live->totalHeadshots;
    }
    if (live->levelCompleteStarted() && !c.wonAt) c.wonAt = Now();
    // The win is reported once the reward has reached the balance (coin flight or exit).
    if (c.wonAt && !c.wonReported && live->rewardPaid() >= live->reward) ReportWon(c, "");
    if (!c.lostReported && !c.wonAt && live->levelFail && live->levelFail->activeInHierarchy()) {
        c.lostReported = true;
        c.result.lost = true;
        c.result.seconds = Now() - c.startedAt;
        const int64_t coins = GlobalValue::TotalCoins();
        Emit("lost",
             "level " + std::to_string(c.result.level) + " lost: no reward, coins now " + std::to_string(coins) +
                 ", after " + Seconds(c.result.seconds),
             {{"level", c.result.level}, {"coins", coins}, {"seconds", c.result.seconds}});
    }
}

void RunObserver::EndLevel(const std::string& why) {
    if (!current_) return;
    Current& c = *current_;
    if (c.wonAt && !c.wonReported) ReportWon(c, " (reward unpaid when the level was left)");
    if (!c.wonAt && !c.lostReported) c.result.seconds = Now() - c.startedAt;
    c.result.kills = c.kills;
    c.result.headshots = c.headshots;
    c.result.reward = c.wonAt ? c.reward : 0;
    c.result.coinsAfter = GlobalValue::TotalCoins();
    Emit("left",
         "level " + std::to_string(c.result.level) + " left (" + why + ")",
         {{"level", c.result.level}, {"reason", why}, {"coins", c.result.coinsAfter}});
    results_.push_back(c.result);
    current_.reset();
    idleSince_ = Now();
}

}  // namespace fl::app
