#pragma once
// The game's build list, from the scene builders in scenes/.
#include <string>

#include "scenes/content/ContentPaths.h"

namespace fl {
class World;
}

namespace fl::app {

// Registers the game's scenes in their build order; false with `error` set when there is
// nothing that can be played.
bool RegisterGameScenes(World& world, const ContentPaths& paths, std::string& error);

}  // namespace fl::app
