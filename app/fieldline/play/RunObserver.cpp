/*
 * Compares the game's state after each frame with what was last seen and emits an event for the
 * differences it looks for. AfterFrame drives it: the log, shop, after-level and advert checks run
 * first, then WatchSniper may claim the frame, and the main flow's director is followed only when
 * it does not. The level in progress lives in current_, which StartLevel fills and EndLevel turns
 * into a LevelResult before clearing it. Scene loads come in between frames' checks through a
 * subscription and also end a level. Events go out through Emit, to the listener first and then to
 * the kept list.
 */
#include "app/fieldline/play/RunObserver.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/menus/KeyManager.h"
#include "game/menus/Spinner.h"
#include "game/menus/WeaponManager.h"
#include "game/mission/GlobalValue.h"
#include "game/mission/level/GameManager.h"
#include "game/mission/level/RewardLedger.h"
#include "game/player/PlayerHealth.h"
#include "services/ads/AdViewer.h"

namespace fl::app {

namespace {

constexpr size_t kErrorsKept = 8;

std::string Seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", s);
    return text;
}

// Reads the tally as it stands, so LedgerTag has to run first to bring these five values up to
// date.
nlohmann::ordered_json LedgerJson(const AfterLevelTally& t) {
    return {{"coins", t.coins}, {"earned", t.earned}, {"owed", t.owed}, {"spent", t.spent}, {"wins", t.wins}};
}

}  // namespace

// The callback captures this and the world is held by reference, so the observer must stay at one
// address while subscribed and must not outlive the world.
RunObserver::RunObserver(World& world) : world_(world) {
    sceneLoaded_ = world_.scenes().sceneLoaded.Subscribe([this](const Scene& scene) { OnSceneLoaded(scene.name); });
}

RunObserver::~RunObserver() = default;

// Event stamps, level and wave starts and idle time all use this one unscaled clock, which keeps
// their differences meaningful.
double RunObserver::Now() const { return world_.time().unscaledTime; }

double RunObserver::levelSeconds() const { return current_ ? Now() - current_->startedAt : 0; }

double RunObserver::secondsWithoutDirector() const {
    if (current_) return 0;
    return Now() - idleSince_;
}

// The listener gets the event before it is moved into events_; after the move its strings would be
// gone. With keepEvents_ off, the listener is the only place an event reaches.
void RunObserver::Emit(std::string kind, std::string text, nlohmann::ordered_json data) {
    RunEvent e{Now(), world_.frame(), std::move(kind), std::move(text), std::move(data)};
    if (onEvent) onEvent(e);
    if (keepEvents_) events_.push_back(std::move(e));
}

void RunObserver::OnSceneLoaded(const std::string& name) {
    // A load leaves the level being played (a retry reloads the same scene).
    if (current_) EndLevel(name == current_->scene ? "scene reloaded" : "to scene \"" + name + "\"");
    // Set even when EndLevel has just set it, because a load with no level in progress must
    // restart the idle count too.
    idleSince_ = Now();
    Emit("scene", "scene \"" + name + "\" loaded", {{"scene", name}});
}

// Errors are all counted, but only the first kErrorsKept keep their text: 12 errors give a count
// of 12 and 8 lines. Warnings are only counted. Clearing the log at the end stops the next frame
// from counting the same entries again.
void RunObserver::ScanLog() {
    for (const LogEntry& entry : log_.Entries()) {
        if (entry.level == LogLevel::Warning) warnings_ += 1;
        if (entry.level != LogLevel::Error) continue;
        errors_ += 1;
        if (firstErrors_.size() < kErrorsKept)
            firstErrors_.push_back(entry.context.empty() ? entry.message : entry.message + " (" + entry.context + ")");
    }
    log_.Clear();
}

// Besides building the text, this refreshes the five ledger fields of tally_, so callers that also
// send LedgerJson(tally_) call it in a statement of its own beforehand. Needs an active
// preferences store, which it dereferences unchecked. The level is printed as stored, without the
// +1 that the event texts add.
std::string RunObserver::LedgerTag() {
    const PreferencesStore& store = *PlayerPrefs::ActiveStore();
    tally_.coins = GlobalValue::TotalCoins();
    tally_.earned = RewardLedger::Earned(store);
    tally_.owed = RewardLedger::Owed(store);
    tally_.wins = RewardLedger::Wins(store);
    tally_.spent = RewardLedger::Spent(store);
    return " [ledger coins=" + std::to_string(tally_.coins) + " earned=" + std::to_string(tally_.earned) +
           " owed=" + std::to_string(tally_.owed) + " spent=" + std::to_string(tally_.spent) +
           " wins=" + std::to_string(tally_.wins) + " level=" + std::to_string(GlobalValue::CurrentLevel()) + "]";
}

