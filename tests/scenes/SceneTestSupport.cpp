/*
 * Locates the content folder and builds a run of the gameplay scene at a chosen level, setting the
 * chapter and level before the scene loads.
 */
#include "tests/scenes/SceneTestSupport.h"

#include <cstdlib>

#include "engine/scene/SceneManager.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/mission/GlobalValue.h"
#include "scenes/GameplayScene.h"

namespace fl::scene_test {

std::filesystem::path SourceDir() {
    if (const char* dir = std::getenv("FIELDLINE_SOURCE_DIR")) return dir;
    // Dropping the file name, then scenes, then tests leaves the source root, so this file's depth
    // in the tree matters.
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
}

ContentPaths ShippedContent() { return ContentPaths::At(SourceDir() / "content"); }

GameplayRun::GameplayRun(int level, int chapter, const ContentPaths& paths) {
    GlobalValue::CurrentChapter(chapter);
    GlobalValue::CurrentLevel(level);
    content = RegisterGameScenes(world, paths);
    world.scenes().Register("Menu", [](World&) {});
    // Loads by name, so registration has to come first.
    world.scenes().LoadNow(kGameplaySceneName);
}


const content::LevelData& GameplayRun::levelData() const {
    const GameManager& g = director();
    return content->chapters.at(static_cast<size_t>(g.currentChapter)).levels.at(static_cast<size_t>(g.currentLevel));
}

int GameplayRun::levelCount() const {
    // Counts the first chapter's levels, whichever chapter is being run.
    return content->chapters.empty() ? 0 : static_cast<int>(content->chapters.front().levels.size());
}

}  // namespace fl::scene_test
