/*
 * Wraps an object pool whose four callbacks create, activate, deactivate and destroy bullets. Each
 * one allows for null, because without a template the pool is filled with empty references.
 */
#include "game/player/BulletPool.h"

#include "engine/core/World.h"

namespace fl {

BulletPool::BulletPool(Prefab bulletTemplate)
    : template_(std::move(bulletTemplate)),
      pool_([this] { return Ref<GameObject>(template_ ? Instantiate(template_) : nullptr); },
            [](Ref<GameObject>& b) {
                if (b) b->SetActive(true);
            },
            [](Ref<GameObject>& b) {
                if (b) b->SetActive(false);
            },
            [](Ref<GameObject>& b) {
                if (b) Destroy(b.get());
            },
            /*collectionCheck=*/false, /*defaultCapacity=*/10, /*maxSize=*/100) {}

GameObject* BulletPool::Take() { return pool_.Get().get(); }

void BulletPool::Return(GameObject* bullet) {
    // Null is dropped here, so it never joins the free bullets.
    if (bullet) pool_.Release(Ref<GameObject>(bullet));
}

}  // namespace fl
