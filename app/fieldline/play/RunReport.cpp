/*
 * Turns a run's events and totals into lines for people and JSON for tools. AddLevels folds the
 * per-level results into a RunSummary, which PrintSummary writes as two-column text and
 * SummaryJson as one object; EventLine and EventJson do the same for a single event. The two
 * summary forms differ on purpose in places: the text leaves out or rewords empty values, while
 * the JSON keeps most of them as they are. Nothing here changes the run, and only AddLevels
 * modifies a summary.
 */
#include "app/fieldline/play/RunReport.h"

#include <cstdio>
#include <iomanip>

namespace fl::app {

namespace {

// The number of decimals is passed to the format at run time, so Fixed(12.34, 1) gives "12.3".
// Text longer than the buffer is cut off, not overrun.
std::string Fixed(double v, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    return text;
}

// setw pads only the label, and pads nothing once it has 22 characters. The autopilot label has 12
// characters besides the skill name, so a skill of 10 or more needs the extra space. std::left
// stays in force on the caller's stream afterwards.
void Row(std::ostream& out, const std::string& label, const std::string& value) {
    // A label as wide as the column still gets a space before its value.
    out << "  " << std::left << std::setw(22) << label << (label.size() >= 22 ? " " : "") << value << "\n";
}

}  // namespace

// Adds to the totals already there, so passing the same results twice counts them twice. A level
// left without a result raises only levelsPlayed, so won and lost may add up to less.
void RunSummary::AddLevels(const std::vector<LevelResult>& results) {
    for (const LevelResult& r : results) {
        levelsPlayed += 1;
        if (r.won) won += 1;
        if (r.lost) lost += 1;
        kills += r.kills;
        headshots += r.headshots;
        // This is the net change of the balance: a level entered with 500 coins and left with 450
        // adds -50.
        coinsEarned += r.coinsAfter - r.coinsBefore;
    }
}

// The time is padded to 8 characters so that lines align: 12.5 gives "[   12.50 s] ". From 100000
// s on, the column grows wider.
std::string EventLine(const RunEvent& e) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "[%8.2f s] ", e.t);
    return stamp + e.text;
}

void PrintSummary(std::ostream& out, const RunSummary& s) {
    out << "\nrun summary\n";
    Row(out, "levels played", std::to_string(s.levelsPlayed));
    Row(out, "  won", std::to_string(s.won));
    Row(out, "  lost", std::to_string(s.lost));
    Row(out, "kills", std::to_string(s.kills));
    Row(out, "head shots", std::to_string(s.headshots));
    Row(out, "coins earned", std::to_string(s.coinsEarned));
    const AfterLevelTally& a = s.afterLevel;
    Row(out, "after the levels",
        std::to_string(a.spins) + " spins (" + std::to_string(a.spinsPaid) + " multiplied), " +
            std::to_string(a.keysGained) + " keys gained, " + std::to_string(a.boxesOpened) + " boxes opened (" +
            std::to_string(a.boxCoins) + " coins)");
    Row(out, "reward ledger",
        "coins " + std::to_string(a.coins) + ", earned " + std::to_string(a.earned) + ", owed " +
            std::to_string(a.owed) + ", spent " + std::to_string(a.spent) + ", " + std::to_string(a.wins) +
            " levels won" +
            (a.settledAtStart > 0 ? ", " + std::to_string(a.settledAtStart) + " paid at start" : std::string()));
    Row(out, "play time",
        Fixed(s.simulatedSeconds, 1) + " s simulated (" + std::to_string(s.frames) + " frames), " +
            Fixed(s.wallSeconds, 2) + " s wall");
    Row(out, "simulation speed", Fixed(s.speed(), 0) + "x real time");
    // A replay has no autopilot figures to show, so both the text and the JSON leave this part
    // out.
    if (!s.replay)
        Row(out, "autopilot (" + s.skill + ")",
            std::to_string(s.autopilot.presses) + " presses, " + std::to_string(s.autopilot.shots) + " shots (" +
                std::to_string(s.autopilot.greenShots) + " on green, " + std::to_string(s.autopilot.hits) + " hits), " +
                std::to_string(s.autopilot.looks) + " looks, " + std::to_string(s.autopilot.taps) + " taps" +
                (s.autopilot.tutorialCues > 0
                     ? ", " + std::to_string(s.autopilot.tutorialCues) + " tutorial cues followed"
                     : std::string()));
    // Summed in a pass of its own because the total is printed above its parts. It includes the ad
    // services, which the next loop skips: 10 events from one service and 4 from an ad service
    // show a total of 14 with a single row of 10.
    int sent = 0;
    for (const auto& [service, c] : s.services) sent += c.eventsSent;
    Row(out, "analytics events sent", std::to_string(sent));
    for (const auto& [service, c] : s.services)
        if (!AdFigures::IsAdService(service))  // the ad rows below tell their story
            Row(out, "  " + service,
                std::to_string(c.eventsSent) + " events sent" +
                    (c.eventsDropped ? ", " + std::to_string(c.eventsDropped) + " dropped" : std::string()) + " (" +
                    std::to_string(c.calls) + " calls)");
    for (const auto& [label, value] : s.ads.Rows()) Row(out, label, value);
    Row(out, "telemetry file", s.telemetryFile.empty() ? "(none: kept in memory)" : s.telemetryFile);
    Row(out, "data folder", s.dataFolder);
    // One field serves both cases: in a replay it names the file that was played back, otherwise
    // the file being written.
    if (!s.recordingFile.empty()) Row(out, s.replay ? "replayed" : "recorded to", s.recordingFile);
    Row(out, "log", std::to_string(s.logWarnings) + " warnings, " + std::to_string(s.logErrors) + " errors");
    Row(out, "contract violations", std::to_string(s.contractViolations));
    if (!s.replayVerdict.empty()) Row(out, "replay", s.replayVerdict);
    // An empty hash stands for a run that did not finish. The JSON passes the empty string on
    // instead of this wording.
    const std::string unfinished = "- (the run did not finish)";
    Row(out, "world state hash", s.worldHash.empty() ? unfinished : s.worldHash);
    Row(out, "preferences hash", s.prefsHash.empty() ? unfinished : s.prefsHash);
}

