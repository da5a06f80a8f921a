#pragma once
// Pools of pre-made copies of template objects, keyed by a tag, handed out in rotation: an
// object comes round again after every other copy of its pool, whether or not its timer has
// run out (the older timer still turns it off when it expires).
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Prefab.h"

namespace fl {

class PoolManager : public Behaviour {
public:
    struct Pool {
        std::string tag;
        Prefab template_;  // "template" is a keyword here
        int size = 1;      // at least 1
    };

    inline static Ref<PoolManager> Instance;

    bool DontDestroy = false;
    std::vector<Pool> pools;
    std::map<std::string, std::deque<Ref<GameObject>>> poolDictionary;

    GameObject* SpawnFromPool(const std::string& tag, const Vector3& position, const Quaternion& rotation,
                              float disableAfterSeconds);
    GameObject* Spawn(const std::string& tag, const Vector3& position, float disableAfterSeconds) {
        return SpawnFromPool(tag, position, Quaternion::identity, disableAfterSeconds);
    }
    GameObject* Spawn(const std::string& tag, const Vector3& position, const Quaternion& rotation,
                      float disableAfterSeconds) {
        return SpawnFromPool(tag, position, rotation, disableAfterSeconds);
    }

    void Awake() override;
    void Start() override;

private:
    Routine DisableAfter(Ref<GameObject> object, float seconds);
    bool built_ = false;
};

}  // namespace fl
