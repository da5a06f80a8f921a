#pragma once
// A tiny gameplay scene built by hand for the runner's tests: a floor, the director with one
// chapter of levels, the pistol character standing in cover with the real camera rig (brain
// on the main camera, a third-person virtual camera on the character's camera target), the
// controls canvas with a fire button wired as the game wires it, the crosshair, the
// level-complete screen ("Claim" and "No thanks") and the fail screen ("Retry"), and armed
// enemies that shoot back. Registered as the only scene of the build list, so the runner
// plays it exactly as it plays the content's.
#include <string>
#include <vector>

#include "app/host/Host.h"
#include "engine/math/Vector3.h"

namespace fl::scenarios {

struct ArenaWave {
    std::vector<Vector3> enemies;  // where they stand (and take cover)
};

struct ArenaLevel {
    std::vector<ArenaWave> waves;
};

struct ArenaSpec {
    std::vector<ArenaLevel> levels;
    float enemyHealth = 100;
    float enemyDamage = 5;       // per enemy shot (the first level's enemies do none)
    float enemyShootInterval = 1;
    float playerHealth = 100;
    float gunDamage = 60;        // two body shots, or one head shot, kill
    float magazine = 6;
    float killReward = 100;
};

// Two levels of two waves: enemies in front of the character, some off to the side.
ArenaSpec DefaultArena();

// Registers the arena as scene "Arena".
app::SceneRegistrar ArenaScenes(ArenaSpec layout);

}  // namespace fl::scenarios
