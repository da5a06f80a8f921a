#pragma once
// Builds the menu scene: the director with the chapter catalogue and the gun records (the same
// records the gameplay scene reads), the header with coins and keys, the footer tabs, the
// chapter, loading, weapons, agents, settings and upgrade-dialogue screens, the shop's cards
// and gun models, and the agents' two models.
#include <memory>

#include "scenes/content/GameContent.h"
#include "scenes/menu/MenuContent.h"

namespace fl {

class World;

inline constexpr const char* kMenuSceneName = "Menu";

void BuildMenuScene(World& world, const content::GameContent& content, const content::MenuContent& menu);

}  // namespace fl
