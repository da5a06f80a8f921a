/*
 * Carries out what happens when a prop is set off. OnHit is the entry point: a barrel shows its
 * particles, explodes and is destroyed later, while a camera goes dark and stops sweeping. Explode
 * first passes the hit on to listed neighbours, then pushes the barrel's own pieces and triggers
 * car alarms and doors in range. The object's tag is the state the props share: losing
 * "Destructable" takes a prop out of later chains.
 */
#include "game/mission/level/InteractableProps.h"

#include "engine/core/World.h"
#include "engine/kits/TweenAnimation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Canvas.h"
#include "game/mission/level/CarAlarm.h"
#include "game/mission/level/DoorOpening.h"
#include "engine/animation/Animator.h"

namespace fl {

// Only the listed members are read through this table; CenterDamage has no row, so it keeps the
// value set in code.
design::Table<InteractablePropsDesign> InteractablePropsDesign::Fields() {
    using D = InteractablePropsDesign;
    static const design::Field<D> fields[] = {
        {"explosionRadius", &D::explosionRadius, design::Between(0, 1000)},
        {"explosionForce", &D::explosionForce, design::Between(0, 100000)},
        {"upwardModifier", &D::upwardModifier, design::Between(-100, 100)},
    };
    return fields;
}

namespace {
constexpr const char* kDestructable = "Destructable";
constexpr const char* kUntagged = "Untagged";
}  // namespace

void InteractableProps::OnHit() {
    if (oilBarrel) {
        // Untagged before the blast, so neighbours that list this barrel do not set it off again.
        gameObject().tag = kUntagged;
        if (explosionParticle) explosionParticle->SetActive(true);
        Explode();
        Invoke("DestroyBarrel", [this] { DestroyBarrel(); }, 1.5f);
    }
    // Not an else: a prop with both flags set runs both reactions.
    if (securityCamera) {
        gameObject().tag = kUntagged;
        if (explosionParticle) explosionParticle->SetActive(true);
        if (auto* canvas = GetComponentInChildren<Canvas>(true)) canvas->enabled(false);
        if (auto* sweep = GetComponent<TweenAnimation>()) sweep->Stop();
    }
}

void InteractableProps::Explode() {
    // The chain runs depth first, each neighbour finishing its own blast before this one goes on.
    // If A and B list each other, hitting A sets off B, and B then skips A because its tag has
    // already changed.
    for (auto& barrel : surroundingBarrels)
        if (barrel && barrel->gameObject().CompareTag(kDestructable)) barrel->OnHit();

    const Vector3 centre = transform().position();
    const auto pieces = GetComponentsInChildren<Rigidbody>(true);
    for (Collider* hit : Physics::OverlapSphere(centre, explosionRadius, layerMask)) {
        if (!hit) continue;
        // The barrel's own pieces are pushed once per collider the blast finds.
        for (Rigidbody* piece : pieces) {
            // A kinematic body ignores forces, so each piece is released before it is pushed.
            piece->isKinematic(false);
            // With the default force of 50 each push is 5, so three colliders in range give every
            // piece three pushes of 5.
            piece->AddExplosionForce(explosionForce / 10, centre, explosionRadius, upwardModifier);
        }
        // Trigger colliders have already counted towards the push above, but they set off no alarm
        // or door.
        if (hit->isTrigger()) continue;
        if (auto* car = hit->gameObject().GetComponent<CarAlarm>()) car->CarDamaged("Explosion");
        if (auto* door = hit->gameObject().GetComponent<DoorOpening>(); door && door->doorAnimation)
            door->doorAnimation->SetTrigger("Door");
    }
}

void InteractableProps::DestroyBarrel() { Destroy(&gameObject()); }

}  // namespace fl