nlohmann::ordered_json EventJson(const RunEvent& e) {
    nlohmann::ordered_json j = {{"t", e.t}, {"frame", e.frame}, {"kind", e.kind}, {"text", e.text}};
    // The event's own data is merged into the top level, not nested. Assigning by key replaces an
    // existing value, so a data key named t, frame, kind or text would overwrite the event's own
    // field.
    for (const auto& [key, value] : e.data.items()) j[key] = value;
    return j;
}

nlohmann::ordered_json SummaryJson(const RunSummary& s) {
    // Created as an object explicitly, because a default value would be written as null when there
    // are no services. Unlike the text rows, this list includes the ad services.
    nlohmann::ordered_json analytics = nlohmann::ordered_json::object();
    for (const auto& [service, c] : s.services)
        analytics[service] = {{"eventsSent", c.eventsSent}, {"eventsDropped", c.eventsDropped}, {"calls", c.calls}};
    // The library makes an object from a braced list only when each entry is a pair starting with
    // a string; one entry of another shape would turn the whole list into an array. Keys are
    // written in the order given here.
    nlohmann::ordered_json j = {{"levelsPlayed", s.levelsPlayed},
                                {"won", s.won},
                                {"lost", s.lost},
                                {"kills", s.kills},
                                {"headshots", s.headshots},
                                {"coinsEarned", s.coinsEarned},
                                {"afterLevel",
                                 {{"spins", s.afterLevel.spins},
                                  {"spinsPaid", s.afterLevel.spinsPaid},
                                  {"keysGained", s.afterLevel.keysGained},
                                  {"boxesOpened", s.afterLevel.boxesOpened},
                                  {"boxCoins", s.afterLevel.boxCoins}}},
                                {"ledger",
                                 {{"coins", s.afterLevel.coins},
                                  {"earned", s.afterLevel.earned},
                                  {"owed", s.afterLevel.owed},
                                  {"spent", s.afterLevel.spent},
                                  {"wins", s.afterLevel.wins},
                                  {"settledAtStart", s.afterLevel.settledAtStart}}},
                                {"simulatedSeconds", s.simulatedSeconds},
                                {"wallSeconds", s.wallSeconds},
                                {"frames", s.frames},
                                {"speed", s.speed()},
                                {"analytics", analytics},
                                {"ads", s.ads.ToJson()},
                                {"telemetryFile", s.telemetryFile},
                                {"dataFolder", s.dataFolder},
                                {"logWarnings", s.logWarnings},
                                {"logErrors", s.logErrors},
                                {"contractViolations", s.contractViolations},
                                {"worldHash", s.worldHash},
                                {"prefsHash", s.prefsHash}};
    if (!s.replay)
        j["autopilot"] = {{"skill", s.skill},
                          {"presses", s.autopilot.presses},
                          {"shots", s.autopilot.shots},
                          {"greenShots", s.autopilot.greenShots},
                          {"hits", s.autopilot.hits},
                          {"misses", s.autopilot.misses},
                          {"looks", s.autopilot.looks},
                          {"taps", s.autopilot.taps},
                          {"tutorialCues", s.autopilot.tutorialCues}};
    // These keys are absent, not empty, when they do not apply, so a reader has to test for them.
    // The first one's name also tells a replay from a recorded run.
    if (!s.recordingFile.empty()) j[s.replay ? "replayed" : "recordedTo"] = s.recordingFile;
    if (!s.replayVerdict.empty()) j["replay"] = s.replayVerdict;
    return j;
}

}  // namespace fl::app
