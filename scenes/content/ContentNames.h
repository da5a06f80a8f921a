#pragma once
// The names content files use for enumerations, as the game names the values.
#include <array>
#include <string_view>
#include <utility>

#include "game/enemies/BodyParts.h"
#include "game/mission/level/LevelTypes.h"
#include "game/player/CoverType.h"
#include "scenes/content/EnemyTuning.h"
#include "scenes/content/LevelData.h"

namespace fl::content::names {

inline constexpr std::array<std::pair<std::string_view, CoverType>, 5> kCoverTypes{{
    {"CoverRight", CoverType::CoverRight},
    {"CoverLeft", CoverType::CoverLeft},
    {"TallRight", CoverType::TallRight},
    {"TallLeft", CoverType::TallLeft},
    {"Crouch", CoverType::Crouch},
}};

inline constexpr std::array<std::pair<std::string_view, EnemyKind>, 4> kEnemyKinds{{
    {"armed", EnemyKind::Armed},
    {"sniper", EnemyKind::Sniper},
    {"miniBoss", EnemyKind::MiniBoss},
    {"boss", EnemyKind::Boss},
}};

inline constexpr std::array<std::pair<std::string_view, BodyParts>, 11> kBodyParts{{
    {"Hips", BodyParts::Hips},
    {"LeftUpLeg", BodyParts::LeftUpLeg},
    {"LeftLeg", BodyParts::LeftLeg},
    {"RightUpLeg", BodyParts::RightUpLeg},
    {"RightLeg", BodyParts::RightLeg},
    {"Spine", BodyParts::Spine},
    {"Head", BodyParts::Head},
    {"LeftArm", BodyParts::LeftArm},
    {"LeftForeArm", BodyParts::LeftForeArm},
    {"RightArm", BodyParts::RightArm},
    {"RightForeArm", BodyParts::RightForeArm},
}};

inline constexpr std::array<std::pair<std::string_view, PropKind>, 7> kPropKinds{{
    {"barrel", PropKind::Barrel},
    {"securityCamera", PropKind::SecurityCamera},
    {"car", PropKind::Car},
    {"door", PropKind::Door},
    {"lock", PropKind::Lock},
    {"rope", PropKind::Rope},
    {"fire", PropKind::Fire},
}};

inline constexpr std::array<std::pair<std::string_view, NavRole>, 3> kNavRoles{{
    {"walkable", NavRole::Walkable},
    {"obstacle", NavRole::Obstacle},
    {"none", NavRole::None},
}};

// Zone tags: "Cover" is a cover spot on the cover layer; the rest are object tags the player
// controller ("MoveToNext" ... "CompleteTrigger") and the enemy brain ("MiniBoss",
// "MiniBossVoice") react to.
inline constexpr std::array<std::string_view, 8> kZoneTags{
    "Cover", "MoveToNext", "LongPath", "Help", "CompleteTrigger", "BombDiffuse", "MiniBoss", "MiniBossVoice",
};

}  // namespace fl::content::names
