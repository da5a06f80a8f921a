#pragma once
// The gameplay scene's values that do not belong to one level (content/levels/gameplay.json):
// the director's design, the players, their weapons, the crosshair's frames and the
// HUD's sprites and sounds. Every asset is named as in the asset catalogue.
#include <string>
#include <vector>

#include "engine/core/Design.h"
#include "engine/math/Vector3.h"
#include "game/mission/level/GameManagerDesign.h"

namespace fl::content {

// How many key and coin icons the scene builds for the director's HUD; read from the
// director's section beside its design.
struct DirectorHud {
    int keyIcons = 3;
    int coinIcons = 10;
    static design::Table<DirectorHud> Fields();
};

struct PlayerSettings {
    float health = 100;
    float maxHealth = 100;
    float velocity = 5;
    int DamageMultiplier = 1;
    float dragSensitivitySpeed = 4;
    float aimDragSensitivitySpeed = 4;
    float fovTransitionSpeed = 5;
    float stoppingDistance = 0.1f;
    float bulletForce = 10;
    Vector3 shoulderOffset{0.5f, -0.4f, 0};  // the virtual camera's, until a wave sets one
    float cameraDistance = 2;
    std::string mesh;  // skinned mesh name, for the front end
};

struct WeaponSettings {
    float bulletRange = 100;
    float fireRate = 0.3f;
    float reloadTime = 2;
    float aimFOV = 40;
    std::string shotClip;
    std::string reloadClip;
};

struct CrosshairSettings {
    std::vector<std::string> idleStates, movingStates, aimingStates, shootingStates, shootingAddOns;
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
    PlayerSettings player1;  // pistol, female
    PlayerSettings player2;  // sniper, male
    WeaponSettings pistol;
    WeaponSettings sniper;
    CrosshairSettings crosshair;
    NavigationSettings navmesh;
};

}  // namespace fl::content
