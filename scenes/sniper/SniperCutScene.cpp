#include "scenes/sniper/SniperCutScene.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/mission/sniper/GameManager.h"

namespace fl::VQ {

void SniperCutScene::OnEnable() {
    done_ = false;
    StartRoutine(Fly());
}

Routine SniperCutScene::Fly() {
    Transform& eye = transform();
    for (size_t i = 0; i < shots.size(); ++i) {
        const Shot& shot = shots[i];
        const Shot& next = i + 1 < shots.size() ? shots[i + 1] : shot;
        for (float t = 0; t < shot.seconds; t += Time::deltaTime()) {
            const float k = std::clamp(t / std::max(shot.seconds, 0.01f), 0.f, 1.f);
            eye.position(Vector3::Lerp(shot.position, next.position, k));
            eye.LookAt(Vector3::Lerp(shot.lookAt, next.lookAt, k));
            co_await NextFrame{};
        }
    }
    done_ = true;
}

// Handed over from Update, not from the flight's routine: StartGame hides this object, and a
// routine cannot take down the object that runs it.
void SniperCutScene::Update() {
    if (!done_) return;
    done_ = false;
    if (GameManager* scene = GameManager::Instance.get()) scene->StartGame();
}

}  // namespace fl::VQ
