/*
 * Passes shots to CastDamagingRay and reloads to the base Weapon routine.
 */
#include "game/player/Sniper.h"

namespace fl {

void Sniper::Shoot(Transform& shootOrigin) { CastDamagingRay(shootOrigin); }

Routine Sniper::ReloadRoutine() { co_await Weapon::ReloadRoutine(); }

}  // namespace fl
