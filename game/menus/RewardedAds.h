#pragma once
// Where the after-level panels ask for a rewarded advert: one call and a callback that hears
// whether the reward was earned. It goes to the ads manager when there is one; a test (or a
// front end of its own) may install a handler on the World instead. Without either there is
// no advert, and the request does nothing, as the panels expect.
#include <functional>

#include "engine/core/System.h"

namespace fl {

class RewardedAds : public WorldSystem {
public:
    using Callback = std::function<void(bool userReward)>;
    using Handler = std::function<void(Callback)>;

    explicit RewardedAds(World&) {}
    Handler handler;
    int requests = 0;

    // A rewarded advert can be asked for now.
    bool Available() const;
    // Asks at the call location "LevelComplete", where these panels sit.
    void Play(Callback callback);

    // The current World's; null without a World.
    static RewardedAds* Current();
};

}  // namespace fl