// An amount of zero or less is still recorded in the tally but makes no event.
void RunObserver::NoteSettled(int64_t amount) {
    tally_.settledAtStart = amount;
    if (amount <= 0) return;
    const std::string tag = LedgerTag();
    Emit("ledger", "paid " + std::to_string(amount) + " coins owed by an earlier run" + tag,
         {{"settled", amount}, {"ledger", LedgerJson(tally_)}});
}

// Spins, keys and boxes, each reported as it happens.
void RunObserver::WatchAfterLevel() {
    const int keys = GlobalValue::TotalKeysCollected();
    // The first look (keysSeen_ is -1) only sets the baseline, so keys held from before are not
    // counted as gained. A falling count lowers the baseline silently: going 3, 0, 1 reports one
    // key gained at the last step.
    if (keysSeen_ >= 0 && keys > keysSeen_) {
        tally_.keysGained += keys - keysSeen_;
        Emit("key", "key gained: " + std::to_string(keys) + " held", {{"gained", keys - keysSeen_}, {"held", keys}});
    }
    keysSeen_ = keys;
    for (Spinner* spinner : world_.FindObjectsOfType<Spinner>()) {
        auto it = std::find_if(spinners_.begin(), spinners_.end(),
                               [&](const SpinnerSeen& s) { return s.spinner == spinner; });
        // Inserting may move the vector's storage, so the iterator is taken afresh from insert. A
        // newly seen spinner starts at 0 spins, so one it has already made is still reported.
        if (it == spinners_.end()) it = spinners_.insert(spinners_.end(), SpinnerSeen{spinner, 0});
        while (it->spins < spinner->spinsDone) {
            it->spins += 1;
            tally_.spins += 1;
            if (spinner->lastSpinPaid) tally_.spinsPaid += 1;
            std::ostringstream m;
            m << spinner->chosenMultiplier;
            // Kept apart from the Emit call because the order in which arguments are evaluated is
            // not fixed, and LedgerJson must see the refreshed tally.
            const std::string tag = LedgerTag();
            Emit("spin",
                 "spin: x" + m.str() +
                     (spinner->lastSpinPaid ? ", reward now " + std::to_string(spinner->lastReward)
                                            : std::string(", the reward was multiplied already")) +
                     tag,
                 {{"multiplier", spinner->chosenMultiplier},
                  {"paid", spinner->lastSpinPaid},
                  {"reward", spinner->lastReward},
                  {"ledger", LedgerJson(tally_)}});
        }
    }
    for (KeyManager* panel : world_.FindObjectsOfType<KeyManager>()) {
        auto it = std::find_if(panels_.begin(), panels_.end(), [&](const PanelSeen& p) { return p.panel == panel; });
        if (it == panels_.end()) it = panels_.insert(panels_.end(), PanelSeen{panel, 0});
        // The stored count is also the index of the next unreported entry: with 2 reported and 4
        // logged, entries 2 and 3 go out now. This relies on openedLog only growing while the
        // panel is remembered.
        while (it->opened < panel->openedLog.size()) {
            const KeyManager::Opened& box = panel->openedLog[it->opened++];
            tally_.boxesOpened += 1;
            tally_.boxCoins += box.coins;
            const std::string tag = LedgerTag();
            Emit("box",
                 "box " + std::to_string(box.box + 1) + " opened: " +
                     (box.sniper ? std::string("the sniper rifle picture") : std::to_string(box.coins) + " coins") +
                     ", " + std::to_string(box.keysLeft) + " keys left" + tag,
                 {{"box", box.box + 1},
                  {"coins", box.coins},
                  {"sniper", box.sniper},
                  {"keysLeft", box.keysLeft},
                  {"ledger", LedgerJson(tally_)}});
        }
    }
}

// Chapter and level are turned from 0-based to 1-based here, while c.wave stays 0-based. The wave
// baselines come from the director rather than from zero, so whatever it had counted before this
// frame is not credited to the first wave.
void RunObserver::StartLevel(GameManager& gm) {
    Current c;
    c.director = &gm;
    c.scene = world_.scenes().GetActiveScene().name;
    c.result.chapter = gm.currentChapter + 1;
    c.result.level = gm.currentLevel + 1;
    c.result.waves = gm.waveCount;
    c.result.targets = gm.totalTarget;
    c.result.coinsBefore = GlobalValue::TotalCoins();
    c.startedAt = Now();
    completeReported_ = false;
    // Spinners and panels are recognised by address alone. An old entry with 1 spin would hide the
    // first spin of a new spinner that landed at the same address.
    spinners_.clear();
    panels_.clear();
    c.wave = gm.currentWave;
    c.waveStartedAt = Now();
    c.waveKills = gm.totalKills;
    c.waveHeadshots = gm.totalHeadshots;
    // Stored before the event goes out, so a listener that asks levelActive() already gets true.
    current_ = c;
    Emit("level",
         "level " + std::to_string(c.result.level) + " started: chapter " + std::to_string(c.result.chapter) + ", " +
             std::to_string(c.result.waves) + " waves, " + std::to_string(c.result.targets) + " targets" + LedgerTag(),
         {{"chapter", c.result.chapter},
          {"level", c.result.level},
          {"waves", c.result.waves},
          {"targets", c.result.targets},
          {"coins", c.result.coinsBefore}});
}

