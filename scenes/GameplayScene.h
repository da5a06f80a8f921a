#pragma once
// The game's scenes in the build list. The gameplay scene "Vantorq" is built from the content
// folder: its catalogue is loaded and checked once, when the scenes are registered, and every
// load of the scene (a retry, the next level) builds from that.
//
// The build list: "Splash" 0, "Menu" 1 and the gameplay scene "Vantorq" 2, right after the
// menu (the menu starts a level by loading the next build index); "Vantorq" is also loaded by
// name.
#include <memory>

#include "scenes/content/ContentPaths.h"
#include "scenes/content/GameContent.h"

namespace fl {

class World;

inline constexpr const char* kGameplaySceneName = "Vantorq";

// Loads the content, fills the World's asset catalogue and registers every scene that
// exists. Returns the content the scenes build from (problems are logged and left out).
std::shared_ptr<const content::GameContent> RegisterGameScenes(World& world, const ContentPaths& paths);

// Builds the gameplay scene into `world` (call inside a build; the scene manager does).
void BuildGameplayScene(World& world, const content::GameContent& content);

}  // namespace fl
