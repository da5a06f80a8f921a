#pragma once
// Watches a run from outside the game: after every frame it reads the director's public state,
// the screens' active flags, the stored coins and the log, and turns what changed into the
// run's notable events (scene loaded, level started, wave cleared, level won or lost, level
// left, a gun bought, upgraded or equipped in the shop). It never calls the game's operations.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"

namespace fl {
class GameManager;
class World;
namespace VQ {
class EnemyManager;
}
}  // namespace fl

namespace fl::app {

struct RunEvent {
    double t = 0;  // simulated seconds since the run began
    int64_t frame = 0;
    std::string kind;  // scene, level, wave, won, lost, left, ledger, spin, key, box
    std::string text;  // the line people read
    nlohmann::ordered_json data;
};

struct LevelResult {
    int chapter = 0;  // 1-based, as players count
    int level = 0;
    int waves = 0;
    int targets = 0;
    bool won = false;
    bool lost = false;
    int kills = 0;
    int headshots = 0;
    int reward = 0;
    int64_t coinsBefore = 0;
    int64_t coinsAfter = 0;
    double seconds = 0;  // from the level's start to its result (or its end)
};

// The after-level meta game of a run: spins, keys, boxes, and the stored reward ledger.
struct AfterLevelTally {
    int spins = 0;
    int spinsPaid = 0;  // spins that multiplied a reward (once per level result)
    int keysGained = 0;
    int boxesOpened = 0;
    int64_t boxCoins = 0;
    int64_t settledAtStart = 0;  // owed by an earlier run, paid before this one began
    // The store's ledger at the end of the run.
    int64_t coins = 0, earned = 0, owed = 0, spent = 0, wins = 0;
};

class RunObserver {
public:
    explicit RunObserver(World& world);
    ~RunObserver();

    // Hears every event as it is made.
    std::function<void(const RunEvent&)> onEvent;

    // No level starts once this many have ended (the run stops there).
    void SetLevelLimit(int levels) { levelLimit_ = levels; }

    // Whether events() keeps every event (the default); otherwise each goes once heard.
    void SetKeepEvents(bool keep) { keepEvents_ = keep; }

    // Call after every frame.
    void AfterFrame();

    // Ends the level being played (the runner moves on); no-op when none is.
    void EndLevel(const std::string& why);

    bool levelActive() const { return current_.has_value(); }
    // Simulated seconds the current level has run.
    double levelSeconds() const;
    int levelsEnded() const { return static_cast<int>(results_.size()); }
    const std::vector<LevelResult>& results() const { return results_; }
    const std::vector<RunEvent>& events() const { return events_; }
    // The host paid `amount` owed by an earlier run before this one began; reported once.
    void NoteSettled(int64_t amount);
    const AfterLevelTally& afterLevel() const { return tally_; }
    // " [ledger coins=C earned=E owed=O wins=W level=L]": the store's side now (also kept in
    // afterLevel()), for people and for the crash trials that check it against the next run.
    std::string LedgerTag();
    // Seconds since the last scene load or level end, while no level is being played.
    double secondsWithoutDirector() const;
    // Set when the gameplay scene came up with nothing to play.
    const std::string& contentProblem() const { return contentProblem_; }
    size_t warnings() const { return warnings_; }
    size_t errors() const { return errors_; }
    // The first few error lines of the run, for the report.
    const std::vector<std::string>& firstErrors() const { return firstErrors_; }

private:
    struct Current {
        Ref<GameManager> director;
        std::string scene;             // the level's scene, so a reload reads apart from leaving it
        Ref<VQ::EnemyManager> sniper;  // the sniper scene's flow, when it plays the level
        LevelResult result;
        double startedAt = 0;
        int wave = 0;  // 0-based wave being played
        double waveStartedAt = 0;
        int waveKills = 0;
        int waveHeadshots = 0;
        std::optional<double> wonAt;
        bool wonReported = false;
        bool lostReported = false;
        bool settingsOpen = false;    // the sniper scene's settings screen
        bool ledgerReported = false;  // the sniper level's end, as the store holds it
        // Last seen values (the director is gone by the time a load ends the level).
        int kills = 0, headshots = 0, reward = 0;
        // Health the players lost in the level (heals not subtracted), from their last seen health.
        double damageTaken = 0;
        float lastHealth[2] = {-1, -1};
    };

    double Now() const;
    void Emit(std::string kind, std::string text, nlohmann::ordered_json data);
    void OnSceneLoaded(const std::string& name);
    void StartLevel(GameManager& gm);
    // The sniper scene's flow (RunObserverSniper.cpp): true when it is the one being watched.
    bool WatchSniper();
    void StartSniperLevel(VQ::EnemyManager& flow);
    void ReportWon(Current& c, const std::string& when);
    void ScanLog();
    // What the shop shows of each gun record: a change is a purchase, an upgrade or an equip.
    void WatchShop();
    void WatchAfterLevel();
    // A full-screen advert coming up is an "advert" event.
    void WatchAdverts();
    // The main flow's players' health, summed into the level's damage taken.
    void WatchDamage();

    World& world_;
    LogCapture log_;
    ScopedConnection sceneLoaded_;
    std::optional<Current> current_;
    std::vector<LevelResult> results_;
    std::vector<RunEvent> events_;
    Ref<GameManager> lastDirector_;
    Ref<VQ::EnemyManager> lastSniper_;
    bool sniperNextPending_ = false;  // lastSniper_ left its level in the scene; the next is to start
    double idleSince_ = 0;            // the last scene load or level end
    int levelLimit_ = 1 << 30;
    std::string contentProblem_;
    size_t warnings_ = 0;
    size_t errors_ = 0;
    std::vector<std::string> firstErrors_;
    struct GunSeen {
        int level = 0;
        bool bought = false;
        bool selected = false;
    };
    std::map<std::string, GunSeen> guns_;
    std::map<std::string, int> affordable_;  // gun -> the highest level reported affordable
    double advertShownAt_ = -1;
    bool keepEvents_ = true;  // the showing advert already reported
    AfterLevelTally tally_;
    int keysSeen_ = -1;
    bool completeReported_ = false;
    struct SpinnerSeen {
        const void* spinner = nullptr;
        int spins = 0;
    };
    std::vector<SpinnerSeen> spinners_;
    struct PanelSeen {
        const void* panel = nullptr;
        size_t opened = 0;
    };
    std::vector<PanelSeen> panels_;
};

}  // namespace fl::app
