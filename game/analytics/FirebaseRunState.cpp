/*
 * Asks the current World for its state object; callers have to handle null when no World exists.
 */
#include "game/analytics/FirebaseRunState.h"

#include "engine/core/World.h"

namespace fl::MirelowMonetization::AdsManagement {

FirebaseRunState* FirebaseRunState::Current() {
    World* world = World::Current();
    return world ? &world->GetSystem<FirebaseRunState>() : nullptr;
}

}  // namespace fl::MirelowMonetization::AdsManagement
