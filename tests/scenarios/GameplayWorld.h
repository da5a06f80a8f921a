#pragma once
// The gameplay scene as tests, benchmarks and demos drive it: the shipped content, an arena
// level built in code through the level loader (so it passes the same checks as a content
// file), a World with the gameplay scene loaded at a chosen level and a thumb on the fire button.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "scenes/content/ContentPaths.h"
#include "scenes/content/GameContent.h"

namespace fl {
class EnemyAI;
class GameManager;
class ThirdPersonController;
}  // namespace fl

namespace fl::scenarios {

std::filesystem::path SourceDir();
ContentPaths ShippedContent();

// The arena: one pistol wave of `enemies` armed soldiers in rows in front of player1's cover.
struct ArenaOptions {
    int enemies = 30;
    // Keep every soldier shooting (no cover pause, bursts longer than the run) instead of the
    // archetype's cover, burst and cooldown cycle.
    bool keepShooting = true;
    // The agents cannot die, so the fight stays steady however long it runs.
    bool invinciblePlayers = true;
};

struct ArenaContent {
    std::shared_ptr<const content::GameContent> content;
    int chapter = 0;
    int level = 0;                      // the arena's index in its chapter
    std::vector<std::string> problems;  // what the loader found wrong with the arena (none expected)
};

// The shipped content with the arena appended to the first chapter.
ArenaContent LoadArena(const ArenaOptions& options);

// One World with the game's scenes registered from `content` (as the game registers them),
// over an empty progress store. "Menu" is an empty stand-in so the exits that leave for it have
// somewhere to go.
class GameplayWorld {
public:
    explicit GameplayWorld(std::shared_ptr<const content::GameContent> content);
    // The content of `paths` registered as the game does, and the gameplay scene loaded at
    // this level.
    explicit GameplayWorld(int level, int chapter = 0, const ContentPaths& paths = ShippedContent());
    // ... and the gameplay scene loaded at this level.
    GameplayWorld(std::shared_ptr<const content::GameContent> content, int chapter, int level);

    // Stores the level as the progress and loads the gameplay scene at once.
    void Load(int chapter, int level);

    World world;
    std::shared_ptr<const content::GameContent> content;

    // Steps until the active player stands still, controllable, with the fire button on
    // screen; false when `seconds` of game time pass first.
    bool WaitForControl(double seconds);
    // Steps until `done` holds; false when `seconds` of game time pass first.
    template <class Done>
    bool StepUntil(Done done, double seconds) {
        for (int i = 0, frames = static_cast<int>(seconds * 60); i < frames; ++i) {
            if (done()) return true;
            world.Step();
        }
        return done();
    }

    GameManager& director() const;
    // The content of the level being played.
    const content::LevelData& levelData() const;
    // Levels in the first chapter.
    int levelCount() const;

    ThirdPersonController* Player() const;
    std::vector<EnemyAI*> Enemies() const;  // the living, enabled ones
    int ShootingEnemies() const;

    // A finger on the fire button (delivered at the next step) and off it again.
    void PressFire();
    void ReleaseFire();
    bool Aiming() const;
    bool LevelOver() const;  // a result screen is up

private:
    bool fingerDown_ = false;
};

}  // namespace fl::scenarios
