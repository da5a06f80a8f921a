#pragma once
// Sits on each hit collider of an enemy's skeleton and routes a weapon's hit to the brain
// above it, with the part that was struck.
#include "engine/core/Component.h"
#include "game/enemies/BodyParts.h"

namespace fl {

class BodyPartHit : public Component {
public:
    BodyParts bodyPart = BodyParts::Hips;

    // Finds the EnemyAI on this object or its ancestors and hands it the hit; a collider
    // with no brain above it is logged and skipped.
    void TakeDamage(float damage);
};

}  // namespace fl
