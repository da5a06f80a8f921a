#pragma once
// Where the after-level panels ask for a rewarded advert: one call and a callback that hears
// whether the reward was earned. Whoever shows adverts installs the handler on the World;
// without one there is no ads manager and the request does nothing, as the panels expect.
#include <functional>

#include <string_view>
#include "engine/core/System.h"

namespace fl {

class RewardedAds : public WorldSystem {
public:
    // The call location the ads manager is asked with; these panels all ask at "LevelComplete".
    using Location = std::string_view;
    static constexpr Location kLevelComplete = "LevelComplete";
    using Callback = std::function<void(bool userReward)>;
    using Handler = std::function<void(Location, Callback)>;

    explicit RewardedAds(World&) {}
    Handler handler;
    int requests = 0;

    bool Available() const { return static_cast<bool>(handler); }
    void Play(Location location, Callback callback);

    // The current World's; null without a World.
    static RewardedAds* Current();
};

}  // namespace fl
