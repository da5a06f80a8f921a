#pragma once
// The game's scenes in the build list. The gameplay scene "Vantorq" is built from the content
// folder: its catalogue is loaded and checked once, when the scenes are registered, and every
// load of the scene (a retry, the next level) builds from that.
//
// The start-up scene "Splash" takes index 0 and the gameplay scene follows it. The menu scene
// does not exist yet; "Menu" is registered between them once its builder exists (indexes 0, 1
// and 2: the menu starts a level at its own index + 1), and the splash then opens it.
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
