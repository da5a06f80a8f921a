/*
 * Every request with a source goes into the history, then refreshes that source's entry or adds a
 * new one, and listeners are told. Update re-aims the active entries and counts them down until
 * they expire. Both paths take their angle from AngleTo, which works in the horizontal plane.
 */
#include "engine/kits/DamageIndicatorManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace fl {

float DamageIndicatorManager::AngleTo(const Vector3& point) const {
    const Transform* player = localPlayer.get();
    if (!player) return 0;  // nobody to point from: straight ahead
    Vector3 facing = player->forward();
    Vector3 to = point - player->position();
    facing.y = 0;
    to.y = 0;
    // A point straight above or below the player has no horizontal direction once flattened, so it
    // counts as ahead.
    if (to.sqrMagnitude() < 1e-10f || facing.sqrMagnitude() < 1e-10f) return 0;
    return Vector3::SignedAngle(facing, to, Vector3::up);
}

void DamageIndicatorManager::CreateIndicator(GameObject* source) {
    CreateIndicator(source ? &source->transform() : nullptr);
}

void DamageIndicatorManager::CreateIndicator(Transform* source) {
    if (!source) {
        Log::Warning("DamageIndicatorManager.CreateIndicator: no source to point at; skipped", this);
        return;
    }
    const World* w = GetWorld();
    history_.push_back(DamageIndicatorRecord{std::string(source->GetName()), w ? w->time().time : 0.0,
                                             w ? w->frame() : 0});
    auto it = std::find_if(active_.begin(), active_.end(),
                           [&](const DamageIndicator& d) { return d.source.get() == source; });
    if (it == active_.end()) {
        active_.push_back(DamageIndicator{source, {}, 0, 0});
        // Taken afresh, since push_back may have moved the elements and invalidated the old
        // iterator.
        it = active_.end() - 1;
    }
    it->sourcePosition = source->position();
    it->angle = AngleTo(it->sourcePosition);
    it->remaining = indicatorDuration;
    onNewIndicator.Raise(*it);
}

void DamageIndicatorManager::Update() {
    const float dt = GetWorld()->time().deltaTime;
    for (DamageIndicator& d : active_) {
        // With the source gone the position stays put, but the angle still follows the player's
        // turning.
        if (const Transform* s = d.source.get()) d.sourcePosition = s->position();
        d.angle = AngleTo(d.sourcePosition);
        d.remaining -= dt;
    }
    // The small tolerance absorbs rounding left by repeated subtraction, which could otherwise
    // keep an entry one frame longer.
    std::erase_if(active_, [](const DamageIndicator& d) { return d.remaining <= 1e-6f; });
}

}  // namespace fl
