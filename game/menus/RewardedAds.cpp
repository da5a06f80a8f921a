#include "game/menus/RewardedAds.h"

#include "engine/core/World.h"

namespace fl {

void RewardedAds::Play(Location location, Callback callback) {
    requests += 1;
    if (handler) handler(location, std::move(callback));
}

RewardedAds* RewardedAds::Current() {
    World* world = World::Current();
    return world ? &world->GetSystem<RewardedAds>() : nullptr;
}

}  // namespace fl
