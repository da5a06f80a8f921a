#pragma once
// The boss introduction: a trigger volume that, when the player enters, plays a letterboxed
// cut scene on its own camera, then releases the boss and its escort.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace fl {

class Animator;
class AudioSource;
class BaseCustomAI;

class BossCutScene : public Behaviour {
public:
    Ref<GameObject> mainCamera;
    Ref<GameObject> animationCamera;
    Ref<BaseCustomAI> bossEnemy;
    std::vector<Ref<GameObject>> enemiesToEnable;
    Ref<Animator> bossAnimation;
    Ref<GameObject> bossCanvas;
    Ref<GameObject> blackBarTop;
    Ref<GameObject> blackBarBottom;
    Ref<AudioSource> bossMusic;
    Ref<AudioSource> bossVO;

    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void OnDisable() override;

private:
    Routine CutSceneRoutine();
    bool playing_ = false;
};

}  // namespace fl
