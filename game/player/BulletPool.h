#pragma once
// The visual bullets of one character: made from the bullet template, activated when taken,
// deactivated when given back, destroyed when discarded. Fired bullets are destroyed rather
// than returned, so in play the pool only ever makes new ones.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/kits/ObjectPool.h"
#include "engine/scene/Prefab.h"

namespace fl {

class BulletPool {
public:
    explicit BulletPool(Prefab bulletTemplate);

    // A bullet, made from the template when none is free; null without a template.
    GameObject* Take();
    void Return(GameObject* bullet);
    int CountAll() const { return pool_.CountAll(); }
    int CountInactive() const { return pool_.CountInactive(); }

private:
    Prefab template_;
    ObjectPool<Ref<GameObject>> pool_;
};

}  // namespace fl