// Needs c.wonAt to be set. The time is measured up to that moment, so a level started at 10 s,
// completed at 70 s and paid at 73 s counts as 60 s.
void RunObserver::ReportWon(Current& c, const std::string& when) {
    c.wonReported = true;
    c.result.won = true;
    c.result.reward = c.reward;
    c.result.seconds = *c.wonAt - c.startedAt;
    const int64_t coins = GlobalValue::TotalCoins();
    Emit("won",
         "level " + std::to_string(c.result.level) + " won: reward " + std::to_string(c.reward) + ", coins now " +
             std::to_string(coins) + ", in " + Seconds(c.result.seconds) + when,
         {{"level", c.result.level},
          {"reward", c.reward},
          {"coins", coins},
          {"seconds", c.result.seconds},
          {"damageTaken", c.damageTaken}});
}

void RunObserver::WatchShop() {
    WeaponManager* shop = WeaponManager::Instance.get();
    if (!shop) return;
    for (const GunDataList* family : {&shop->pistols, &shop->snipers}) {
        for (const auto& gun : *family) {
            if (!gun) continue;
            const GunSeen now{gun->gunUpgradedLevel, gun->isBought, gun->isSelected};
            // A gun's first sighting only records its state; otherwise each gun already owned
            // would be reported as bought.
            auto [it, first] = guns_.try_emplace(gun->gunName, now);
            GunSeen& was = it->second;
            if (first) continue;
            // The balance first covers the next upgrade of a gun the player owns.
            // (From the second frame the shop shows it, once its records are loaded.)
            const int next = gun->gunUpgradedLevel + 2;  // as players count levels
            // Starts at 0 and only rises, so a level is announced once even if the balance later
            // drops below the cost and recovers.
            int& reported = affordable_[gun->gunName];
            const float cost = gun->At(gun->costToUpgrade);
            if (next > reported && gun->isBought && !gun->AtLastLevel() && cost > 0 &&
                static_cast<float>(GlobalValue::TotalCoins()) >= cost) {
                reported = next;
                const std::string upgrade = gun->gunName + " level " + std::to_string(next);
                const int64_t coins = GlobalValue::TotalCoins();
                Emit("affordable", "shop: " + upgrade + " affordable with " + std::to_string(coins) + " coins",
                     {{"upgrade", upgrade}, {"cost", cost}, {"coins", coins}});
            }
            const bool bought = now.bought && !was.bought, upgraded = now.level > was.level,
                       equipped = now.selected && !was.selected;
            // was refers into guns_, so it may only be overwritten after the three comparisons
            // above have used the old state.
            was = now;
            if (!bought && !upgraded && !equipped) continue;  // the usual frame: nothing to build
            const int64_t coins = GlobalValue::TotalCoins();
            const nlohmann::ordered_json data = {{"gun", gun->gunName}, {"level", now.level + 1}, {"coins", coins}};
            if (bought) Emit("shop", "shop: " + gun->gunName + " bought", data);
            if (upgraded)
                Emit("shop",
                     "shop: " + gun->gunName + " upgraded to level " + std::to_string(now.level + 1) + ", coins now " +
                         std::to_string(coins),
                     data);
            if (equipped) Emit("shop", "shop: " + gun->gunName + " equipped", data);
        }
    }
}

void RunObserver::WatchAdverts() {
    AdViewer* viewer = AdViewer::Current();
    const auto showing = viewer ? viewer->Showing() : std::nullopt;
    // The time an advert came up serves as its identity: one that stays on screen keeps the same
    // value and is reported on its first frame only.
    if (!showing || showing->shownAt == advertShownAt_) return;
    advertShownAt_ = showing->shownAt;
    nlohmann::ordered_json data = {{"network", showing->network}, {"format", showing->format}, {"shown", true}};
    if (current_) data["level"] = current_->result.level;
    Emit("advert", showing->format + " advert from " + showing->network, std::move(data));
}

