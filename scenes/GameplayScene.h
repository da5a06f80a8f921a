#pragma once
// The game's scenes in the build list. The gameplay scene "Vantorq" is built from the content
// folder: its catalogue is loaded and checked once, when the scenes are registered, and every
// load of the scene (a retry, the next level) builds from that.
//
// The build list only grows at its end, and the splash and menu scenes do not exist yet, so
// "Vantorq" takes the first index now; "Splash" and "Menu" are registered in front of it
// (indexes 0 and 1, the gameplay scene then 2) once their builders exist.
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
