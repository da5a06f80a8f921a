/*
 * Sends a rewarded-advert request to the installed handler first and otherwise to the ads manager;
 * Available checks them in the same order.
 */
#include "game/menus/RewardedAds.h"

#include "engine/core/World.h"
#include "game/monetization/api/IAdsManager.h"

namespace fl {

using MirelowMonetization::AdsManagement::AdCallLocation;
using MirelowMonetization::AdsManagement::IAdsManager;

bool RewardedAds::Available() const {
    if (handler) return true;
    IAdsManager* ads = IAdsManager::Instance();
    return ads && ads->RewardedAdAvailable();
}

void RewardedAds::Play(Callback callback) {
    requests += 1;
    if (handler) {
        handler(std::move(callback));
        return;
    }
    // With neither handler nor manager the callback is dropped without being called, so a caller
    // must not wait for it.
    if (IAdsManager* ads = IAdsManager::Instance())
        ads->PlayRewardedAd(AdCallLocation::LevelComplete, std::move(callback));
}

RewardedAds* RewardedAds::Current() {
    World* world = World::Current();
    return world ? &world->GetSystem<RewardedAds>() : nullptr;
}

}  // namespace fl
