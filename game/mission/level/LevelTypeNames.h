#pragma once
// How content writes the values of LevelTypes.h, for the field tables that read them.
#include "engine/core/Design.h"
#include "game/mission/level/LevelTypes.h"

namespace fl {

inline constexpr design::EnumName kWeaponTypeNames[] = {
    {"Pistol", static_cast<int>(WeaponType::Pistol)},
    {"Sniper", static_cast<int>(WeaponType::Sniper)},
};

inline constexpr design::EnumName kMovementTypeNames[] = {
    {"Sniper", static_cast<int>(PlayerMovementType::Sniper)},
    {"Pistol", static_cast<int>(PlayerMovementType::Pistol)},
    {"None", static_cast<int>(PlayerMovementType::None)},
    {"Both", static_cast<int>(PlayerMovementType::Both)},
};

}  // namespace fl
