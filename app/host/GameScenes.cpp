#include "app/host/GameScenes.h"

#include "scenes/GameplayScene.h"
#include "scenes/sniper/SniperScene.h"

namespace fl::app {

namespace {
constexpr size_t kProblemsShown = 5;
}

bool RegisterGameScenes(World& world, const ContentPaths& paths, std::string& error) {
    const auto content = fl::RegisterGameScenes(world, paths);
    // After the gameplay scene, so its build index stays; reached by name.
    fl::RegisterSniperScene(world, paths, content);
    for (const auto& chapter : content->chapters)
        if (!chapter.levels.empty()) return true;
    // Problems are logged and left out as the content loads; with no level left there is no
    // game, which is the one case the run cannot go on from.
    error = "no chapter under " + paths.root.string() + " has a level that loads";
    const auto& problems = content->problems;
    for (size_t i = 0; i < problems.size() && i < kProblemsShown; ++i) error += "\n  " + problems[i].ToString();
    if (problems.size() > kProblemsShown) error += "\n  ... and " + std::to_string(problems.size() - kProblemsShown) + " more";
    return false;
}

}  // namespace fl::app
