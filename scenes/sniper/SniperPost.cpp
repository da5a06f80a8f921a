/*
 * Start hands control to the sniper and takes the first post; from then on Update polls
 * EnemyManager, so a level change is noticed by comparing numbers, not by a call from the flow.
 * TakePost moves the sniper, then loads the field of view and the camera limits for the weapon in
 * hand. Update also switches the touch controls back on once the current wave's object is active
 * and no screen is open.
 */
#include "scenes/sniper/SniperPost.h"

#include "engine/core/GameObject.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/mission/sniper/EnemyManager.h"
#include "game/player/CrosshairController.h"
#include "game/player/ThirdPersonController.h"

namespace fl::VQ {

void SniperPost::Start() {
    ThirdPersonController* controller = sniper.get();
    if (!controller) return;
    controller->ActivateControl(true);
    controller->allowDrag = true;
    if (CrosshairController::Instance) CrosshairController::Instance->target = controller;
    CrosshairController::canStart() = true;
    // Without an EnemyManager this takes post 0; Update corrects it once a manager exists with
    // another level number.
    TakePost(EnemyManager::Instance ? EnemyManager::Instance->levelNumber : 0);
}

void SniperPost::Update() {
    EnemyManager* enemies = EnemyManager::Instance.get();
    if (!enemies) return;
    if (enemies->levelNumber != level_) TakePost(enemies->levelNumber);
    ShowControlsWithTheWave(*enemies);
}

// The flow hides the touch controls at every wave end and never shows them again itself; the
// scene brings them back once the next wave's enemies are out, as the other flow's canvases
// come back with each wave.
void SniperPost::ShowControlsWithTheWave(EnemyManager& enemies) {
    GameObject* controls = enemies.cf2Canvas.get();
    if (!controls || controls->activeSelf() || enemies.levelEnded()) return;
    for (const Ref<GameObject>* screen :
         {&enemies.settingsScreen, &enemies.levelComplete, &enemies.levelFail, &enemies.progressionPanel})
        if (*screen && (*screen)->activeSelf()) return;
    const fl::Level* level = enemies.CurrentLevel();
    if (!level || enemies.waveNumber < 0 || enemies.waveNumber >= static_cast<int>(level->wavesObject.size())) return;
    const GameObject* wave = level->wavesObject[static_cast<size_t>(enemies.waveNumber)].get();
    if (wave && wave->activeInHierarchy()) controls->SetActive(true);
}

void SniperPost::TakePost(int level) {
    ThirdPersonController* controller = sniper.get();
    // level_ is written after this check, so an index outside posts changes nothing and Update
    // tries again on the next frame.
    if (!controller || level < 0 || level >= static_cast<int>(posts.size())) return;
    level_ = level;
    const Post& post = posts[static_cast<size_t>(level)];
    if (Transform* at = post.at.get()) {
        // An active agent is moved by Warp, so its place on the navmesh changes together with the
        // transform.
        if (NavMeshAgent* agent = controller->agent.get(); agent && agent->isActiveAndEnabled())
            agent->Warp(at->position());
        else
            controller->transform().position(at->position());
        controller->transform().rotation(at->rotation());
    }
    controller->defaultFOV = post.defaultFOV;
    // The post is the sniper's cover: the drag look works from cover only.
    controller->IsInCover = true;
    // The first entry for the held weapon wins; with no match the earlier camera limits stay.
    for (const auto& angles : post.cameraAngles) {
        if (angles.playerType != controller->playerWeaponType) continue;
        controller->SetLookAt(angles.lookAtPos);
        controller->SetFollowRotation(angles.startAngle);
        controller->SetShoulderOffset(angles.shoulderOffset);
        controller->SetVerticalData(angles.minVerticalCameraAngle, angles.maxVerticalCameraAngle);
        controller->SetHorizontalData(angles.minHorizontalCameraAngle, angles.maxHorizontalCameraAngle);
        break;
    }
}

}  // namespace fl::VQ
