/*
 * Runs the boss introduction as a one-shot sequence: the first player collider to enter the
 * trigger swaps the gameplay camera for the animation camera and starts a routine of timed beats.
 * Update keeps the director's canvases hidden while the animation camera is active. The waits add
 * up to 10 seconds; control of the view returns after 9, and the last second lets the boss music
 * run on. The routine then switches off its own object, which brings OnDisable and with it the
 * canvases back.
 */
#include "game/mission/level/BossCutScene.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "game/enemies/BaseCustomAI.h"
#include "game/mission/level/MissionDirector.h"

namespace fl {

namespace {

void SetActive(const Ref<GameObject>& object, bool value) {
    if (object) object->SetActive(value);
}

void ShowDirectorCanvases(bool value) {
    if (MissionDirector::Instance) MissionDirector::Instance->ShowCanvases(value);
}

// Switches the Camera component alone, so the object and its other components stay active.
void EnableCamera(const Ref<GameObject>& object, bool value) {
    if (!object) return;
    if (auto* camera = object->GetComponent<Camera>()) camera->enabled(value);
}

}  // namespace

void BossCutScene::Update() {
    // Repeated every frame, so canvases the director turns on during the scene are hidden again.
    if (animationCamera && animationCamera->activeInHierarchy()) ShowDirectorCanvases(false);
}

void BossCutScene::OnTriggerEnter(Collider& other) {
    // The cut scene plays once, however many player colliders cross the volume.
    if (playing_ || !other.CompareTag("Player") || !gameObject().activeInHierarchy()) return;
    playing_ = true;
    SetActive(animationCamera, true);
    EnableCamera(mainCamera, false);
    StartRoutine(CutSceneRoutine());
}

Routine BossCutScene::CutSceneRoutine() {
    if (MissionDirector::Instance) MissionDirector::Instance->PlayLevelAudio(false);
    if (bossMusic) bossMusic->Play();
    SetActive(bossCanvas, false);
    SetActive(blackBarTop, true);
    SetActive(blackBarBottom, true);
    co_await WaitForSeconds{2.75f};

    if (bossAnimation) bossAnimation->SetTrigger("shooting");
    if (bossVO) bossVO->Play();
    co_await WaitForSeconds{1.25f};

    SetActive(bossCanvas, true);
    co_await WaitForSeconds{2};

    SetActive(blackBarTop, false);
    SetActive(blackBarBottom, false);
    co_await WaitForSeconds{3};

    for (auto& enemy : enemiesToEnable) SetActive(enemy, true);
    SetActive(animationCamera, false);
    EnableCamera(mainCamera, true);
    if (bossEnemy) bossEnemy->isAlerted = true;
    if (MissionDirector::Instance) MissionDirector::Instance->PlayLevelAudio(true);
    co_await WaitForSeconds{1};

    if (bossMusic) bossMusic->Stop();
    gameObject().SetActive(false);
}

void BossCutScene::OnDisable() { ShowDirectorCanvases(true); }

}  // namespace fl
