#pragma once
// The gameplay scene's physics layers and the masks the game's rays use. Trigger zones sit
// on their own layers, which the player's aim ray and shot ray both ignore, so a shot
// through a cover spot still reaches the enemy behind it.
#include <string_view>

#include "engine/physics/Layers.h"

namespace fl::layers {

inline constexpr int kDefault = 0;
inline constexpr int kIgnoreRaycast = 2;
inline constexpr int kUI = 5;
inline constexpr int kPlayer = 8;
inline constexpr int kEnemy = 9;
inline constexpr int kCover = 10;  // cover-spot triggers (the controllers' coverLayer)
inline constexpr int kZones = 11;  // every other trigger zone
inline constexpr int kProps = 12;  // barrels, cameras, cars, doors, locks
inline constexpr int kBullets = 13;  // visual bullets: they meet scenery, never their shooter

constexpr int Mask(int layer) { return LayerMask::OfLayer(layer); }

// What the player's aim ray and shot ray ignore.
inline constexpr int kPlayerShotIgnore = Mask(kPlayer) | Mask(kCover) | Mask(kZones) | Mask(kUI) | Mask(kIgnoreRaycast);
// What an enemy's shot ray can hit: scenery stops it, the player takes it.
inline constexpr int kEnemyShotHits = Mask(kDefault) | Mask(kPlayer) | Mask(kProps);
// What a barrel's blast looks at.
inline constexpr int kBlastLayers = Mask(kDefault) | Mask(kProps) | Mask(kEnemy);

// Names the game layers in the current World and keeps visual bullets off their shooters.
void NameGameLayers();
// The layer a content file names for geometry ("Default", "Props"); -1 when it names none.
int GeometryLayer(std::string_view name);

}  // namespace fl::layers
