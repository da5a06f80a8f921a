#pragma once
// What the menu asks of the ads manager and the remote values: a rewarded advert for a reward,
// the medium rectangle on the settings screen, remote booleans and the fetch-complete event.
// The scene (or a test) connects these; with nothing connected the menu offers no adverts,
// grants nothing and keeps its designer values.
#include <functional>
#include <optional>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/System.h"
#include "engine/core/World.h"

namespace fl {

enum class MenuAdPlace { Home, Settings };

class MenuAds final : public WorldSystem {
public:
    explicit MenuAds(World&) {}

    // Plays a rewarded advert; `done(true)` when the reward was earned, `done(false)` when
    // there was none, no connection, or it was closed early.
    std::function<void(MenuAdPlace, std::function<void(bool)>)> playRewarded;
    std::function<bool()> mrecGapOver;
    std::function<void(MenuAdPlace)> showMrec;
    std::function<void()> hideMrec;

    // A remote boolean by key; nullopt when there is none.
    std::function<std::optional<bool>(std::string_view)> remoteBool;
    // Raised by the scene when the remote values have been fetched.
    Event<> remoteFetched;

    bool HasRewarded() const { return static_cast<bool>(playRewarded); }

    // The current World's; null outside one.
    static MenuAds* Current() {
        World* w = World::Current();
        return w ? &w->GetSystem<MenuAds>() : nullptr;
    }
};

}  // namespace fl
