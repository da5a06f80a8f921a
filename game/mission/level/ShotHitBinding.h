#pragma once
// Lets a player's shot reach something that is not an enemy body part (a barrel, a key lock).
// After every player shot it asks the shooting weapon which collider its ray hit; when that is
// this binding's collider, it calls the bound operation once.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace fl {

class Collider;

class ShotHitBinding : public Behaviour {
public:
    // The collider that counts as hit; the first collider on this object when left empty.
    Ref<Collider> target;
    // What a hit does, bound by the scene builder (e.g. a prop's OnHit).
    std::function<void()> onShotHit;
    // Reacts to the first hit only, then disables itself.
    bool onlyOnce = true;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Runs the bound operation when `hit` is this binding's collider.
    void OnPlayerShot(Collider* hit);

private:
    ScopedConnection subscription_;
};

}  // namespace fl
