#pragma once
// Keeps the sniper at the post of the level being played. The flow changes level in place (a
// later playthrough), so when EnemyManager moves on to another level the sniper is moved to
// that level's post and given its first wave's camera set-up. On its first frame it hands the
// controls to the sniper, as the other flow's director does at a wave start.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/mission/level/GameManagerRecords.h"

namespace fl {

class ThirdPersonController;
class Transform;

namespace VQ {

class EnemyManager;

class SniperPost : public Behaviour {
public:
    struct Post {
        Ref<Transform> at;
        std::vector<mission::CameraAnglesForPlayer> cameraAngles;  // the level's first wave's
        float defaultFOV = 60;
    };
    Ref<ThirdPersonController> sniper;
    std::vector<Post> posts;  // one per level of the flow, in order

    void Start() override;
    void Update() override;

private:
    void TakePost(int level);
    void ShowControlsWithTheWave(EnemyManager& enemies);
    int level_ = -1;
};

}  // namespace VQ
}  // namespace fl
