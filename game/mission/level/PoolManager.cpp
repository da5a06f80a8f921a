/*
 * Builds its copies once in Start, then serves them from one queue per tag. A spawn takes the
 * front copy, restarts it, places it, starts its switch-off timer and puts it at the back of the
 * same queue. The pool keeps hold of the copy throughout, so the returned pointer is only
 * borrowed. Spawning before Start has run finds no tags.
 */
#include "game/mission/level/PoolManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"

namespace fl {

void PoolManager::Awake() {
    // A second pool destroys its whole object, not just this component, and Instance stays with
    // the first.
    if (Instance && Instance.get() != this) {
        Destroy(&gameObject());
        return;
    }
    Instance = this;
    if (DontDestroy) DontDestroyOnLoad(gameObject());
}

void PoolManager::Start() {
    if (built_) return;  // a pool that survives loads is built once
    built_ = true;
    for (const Pool& pool : pools) {
        // The entry is made before the checks, so a rejected pool is later reported as having no
        // objects left, not as an unknown tag. Pools with the same tag share one queue.
        auto& queue = poolDictionary[pool.tag];
        if (pool.size < 1 || !pool.template_) {
            Log::Error("Pool " + pool.tag + " needs a template and at least one copy; it stays empty", this);
            continue;
        }
        GameObject* holder = GetWorld()->CreateGameObject(pool.tag, &transform());
        for (int i = 0; i < pool.size; ++i) {
            GameObject* copy = Instantiate(pool.template_, &holder->transform());
            if (!copy) continue;
            copy->SetActive(false);
            queue.emplace_back(copy);
        }
    }
}

GameObject* PoolManager::SpawnFromPool(const std::string& tag, const Vector3& position, const Quaternion& rotation,
                                       float disableAfterSeconds) {
    auto it = poolDictionary.find(tag);
    if (it == poolDictionary.end()) {
        Log::Warning("Pool with tag " + tag + " doesn't exist.", this);
        return nullptr;
    }
    auto& queue = it->second;
    // A copy destroyed behind the pool's back (its own contact, a scene change) is dropped.
    while (!queue.empty() && !queue.front()) queue.pop_front();
    if (queue.empty()) {
        Log::Warning("Pool with tag " + tag + " has no objects left.", this);
        return nullptr;
    }
    Ref<GameObject> handle = queue.front();
    queue.pop_front();
    GameObject* object = handle.get();
    // Off first, so its enable step runs again for the new use.
    if (object->activeSelf()) object->SetActive(false);
    object->SetActive(true);
    object->transform().SetPositionAndRotation(position, rotation);
    StartRoutine(DisableAfter(handle, disableAfterSeconds));
    // With copies A, B and C the fourth spawn returns A again, even if it is still in use.
    queue.push_back(handle);
    return object;
}

Routine PoolManager::DisableAfter(Ref<GameObject> object, float seconds) {
    co_await WaitForSeconds{seconds};
    // The handle is empty if the copy was destroyed during the wait.
    if (GameObject* o = object.get()) o->SetActive(false);
}

}  // namespace fl
