#pragma once
// What `fieldline play` was asked to do.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "app/fieldline/autopilot/AdPilot.h"
#include "app/fieldline/autopilot/AutopilotSkill.h"
#include "app/fieldline/autopilot/MenuPilot.h"

namespace fl::app {

enum class RunSpeed { Max, Realtime };
// Which gameplay flow the run plays: the mission director's, or the sniper scene's.
enum class PlayFlow { Main, Sniper };

struct PlayOptions {
    int levels = 3;
    uint64_t seed = 1;
    std::optional<std::filesystem::path> dataDir;  // default: DefaultDataDir()
    bool fresh = false;                            // an empty folder in the temporary directory
    std::string device = "mid";
    std::optional<std::filesystem::path> backend;  // merged over content/backend/services.json
    bool offline = false;
    RunSpeed speed = RunSpeed::Max;
    std::optional<std::filesystem::path> record;
    std::optional<std::filesystem::path> replay;
    bool quiet = false;
    bool json = false;
    // Whether the result holds every event of the run (the JSON report and the tests read them);
    // a long printed run lets each go once it is printed, so its memory stays flat.
    bool keepEvents = true;
    AutopilotSkill skill;
    // Whether the autopilot shops in the menu (upgrades and equips) before it plays.
    ShopPolicy shop = ShopPolicy::Buy;
    AdPolicy ads = AdPolicy::Watch;  // how the autopilot treats adverts
    PlayFlow flow = PlayFlow::Main;
    std::filesystem::path contentDir;
    // A level that has not ended after this much play is stuck: the run stops with an error.
    double maxLevelSeconds = 600;
};

}  // namespace fl::app
