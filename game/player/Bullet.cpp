/*
 * Schedules the bullet's own destruction at start and brings it forward on the first collision or
 * trigger contact.
 */
#include "game/player/Bullet.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace fl {

void Bullet::Start() { Destroy(&gameObject(), lifetime); }

void Bullet::OnCollisionEnter(const Collision&) { Destroy(&gameObject()); }

void Bullet::OnTriggerEnter(Collider&) { Destroy(&gameObject()); }

}  // namespace fl
