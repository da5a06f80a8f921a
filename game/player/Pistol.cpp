/*
 * Hands firing to CastDamagingRay and reloading to Weapon's own routine.
 */
#include "game/player/Pistol.h"

namespace fl {

void Pistol::Shoot(Transform& shootOrigin) { CastDamagingRay(shootOrigin); }

Routine Pistol::ReloadRoutine() { co_await Weapon::ReloadRoutine(); }

}  // namespace fl
