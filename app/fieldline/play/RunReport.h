#pragma once
// The run's summary and how it is printed: one line per event while the run goes, then a
// table (or, with --json, one JSON document with the events and the summary).
#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/fieldline/autopilot/Autopilot.h"
#include "app/fieldline/play/RunObserver.h"
#include "services/ads/AdFigures.h"

namespace fl::app {

struct ServiceCounts {
    int calls = 0;
    int eventsSent = 0;     // event calls the SDK took
    int eventsDropped = 0;  // event calls it would not act on
};

struct RunSummary {
    int levelsPlayed = 0;
    int won = 0;
    int lost = 0;
    int kills = 0;
    int headshots = 0;
    int64_t coinsEarned = 0;
    double simulatedSeconds = 0;
    double wallSeconds = 0;
    int64_t frames = 0;
    std::map<std::string, ServiceCounts> services;  // from the telemetry of the run
    AdFigures ads;                                  // the same, for adverts and ad revenue
    std::string telemetryFile;
    std::string dataFolder;
    std::string recordingFile;  // written (--record) or played (--replay)
    bool replay = false;
    std::string replayVerdict;  // with --replay: how the end state compares with the recording's
    AutopilotStats autopilot;
    AfterLevelTally afterLevel;
    std::string skill;
    size_t logWarnings = 0;
    size_t logErrors = 0;
    size_t contractViolations = 0;  // broken contracts the run logged and went on from
    std::string worldHash;
    std::string prefsHash;

    double speed() const { return wallSeconds > 0 ? simulatedSeconds / wallSeconds : 0; }
    // Adds the finished levels.
    void AddLevels(const std::vector<LevelResult>& results);
};

// "[  12.3 s] text"
std::string EventLine(const RunEvent& e);
void PrintSummary(std::ostream& out, const RunSummary& s);
nlohmann::ordered_json SummaryJson(const RunSummary& s);
nlohmann::ordered_json EventJson(const RunEvent& e);

}  // namespace fl::app
