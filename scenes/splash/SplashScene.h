#pragma once
// The start-up scene "Splash": the objects that live through every load come up here, the
// launch is counted, a loading bar fills, and after the splash the next scene opens.
#include <string>

#include "scenes/content/ContentPaths.h"
#include "scenes/menu/MenuScene.h"

namespace fl {

class SceneManager;
class World;

inline constexpr const char* kSplashSceneName = "Splash";

// The scene the splash opens: the menu.
std::string SceneAfterSplash(const SceneManager& scenes);

// Builds the splash scene into `world` (call inside a build; the scene manager does).
void BuildSplashScene(World& world, const ContentPaths& content);

}  // namespace fl
