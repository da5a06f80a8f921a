#pragma once
// What the scenarios' players share: the finger they touch the screen with, and how they tell
// that the character is still being walked to its next spot.
#include "engine/navigation/NavMeshAgent.h"
#include "game/player/ThirdPersonController.h"

namespace fl::scenarios {

inline constexpr int kFinger = 0;

inline bool Walking(const ThirdPersonController& c) {
    const NavMeshAgent* agent = c.agent.get();
    return c.IsMoving && agent && agent->isActiveAndEnabled() && agent->velocity().magnitude() > 0.05f;
}

}  // namespace fl::scenarios
