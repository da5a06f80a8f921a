#pragma once
// The sniper scene's designer data: its chapters (in the gameplay chapters' format, under
// sniper/), each level file in the gameplay level format, and sniper/flow.json with what the
// flow adds per level (the Level record's switches, an optional shotgun boss) and the opening
// cut scene. Loaded like the rest of the content: problems are reported with file and JSON
// pointer and the invalid part is left out.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/enemies/BossAIDesign.h"
#include "scenes/content/GameContent.h"

namespace fl::content {

struct ShotgunBossData {
    std::string name;
    int wave = 0;  // the wave whose kills it counts toward
    Pose pose;
    std::vector<std::string> waypoints;   // point names of the level: ring and run targets
    std::vector<std::string> coverSpots;  // per waypoint; "" hides where it stands
    BossAIDesign design;
    std::string pointer;
};

struct SniperLevelContent {
    LevelData level;
    // The flow's switches of the level (its scene references come from the built level).
    bool forceGoToMenu = false;
    bool isBossLevel = false;
    bool showSniperHolster = false;
    bool hasKeys = false;
    bool showMiniBossTarget = false;
    std::optional<ShotgunBossData> boss;
};

struct SniperChapter {
    std::shared_ptr<ChapterData> data;
    std::vector<SniperLevelContent> levels;  // parallel to data->levelDetails
};

struct CutSceneShot {
    Vector3 position;
    Vector3 lookAt;
    float seconds = 2;
};

struct SniperContent {
    std::vector<SniperChapter> chapters;
    std::vector<CutSceneShot> cutScene;
    std::vector<ContentProblem> problems;

    int LevelCount() const;
};

// Reads sniper/ with the archetypes and asset names of `base`.
SniperContent LoadSniperContent(const ContentPaths& paths, const GameContent& base);

}  // namespace fl::content
