#pragma once
// The parts of the player's character that both flows' scenes build alike: the physical body
// the agent moves, and the rig that puts the left hand on the gun and turns the upper body and
// the gun to the aim.
#include "scenes/content/GameplaySettings.h"

namespace fl {

class GameObject;
class MultiAimConstraint;
class NavMeshAgent;
class Transform;
class TwoBoneIKConstraint;
class World;

namespace gameplay {

// A capsule on an upright body that neither falls nor tips, and the agent that moves it.
NavMeshAgent* AddPlayerBody(GameObject& root, const content::PlayerContent& player);

struct PlayerRig {
    TwoBoneIKConstraint* leftHand = nullptr;
    MultiAimConstraint* bodyAim = nullptr;
    MultiAimConstraint* weaponAim = nullptr;
};
PlayerRig BuildPlayerRig(World& world, Transform& root, Transform& spine, Transform& hand, Transform& lookAt);

}  // namespace gameplay
}  // namespace fl
