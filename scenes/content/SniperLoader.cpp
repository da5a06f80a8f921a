// sniper/chapters.json, the level files it names and sniper/flow.json. The chapters are read
// by the gameplay chapters' reader and each level by the level reader, so they are checked the
// same way; flow.json is matched to the levels by file name, never by position.
#include <algorithm>
#include <map>
#include <set>

#include "scenes/content/DesignReader.h"
#include "scenes/content/JsonNode.h"
#include "scenes/content/SniperContent.h"

namespace fl::content {

namespace {

// Flow entries are gathered first into a map keyed by level file. Then each chapter's levels are
// parsed one at a time, and each level claims its entry by that key. A claimed boss is checked
// against the points and waves of its level and counted into its wave before the kill total is
// compared. Problems from every step collect in one list, and loading carries on past them. The
// closing passes need the finished chapters: they look for entries left unclaimed and for chapter
// starts that don't add up.
constexpr const char* kChapters = "sniper/chapters.json";
constexpr const char* kFlow = "sniper/flow.json";

// Lives from the reading of the flow until the end of the load. The pointer is kept so an
// unclaimed entry can still be reported at its place in the file.
struct FlowEntry {
    SniperLevelContent extras;  // level left empty
    std::string pointer;
    bool used = false;
};

// Only name, position and waypoints decide whether the boss is kept. A bad wave, rotation or
// design value is reported and leaves its default in place.
std::optional<ShotgunBossData> ReadBoss(JsonNode& n, const AssetIndex& assets) {
    if (!n.ExpectObject("a shotgun boss")) return std::nullopt;
    ShotgunBossData boss;
    boss.pointer = n.pointer();
    bool ok = n.Read("name", boss.name, true);
    n.Read("wave", boss.wave, Between(0, 1000));
    // &= does not short-circuit, so every read runs even after a failure: each reports its own
    // problem and marks its key as known for Finish.
    ok &= n.ReadVector3("position", boss.pose.position, true);
    n.ReadVector3("rotation", boss.pose.rotation);
    ok &= n.ReadStrings("waypoints", boss.waypoints, true);
    // Hides by waypoint: [{"waypoint": 1, "spot": "hide_a"}]; the others hide where they stand.
    n.ForEach(
        "coverSpots",
        [&](JsonNode& c, size_t) {
            if (!c.ExpectObject("a cover spot")) return;
            int waypoint = -1;
            std::string spot;
            bool good = c.Read("waypoint", waypoint, AtLeast(0), true);
            good &= c.Read("spot", spot, true);
            c.Finish();
            if (!good) return;
            // Grows the list only as far as the waypoint needs. Waypoint 2 on an empty list makes
            // three entries, with "" at 0 and 1, and a second spot for the same waypoint replaces
            // the first.
            if (boss.coverSpots.size() <= static_cast<size_t>(waypoint))
                boss.coverSpots.resize(static_cast<size_t>(waypoint) + 1);
            boss.coverSpots[static_cast<size_t>(waypoint)] = spot;
        },
        false, "an array of cover spots");
    if (auto design = n.Child("design"); design && design->ExpectObject("the boss's designer values")) {
        ReadFields(*design, boss.design, BossAIDesign::Fields(), assets);
        design->Finish();
    }
    n.Finish();
    if (boss.waypoints.empty()) {
        n.Problem("waypoints", "expected at least one waypoint: the boss patrols and runs between them");
        ok = false;
    }
    // Reported only, the boss stays. With two waypoints, a spot for waypoint 2 makes the list
    // three long and lands here.
    if (boss.coverSpots.size() > boss.waypoints.size())
        n.Problem("coverSpots", "expected waypoints below " + std::to_string(boss.waypoints.size()) +
                                    "; a spot past the last waypoint is never used");
    return ok ? std::optional(std::move(boss)) : std::nullopt;
}

// Shots go straight into cutScene, while the level entries are returned. A root that is not an
// object gives an empty map, so every playable level then falls back to the defaults.
std::map<std::string, FlowEntry> ReadFlow(const nlohmann::json& doc, const AssetIndex& assets,
                                          std::vector<CutSceneShot>& cutScene, ContentProblems& problems) {
    std::map<std::string, FlowEntry> out;
    JsonNode root(doc, kFlow, "", problems);
    if (!root.ExpectObject("{\"levels\": [...], \"cutScene\": {...}}")) return out;
    if (auto cut = root.Child("cutScene"); cut && cut->ExpectObject("the opening cut scene")) {
        float total = 0;
        cut->Read("seconds", total, Between(0, 600));
        cut->ForEach(
            "shots",
            [&](JsonNode& s, size_t) {
                if (!s.ExpectObject("a camera shot")) return;
                CutSceneShot shot;
                bool ok = s.ReadVector3("position", shot.position, true);
                ok &= s.ReadVector3("lookAt", shot.lookAt, true);
                s.Read("seconds", shot.seconds, Between(0.1, 600));
                s.Finish();
                // Both vectors are required. A shot with a bad duration is kept at its default of
                // 2 seconds.
                if (ok) cutScene.push_back(shot);
            },
            true, "an array of camera shots");
        cut->Finish();
    }
    root.ForEach(
        "levels",
        [&](JsonNode& n, size_t) {
            if (!n.ExpectObject("a level's flow entry")) return;
            std::string file;
            // Without a file name there is nothing to match the entry by, so it is dropped before
            // its other keys are read.
            if (!n.Read("file", file, true)) return;
            FlowEntry entry;
            entry.pointer = n.pointer();
            SniperLevelContent& e = entry.extras;
            n.Read("forceGoToMenu", e.forceGoToMenu);
            n.Read("isBossLevel", e.isBossLevel);
            n.Read("showSniperHolster", e.showSniperHolster);
            n.Read("hasKeys", e.hasKeys);
            n.Read("showMiniBossTarget", e.showMiniBossTarget);
            // A rejected boss leaves this empty, just like an absent one, and the entry's switches
            // still count.
            if (auto boss = n.Child("shotgunBoss")) e.boss = ReadBoss(*boss, assets);
            n.Finish();
            // Tested after the whole entry is read, so a duplicate's own mistakes are reported
            // too. The first entry for a file wins.
            if (out.count(file)) {
                n.Problem("file", "\"" + file + "\" has a flow entry already; this one is ignored");
                return;
            }
            out.emplace(file, std::move(entry));
        },
        true, "an array of level entries");
    root.Finish();
    return out;
}

// The boss's names must be points of its level, and its wave one of the level's.
bool CheckBoss(const ShotgunBossData& boss, const LevelData& level, ContentProblems& problems) {
    // Every name and the wave are checked before returning, so one load shows all the mistakes of
    // a boss.
    bool ok = true;
    auto missing = [&](const std::string& name, const std::string& key) {
        problems.Add(kFlow, boss.pointer + "/" + key, "expected a point of " + level.file + ", not \"" + name + "\"");
        ok = false;
    };
    for (size_t i = 0; i < boss.waypoints.size(); ++i)
        if (!level.FindPoint(boss.waypoints[i])) missing(boss.waypoints[i], "waypoints/" + std::to_string(i));
    for (size_t i = 0; i < boss.coverSpots.size(); ++i)
        if (!boss.coverSpots[i].empty() && !level.FindPoint(boss.coverSpots[i]))
            missing(boss.coverSpots[i], "coverSpots/" + std::to_string(i));
    // Negative waves were already refused by the range in ReadBoss. The caller passes only levels
    // with at least one wave, so size() - 1 cannot wrap around. With three waves, wave 3 is
    // reported as outside 0 to 2.
    if (boss.wave >= static_cast<int>(level.waves.size())) {
        problems.Add(kFlow, boss.pointer + "/wave",
                     "expected a wave of " + level.file + " (0 to " + std::to_string(level.waves.size() - 1) + ")");
        ok = false;
    }
    return ok;
}

}  // namespace

// Counts the levels that were kept, not those the chapters file lists.
int SniperContent::LevelCount() const {
    int n = 0;
    for (const auto& c : chapters) n += static_cast<int>(c.levels.size());
    return n;
}

SniperContent LoadSniperContent(const ContentPaths& paths, const GameContent& base) {
    SniperContent content;
    ContentProblems problems;
    std::map<std::string, FlowEntry> flow;
    if (auto doc = ParseJsonFile(paths.File(kFlow).string(), kFlow, problems))
        flow = ReadFlow(*doc, base.assets, content.cutScene, problems);

    std::vector<ChapterContent> chapters;
    if (auto doc = ParseJsonFile(paths.File(kChapters).string(), kChapters, problems))
        chapters = ParseChapters(*doc, kChapters, base.assets, problems);
    for (size_t c = 0; c < chapters.size(); ++c) {
        SniperChapter chapter;
        chapter.data = chapters[c].data;
        // Collects the details of the kept levels only. The original list must stay untouched
        // during the loop, because l indexes it.
        std::vector<LevelDetails> details;
        for (size_t l = 0; l < chapters[c].levelFiles.size(); ++l) {
            const std::string& file = chapters[c].levelFiles[l];
            const std::string entry = "/chapters/" + std::to_string(c) + "/levels/" + std::to_string(l);
            auto doc = ParseJsonFile(paths.File(file).string(), file, problems);
            std::unique_ptr<LevelData> level =
                doc ? ParseLevel(*doc, file, base.archetypes, base.assets, problems) : nullptr;
            // Skipping here adds to neither details nor chapter.levels, which keeps the two
            // parallel.
            if (!level || level->waves.empty()) {
                problems.Add(kChapters, entry + "/file", "the level \"" + file + "\" cannot be played; it is left out");
                continue;
            }
            SniperLevelContent out;
            if (auto it = flow.find(file); it != flow.end()) {
                it->second.used = true;
                out = std::move(it->second.extras);
                // A boss that fails is removed alone; the level and its switches stay.
                if (out.boss && !CheckBoss(*out.boss, *level, problems)) out.boss.reset();
                // The boss is one more kill of its wave: its death ends the wave like any enemy's.
                if (out.boss) level->waves[static_cast<size_t>(out.boss->wave)].record.noOfEnemies += 1;
            } else {
                problems.Add(kFlow, "/levels",
                             "expected an entry for \"" + file + "\"; the level plays with the flow's defaults");
            }
            // Summed after the boss was added: waves of 4 and 5 enemies with a boss in the second
            // give 4 + 6 = 10. A differing totalTarget is reported but not corrected.
            int total = 0;
            for (const auto& w : level->waves) total += w.record.noOfEnemies;
            if (chapter.data->levelDetails[l].totalTarget != total)
                problems.Add(
                    kChapters, entry + "/totalTarget",
                    "expected " + std::to_string(total) + ", the sum of noOfEnemies over the waves of " + file);
            out.level = std::move(*level);
            details.push_back(chapter.data->levelDetails[l]);
            chapter.levels.push_back(std::move(out));
        }
        // The data is shared through a pointer, so this changes the ChapterData that chapters[c]
        // holds as well.
        chapter.data->levelDetails = std::move(details);
        content.chapters.push_back(std::move(chapter));
    }
    // Also catches the entry of a level that was left out above, since such a level never reaches
    // the lookup.
    for (const auto& [file, entry] : flow)
        if (!entry.used)
            problems.Add(kFlow, entry.pointer + "/file", "names \"" + file + "\", which no sniper chapter plays");

    // The chapter advance moves on when the next chapter starts right after the level just
    // finished, counted across chapters: a start that disagrees would never be reached.
    int first = 0;
    for (size_t c = 0; c < content.chapters.size(); ++c) {
        const int start = content.chapters[c].data->startingIndexForLevel;
        if (start != first)
            problems.Add(kChapters, "/chapters/" + std::to_string(c) + "/startingIndexForLevel",
                         "expected " + std::to_string(first) + ", the number of sniper levels before this chapter");
        // Chapters keeping 3 and 4 levels must start at 0 and 3, and a third at 7. A left-out
        // level lowers the starts expected after it.
        first += static_cast<int>(content.chapters[c].levels.size());
    }
    content.problems = problems.list();
    return content;
}

}  // namespace fl::content
