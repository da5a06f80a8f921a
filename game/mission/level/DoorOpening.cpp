/*
 * Looks up the door's Animator once and keeps it public.
 */
#include "game/mission/level/DoorOpening.h"

#include "engine/animation/Animator.h"

namespace fl {

void DoorOpening::Awake() { doorAnimation = GetComponent<Animator>(); }

}  // namespace fl
