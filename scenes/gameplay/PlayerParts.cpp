/*
 * Assembles a character in two steps: the physical body goes on the root object itself, while the
 * rig lives on child objects and needs the spine, hand and look-at transforms to exist first.
 */
#include "scenes/gameplay/PlayerParts.h"

#include "engine/core/World.h"
#include "engine/kits/MultiAimConstraint.h"
#include "engine/kits/TwoBoneIKConstraint.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"

namespace fl::gameplay {

NavMeshAgent* AddPlayerBody(GameObject& root, const content::PlayerContent& player) {
    // The centre at 0.9 is half the 1.8 height, so the capsule spans 0 to 1.8 above the root's
    // origin.
    root.AddComponent<CapsuleCollider>(0.4f, 1.8f, 1, Vector3{0, 0.9f, 0});
    auto* body = root.AddComponent<Rigidbody>();
    body->mass(60);
    body->useGravity(false);
    // X and Z stay free for movement; height and rotation are locked against physics.
    body->constraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    auto* agent = root.AddComponent<NavMeshAgent>();
    agent->speed(player.controller.velocity);
    agent->stoppingDistance(player.build.stoppingDistance);
    return agent;
}

PlayerRig BuildPlayerRig(World& world, Transform& root, Transform& spine, Transform& hand, Transform& lookAt) {
    PlayerRig rig;
    GameObject* holder = world.CreateGameObject("Rig", &root);
    Transform& r = holder->transform();
    rig.leftHand = world.CreateGameObject("Left Hand IK", &r)->AddComponent<TwoBoneIKConstraint>();
    rig.bodyAim = world.CreateGameObject("Body Aim", &r)->AddComponent<MultiAimConstraint>();
    rig.bodyAim->data.constrainedObject = &spine;
    // Both aim constraints follow this same target at weight 1, so moving it steers spine and hand
    // together.
    rig.bodyAim->data.sourceObjects.push_back({&lookAt, 1});
    rig.weaponAim = world.CreateGameObject("Weapon Aim", &r)->AddComponent<MultiAimConstraint>();
    rig.weaponAim->data.constrainedObject = &hand;
    rig.weaponAim->data.sourceObjects.push_back({&lookAt, 1});
    return rig;
}

}  // namespace fl::gameplay
