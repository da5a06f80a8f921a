#pragma once
// The bullet-camera shot: launches the bullet (which carries its own camera), turns the main
// camera off, and after 3 s of game time ends the shot with all audio paused.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/scene/Prefab.h"

namespace fl {

class BulletSlowMo : public Behaviour {
public:
    inline static Ref<BulletSlowMo> Instance;

    Prefab Bullet;
    Ref<Transform> spawnposition;
    bool BulletActive = false;

    static constexpr float kShotSeconds = 3;

    void Bullet_Spawn();
    void Level_Completed();

    void Awake() override;
};

}  // namespace fl