void RunObserver::WatchDamage() {
    if (!current_) return;
    Current& c = *current_;
    GameManager* gm = c.director.get();
    if (!gm) return;
    const Ref<GameObject>* players[] = {&gm->player1, &gm->player2};
    for (size_t i = 0; i < 2; ++i) {
        GameObject* player = players[i]->get();
        const PlayerHealth* health = player ? player->GetComponentInChildren<PlayerHealth>(true) : nullptr;
        if (!health) continue;
        // Only drops are added, and a negative last value means not seen yet. Health of 100, 70,
        // 90, 60 gives 30 + 30 = 60 damage, although the player ends just 40 down.
        if (c.lastHealth[i] >= 0 && health->health < c.lastHealth[i]) c.damageTaken += c.lastHealth[i] - health->health;
        c.lastHealth[i] = health->health;
    }
}

void RunObserver::AfterFrame() {
    // These four run ahead of the sniper check, whose early return would otherwise skip them
    // whenever that flow is being watched.
    ScanLog();
    WatchShop();
    WatchAfterLevel();
    WatchAdverts();
    if (WatchSniper()) return;
    GameManager* gm = GameManager::Instance.get();

    // Remembering the director keeps it from being started twice: after EndLevel it may still be
    // the live instance, yet only a different one opens a new level.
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
    // With the director gone, the level stays open and c keeps its last seen figures, which
    // EndLevel then uses.
    if (!live) return;

    c.kills = live->totalKills;
    c.headshots = live->totalHeadshots;
    c.reward = live->reward;
    if (!c.wonAt && !c.lostReported) WatchDamage();
    // If the director moves on two waves within one frame, both get an event, but the first takes
    // all the kills and time and the second shows 0, since the baselines are reset after each.
    while (live->currentWave > c.wave) {
        const int kills = live->totalKills - c.waveKills;
        const int heads = live->totalHeadshots - c.waveHeadshots;
        const double seconds = Now() - c.waveStartedAt;
        Emit("wave",
             "wave " + std::to_string(c.wave + 1) + "/" + std::to_string(c.result.waves) + " of level " +
                 std::to_string(c.result.level) + " cleared: " + std::to_string(kills) + " kills, " +
                 std::to_string(heads) + " head shots, " + Seconds(seconds),
             {{"level", c.result.level},
              {"wave", c.wave + 1},
              {"kills", kills},
              {"headshots", heads},
              {"seconds", seconds}});
        c.wave += 1;
        c.waveStartedAt = Now();
        c.waveKills = live->totalKills;
        c.waveHeadshots = live->totalHeadshots;
    }
    // wonAt marks completion and wonReported the payout, so this ledger event goes out once, and
    // possibly well before the "won" event.
    if (live->levelCompleteStarted() && !c.wonAt) {
        c.wonAt = Now();
        // The level advance and the reward it owes were stored in this frame.
        const std::string tag = LedgerTag();
        Emit("ledger",
             "level " + std::to_string(c.result.level) + " complete: " + std::to_string(live->reward) + " owed" + tag,
             {{"level", c.result.level}, {"owed", live->reward}, {"ledger", LedgerJson(tally_)}});
    }
    // The win is reported once the reward has reached the balance (coin flight or exit).
    if (c.wonAt && !c.wonReported && live->rewardPaid() >= live->reward) ReportWon(c, "");
    // A loss fixes the level's time but does not close it; current_ stays set until a load, a new
    // director or the runner calls EndLevel.
    if (!c.lostReported && !c.wonAt && live->levelFail && live->levelFail->activeInHierarchy()) {
        c.lostReported = true;
        c.result.lost = true;
        c.result.seconds = Now() - c.startedAt;
        const int64_t coins = GlobalValue::TotalCoins();
        Emit("lost",
             "level " + std::to_string(c.result.level) + " lost: no reward, coins now " + std::to_string(coins) +
                 ", after " + Seconds(c.result.seconds),
             {{"level", c.result.level},
              {"coins", coins},
              {"seconds", c.result.seconds},
              {"damageTaken", c.damageTaken}});
    }
}

void RunObserver::EndLevel(const std::string& why) {
    if (!current_) return;
    Current& c = *current_;
    if (c.wonAt && !c.wonReported) ReportWon(c, " (reward unpaid when the level was left)");
    // A won or lost level already has its time; only one abandoned without a result is timed up to
    // now.
    if (!c.wonAt && !c.lostReported) c.result.seconds = Now() - c.startedAt;
    c.result.kills = c.kills;
    c.result.headshots = c.headshots;
    // The director may show a reward in a level that was never completed, so it counts only after
    // a win.
    c.result.reward = c.wonAt ? c.reward : 0;
    c.result.coinsAfter = GlobalValue::TotalCoins();
    Emit("left", "level " + std::to_string(c.result.level) + " left (" + why + ")",
         {{"level", c.result.level}, {"reason", why}, {"coins", c.result.coinsAfter}});
    // Must come before the reset, which destroys the object c refers to. The list's size is also
    // the number of levels ended that is checked against the limit.
    results_.push_back(c.result);
    current_.reset();
    idleSince_ = Now();
}

}  // namespace fl::app
