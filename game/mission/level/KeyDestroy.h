#pragma once
// A breakable lock holding a key. Shot once per enabling: it shatters, the player gains a key
// (the count stops at three), the director's key panel opens, and once the door (if any) has
// opened the enemies near it are alerted and the lock goes.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace fl {

class KeyDestroy : public Behaviour {
public:
    float alertRadius = 70;
    float explosionRadius = 50;
    float explosionForce = 50;  // applied divided by 10
    Ref<GameObject> meshToDisable;
    Ref<GameObject> explosionParticle;
    Ref<GameObject> cellDoor;  // optional: opened by its tween animation
    Ref<GameObject> canvas;    // optional marker
    bool isShootable = false;

    void OnEnable() override;
    // The player's shot reached the lock.
    void OnHit();
    // The scene calls it when the cell door has opened.
    void DestroyAfterAnimation();

private:
    void Remove();
};

}  // namespace fl
