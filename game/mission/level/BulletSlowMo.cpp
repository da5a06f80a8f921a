/*
 * Runs the shot in two steps: Bullet_Spawn begins it and schedules Level_Completed, with
 * BulletActive true in between. The main camera is still disabled and the audio still paused when
 * the shot ends.
 */
#include "game/mission/level/BulletSlowMo.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"

namespace fl {

void BulletSlowMo::Awake() {
    if (!Instance) Instance = this;
}

void BulletSlowMo::Bullet_Spawn() {
    BulletActive = true;
    Log::Info("Bullet Instantiated", this);
    if (Bullet) {
        Transform* at = spawnposition.get();
        Instantiate(Bullet, at ? at->position() : transform().position(), at ? at->rotation() : transform().rotation());
    } else {
        // Without a bullet the camera still goes off and the timer still runs, so the shot ends as
        // usual.
        Log::Warning("BulletSlowMo: no bullet to launch", this);
    }
    if (GameObject* main = GameObject::FindWithTag("MainCamera"))
        if (auto* cam = main->GetComponent<Camera>()) cam->enabled(false);
    Invoke(
        "Level_Completed", [this] { Level_Completed(); }, kShotSeconds);
}

void BulletSlowMo::Level_Completed() {
    AudioListener::pause(true);
    BulletActive = false;
}

}  // namespace fl
