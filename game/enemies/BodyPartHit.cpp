#include "game/enemies/BodyPartHit.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/enemies/EnemyAI.h"

namespace fl {

void BodyPartHit::TakeDamage(float damage) {
    // The brain may sit on a disabled component of a dead enemy; it ignores the hit itself.
    EnemyAI* brain = GetComponentInParent<EnemyAI>(true);
    if (!brain) {
        Log::Error("BodyPartHit on '" + std::string(GetName()) + "': no EnemyAI on it or above it; hit skipped",
                   this);
        return;
    }
    brain->OnHit(damage, bodyPart);
}

}  // namespace fl
