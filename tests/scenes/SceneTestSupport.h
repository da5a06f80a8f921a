#pragma once
// Shared set-up of the scene tests: the shipped content folder, and a World with the game's
// scenes registered and the gameplay scene loaded at a chosen level.
#include <filesystem>
#include <memory>

#include "engine/core/World.h"
#include "game/mission/level/GameManager.h"
#include "scenes/content/ContentPaths.h"
#include "scenes/content/GameContent.h"

namespace fl::scene_test {

std::filesystem::path SourceDir();
ContentPaths ShippedContent();

// One run of the gameplay scene. The progress store starts empty but for the level asked
// for; "Menu" is an empty stand-in so the exits that leave for it have somewhere to go.
class GameplayRun {
public:
    explicit GameplayRun(int level, int chapter = 0, const ContentPaths& paths = ShippedContent());

    World world;
    std::shared_ptr<const content::GameContent> content;

    GameManager& director() const { return *GameManager::Instance; }
    const content::LevelData& levelData() const;
    int levelCount() const;
};

}  // namespace fl::scene_test
