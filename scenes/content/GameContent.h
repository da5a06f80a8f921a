#pragma once
// All designer data of the gameplay scene, loaded and checked: the chapters with their levels
// (ChapterData assets and level files, in the same order), the enemy archetypes, the scene's
// own settings, the gun catalogue and the names of the asset catalogue.
//
// Loading never stops at bad data: every problem is logged with file, JSON pointer and what
// was expected, and the invalid part is left out (a bad field keeps its default, a bad
// reference is cleared, an entry that cannot work is skipped) while the rest is kept. The
// validator reports the same problems, so what `fieldline validate` accepts is what the scene
// builder builds in full.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/mission/level/LevelCatalog.h"
#include "game/player/GunData.h"
#include "scenes/content/ContentPaths.h"
#include "scenes/content/ContentProblem.h"
#include "scenes/content/EnemyTuning.h"
#include "scenes/content/GameplaySettings.h"
#include "scenes/content/LevelData.h"

namespace fl::content {

using Archetypes = std::map<std::string, EnemyTuning, std::less<>>;

// The asset catalogue's names and kinds ("sprite", "material", "texture", "audioClip").
struct AssetIndex {
    std::map<std::string, std::string, std::less<>> kinds;
    bool loaded = false;  // false when the file could not be read: references are not checked
    bool Has(std::string_view name, std::string_view kind) const;
};

// A chapter: the menu's ChapterData (its sprites are names until a World resolves them from
// its catalogue) and its levels, parallel to levelDetails.
struct ChapterContent {
    std::shared_ptr<ChapterData> data;
    std::vector<std::string> levelFiles;   // as chapters.json names them, parallel to levelDetails
    std::vector<LevelData> levels;         // parallel to levelDetails once loaded
};

struct GameContent {
    GameplaySettings gameplay;
    Archetypes archetypes;
    std::vector<ChapterContent> chapters;
    GunCatalog guns;
    AssetIndex assets;
    std::vector<ContentProblem> problems;
};

// Everything under the content root.
GameContent LoadContent(const ContentPaths& paths);

// ---- the single files (documents already parsed; `file` names them in problems) ----
AssetIndex ParseAssetIndex(const nlohmann::json& doc, const std::string& file, ContentProblems& problems);
Archetypes ParseArchetypes(const nlohmann::json& doc, const std::string& file, const AssetIndex& assets,
                           ContentProblems& problems);
GameplaySettings ParseGameplay(const nlohmann::json& doc, const std::string& file, const AssetIndex& assets,
                               ContentProblems& problems);
// A level file: structure, names and references inside the level, archetypes and assets.
// Null when the document is not a level at all.
std::unique_ptr<LevelData> ParseLevel(const nlohmann::json& doc, const std::string& file,
                                      const Archetypes& archetypes, const AssetIndex& assets,
                                      ContentProblems& problems);
// The chapters without their levels: ChapterData and the level file of every entry.
std::vector<ChapterContent> ParseChapters(const nlohmann::json& doc, const std::string& file,
                                          const AssetIndex& assets, ContentProblems& problems);


}  // namespace fl::content
