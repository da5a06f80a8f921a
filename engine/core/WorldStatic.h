#pragma once
// What the game's design calls static (a flag every crosshair shares, an event every enemy
// raises) kept per World: it starts fresh with each World and goes with it, connections and
// all, so no test resets it and no run sees another's. Give each value a tag type:
//   bool& CrosshairController::canStart() { return PerWorld<struct CanStartTag, bool>(); }
#include <memory>

#include "engine/core/Assert.h"
#include "engine/core/System.h"
#include "engine/core/World.h"

namespace fl {

template <class Tag, class T>
class WorldStatic final : public WorldSystem {
public:
    explicit WorldStatic(World&) {}
    T value{};
};

// The current World's value, made on first use. With no World on this thread a broken
// contract; if the handler returns, a value that lives until the next such call.
template <class Tag, class T>
T& PerWorld() {
    if (World* world = World::Current()) return world->GetSystem<WorldStatic<Tag, T>>().value;
    ReportContractViolation(
        "game state read with no World on this thread: use it from game code of a World "
        "(or open a World::Scope); worker threads post to the dispatcher",
        __FILE__, __LINE__);
    thread_local std::unique_ptr<T> detached;
    detached = std::make_unique<T>();
    return *detached;
}

}  // namespace fl
