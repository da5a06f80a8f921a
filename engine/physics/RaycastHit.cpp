/*
 * Answers each question about a hit through its collider, so a default-constructed hit, whose
 * collider is null, gives null pointers and false without a dereference.
 */
#include "engine/physics/RaycastHit.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace fl {

GameObject* RaycastHit::gameObject() const { return collider ? &collider->gameObject() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }
Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
bool RaycastHit::isTrigger() const { return collider && collider->isTrigger(); }

}  // namespace fl
