#pragma once
// The sniper scene "Sniper": the second gameplay flow with one sniper at a post, built from
// content/sniper. It is reached by name, as the developer's scene menu reaches a scene; the
// flow's trips to "Menu" come back to it by name. Its content is loaded and checked once, when
// the scene is registered.
#include <memory>

#include "scenes/content/ContentPaths.h"
#include "scenes/content/GameContent.h"
#include "scenes/content/SniperContent.h"

namespace fl {

class World;

inline constexpr const char* kSniperSceneName = "Sniper";

// Registers "Sniper" when the content folder ships sniper/; false (nothing registered) when not.
bool RegisterSniperScene(World& world, const ContentPaths& paths, std::shared_ptr<const content::GameContent> base);

void BuildSniperScene(World& world, const content::GameContent& base, const content::SniperContent& sniper);

}  // namespace fl
