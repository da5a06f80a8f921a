// content/enemies/archetypes.json: {"archetypes": {"<name>": {tuning...}}}.
#include <algorithm>

#include "scenes/content/AssetRefs.h"
#include "scenes/content/ContentNames.h"
#include "scenes/content/DesignReader.h"
#include "scenes/content/GameContent.h"
#include "scenes/content/HealthReader.h"
#include "scenes/content/TuningReader.h"

namespace fl::content {

// Searches the table that ParseArchetypes reads kinds with, so both directions agree on the
// spelling. The result points into that table, is not the caller's to free, and needs
// null-terminated names there.
const char* ToString(EnemyKind kind) {
    for (const auto& [name, value] : names::kEnemyKinds)
        if (value == kind) return name.data();
    return "?";
}

// Fills t from one flat JSON object: the health, AI, agent and build fields all sit side by side
// in n. It does not set t.kind, which CheckTuning depends on, so the caller reads the kind first.
void ReadTuning(JsonNode& n, EnemyTuning& t, const AssetIndex& assets) {
    ReadHealth(n, t.health, assets);
    ReadFields(n, t.baseAI, BaseCustomAIDesign::Fields(), assets);
    ReadFields(n, t.ai, EnemyAIDesign::Fields(), assets);
    ReadFields(n, t.agent, NavMeshAgentDesign::Fields(), assets);
    ReadFields(n, t.build, EnemyBuild::Fields(), assets);
    if (n.Has("bodyParts")) {
        // Collected apart and moved over at the end: a present "bodyParts" replaces the whole
        // list, while an absent key leaves the one t came with.
        std::vector<BodyPartData> parts;
        n.ForEach("bodyParts", [&](JsonNode& e, size_t) {
            if (!e.ExpectObject("a body part {\"part\", \"center\", \"size\"}")) return;
            BodyPartData part;
            bool ok = e.ReadEnum<BodyParts>("part", part.part, names::kBodyParts, true);
            // Using &= still reads the center after a bad part name, so one load can report both
            // faults.
            ok &= e.ReadVector3("center", part.center, true);
            if (e.ReadVector3("size", part.size, true) && !(part.size.x > 0 && part.size.y > 0 && part.size.z > 0)) {
                e.Problem("size", "expected a box size > 0 on every axis");
                ok = false;
            }
            e.Finish();
            if (ok) parts.push_back(part);
        });
        t.bodyParts = std::move(parts);
    }
    n.Finish();
}

// Checks rules that span several fields, so it has to run after ReadTuning has filled t. It only
// reports: the enemy stays in the catalogue with the values it has.
void CheckTuning(JsonNode& n, const EnemyTuning& t) {
    // An ordinary enemy reaches its cover when the path left is under 0.1, a mini-boss when it
    // is under the agent's stopping distance: either way the agent must be able to get there.
    if (t.kind == EnemyKind::MiniBoss && !(t.agent.stoppingDistance > 0))
        n.Problem("stoppingDistance", "a mini-boss arrives when it is closer than its stopping distance: expected a number > 0");
    if (t.kind != EnemyKind::MiniBoss && !(t.agent.stoppingDistance < 0.1f))
        n.Problem("stoppingDistance", "an enemy arrives in cover when less than 0.1 of its path is left, and the agent "
                                      "stops this far short: expected a number below 0.1, found " +
                                          std::to_string(t.agent.stoppingDistance));
    // With maxHealth 200 the limit is about 150.4, so a boss starting at 150 is reported and one
    // at 160 is not.
    if (t.kind == EnemyKind::Boss && !(t.health.health > t.health.maxHealth / 1.33f))
        n.Problem("health", "the boss variant switches cover once its health falls below maxHealth / 1.33: it should start above it");
}

// Returns the archetypes that can be used, keyed by name. A bad kind or an empty body part list
// drops that one entry and the loop goes on; a root of the wrong shape gives an empty result.
Archetypes ParseArchetypes(const nlohmann::json& doc, const std::string& file, const AssetIndex& assets,
                           ContentProblems& problems) {
    Archetypes out;
    JsonNode root(doc, file, "", problems);
    if (!root.ExpectObject("{\"archetypes\": {name: enemy}}")) return out;
    if (auto list = root.Child("archetypes", true, "an object of archetype name -> enemy")) {
        if (list->ExpectObject("an object of archetype name -> enemy")) {
            for (auto it = list->value().begin(); it != list->value().end(); ++it) {
                JsonNode entry(it.value(), file, list->PointerOf(it.key()), problems);
                if (!entry.ExpectObject("an enemy archetype")) continue;
                EnemyTuning t;
                // Without a kind the brain would not know what it is; other faults keep it.
                if (!entry.ReadEnum<EnemyKind>("kind", t.kind, names::kEnemyKinds, true)) continue;
                ReadTuning(entry, t, assets);
                CheckTuning(entry, t);
                // Tested after the tuning is read and checked, so the entry's other faults are
                // reported even though it is then dropped.
                if (t.bodyParts.empty()) {
                    entry.Problem("bodyParts", "expected at least one body part: a shot must have something to hit");
                    continue;
                }
                out.emplace(it.key(), std::move(t));
            }
        }
    }
    root.Finish();
    return out;
}

}  // namespace fl::content
