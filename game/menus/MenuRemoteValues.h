#pragma once
// The remote values as the menu reads them: booleans by key and the fetch-complete event. The
// menu cannot reach the analytics package, so its scene connects these to the remote store;
// with nothing connected the menu keeps its designer values.
#include <functional>
#include <optional>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/System.h"
#include "engine/core/World.h"

namespace fl {

class MenuRemoteValues final : public WorldSystem {
public:
    explicit MenuRemoteValues(World&) {}

    // A remote boolean by key; nullopt when there is none.
    std::function<std::optional<bool>(std::string_view)> remoteBool;
    // Raised by the scene when the remote values have been fetched.
    Event<> remoteFetched;

    // The current World's; null outside one.
    static MenuRemoteValues* Current() {
        World* w = World::Current();
        return w ? &w->GetSystem<MenuRemoteValues>() : nullptr;
    }
};

}  // namespace fl
