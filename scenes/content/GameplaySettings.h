#pragma once
// The gameplay scene's values that do not belong to one level (content/levels/gameplay.json):
// the director's design, the players, their weapons, the crosshair's frames and the
// HUD's sprites and sounds. Every asset is named as in the asset catalogue.
#include <string>
#include <vector>

#include "engine/core/Design.h"
#include "engine/kits/VirtualCamera.h"
#include "game/mission/level/GameManagerDesign.h"
#include "game/player/CrosshairControllerDesign.h"
#include "game/player/GlobalHealthDesign.h"
#include "game/player/PlayerHealthDesign.h"
#include "game/player/ThirdPersonControllerDesign.h"
#include "game/player/WeaponDesign.h"

namespace fl::content {

// How many key and coin icons the scene builds for the director's HUD; read from the
// director's section beside its design.
struct DirectorHud {
    int keyIcons = 3;
    int coinIcons = 10;
    static design::Table<DirectorHud> Fields();
};

// What the scene builder makes of a playable character besides its components' records.
struct PlayerBuild {
    std::string mesh;  // skinned mesh name, for the front end
    // The agent's, which the builder sets up whole: its speed is the controller's velocity.
    float stoppingDistance = 0.1f;

    static design::Table<PlayerBuild> Fields();
};

// A playable character: the design records of its controller, its health and its camera's
// follow (the shoulder offset holds until a wave sets one).
struct PlayerContent {
    ThirdPersonControllerDesign controller;
    GlobalHealthDesign health;  // maxHealth follows health unless given
    PlayerHealthDesign playerHealth;
    ThirdPersonFollow camera;
    PlayerBuild build;
};

// The crosshair's frames, and the sprite of the sniper dot the builder makes.
struct CrosshairContent {
    CrosshairControllerDesign frames;
    std::string sniperDot;
};

// How the level's navmesh is baked. The bake costs by the number of cells, so the cell is as
// large as the agents' radius allows (half of it).
struct NavigationSettings {
    float cellSize = 0.25f;
};

struct GameplaySettings {
    std::string file;
    GameManagerDesign director;  // asset names only: each scene resolves them from its World
    DirectorHud directorHud;
    PlayerContent player1;  // pistol, female
    PlayerContent player2;  // sniper, male
    WeaponDesign pistol;
    WeaponDesign sniper;
    CrosshairContent crosshair;
    NavigationSettings navmesh;
};

}  // namespace fl::content
