#include "scenes/sniper/SniperDirector.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/enemies/EnemyAI.h"
#include "game/mission/GlobalValue.h"
#include "game/mission/sniper/EnemyManager.h"
#include "game/mission/sniper/GameManager.h"

namespace fl::VQ {

namespace {

void SetActive(const Ref<GameObject>& object, bool value) {
    if (object) object->SetActive(value);
}

}  // namespace

void SniperDirector::Awake() {
    if (!MissionDirector::Instance) MissionDirector::Instance = this;
}

void SniperDirector::OnDestroy() {
    if (MissionDirector::Instance.get() == this) MissionDirector::Instance.Reset();
}

void SniperDirector::UpdateAmmo(int amount) {
    if (ammoText) ammoText->text = std::to_string(amount);
}

// Dimmed, not hidden, while a finger aims: the press that raised the rifle is still on it.
void SniperDirector::ShowHideFireButton(bool val) {
    if (shootBtn)
        if (auto* image = shootBtn->GetComponent<Image>()) image->color.a = val ? 1.f : 0.f;
}

void SniperDirector::ShowReloadButton(bool reloading) {
    SetActive(shootBtn, !reloading);
    SetActive(reloadBtn, reloading);
}

void SniperDirector::ShowHeadshotFeedback() { SetActive(headshotFeedback, true); }

// The tutorial's canvases are the scene manager's touch controls and second HUD.
void SniperDirector::ActiveCanvases(bool val) { ShowCanvases(val); }

void SniperDirector::ShowCanvases(bool val) {
    if (GameManager* scene = GameManager::Instance.get()) {
        SetActive(scene->CF2, val);
        SetActive(scene->secondCanvas, val);
    }
}

void SniperDirector::PlayLevelAudio(bool play) {
    GameManager* scene = GameManager::Instance.get();
    if (!scene || !scene->AudioSource) return;
    if (play)
        scene->AudioSource->Play();
    else
        scene->AudioSource->Stop();
}

void SniperDirector::LateUpdate() {
    EnemyManager* enemies = EnemyManager::Instance.get();
    if (!enemies) return;
    // Deltas, so what the flow has paid out (and zeroed) is never handed over twice.
    if (reward != rewardHanded_) enemies->AddReward(reward - rewardHanded_);
    enemies->totalHeadshots += totalHeadshots - headshotsHanded_;
    rewardHanded_ = reward;
    headshotsHanded_ = totalHeadshots;
}

void SniperDirector::EnemyKilled() {
    if (EnemyManager* enemies = EnemyManager::Instance.get()) enemies->EnemyKilled();
}

void SniperDirector::AlertNearbyEnemies() {
    if (!player) return;
    const float radius = EnemyManager::Instance ? EnemyManager::Instance->alertRadius : 20.f;
    Physics::SyncTransforms();
    for (Collider* collider : Physics::OverlapSphere(player->transform().position(), radius)) {
        if (!collider || !collider->gameObject().CompareTag("Enemy")) continue;
        if (auto* enemy = collider->gameObject().GetComponentInParent<EnemyAI>(); enemy && !enemy->isAlerted)
            enemy->AlertEnemy();
    }
}

void SniperDirector::LevelComplete() {
    EnemyManager* enemies = EnemyManager::Instance.get();
    // After the key panel of a later playthrough the level-complete screen is still to come.
    const bool panelShown = enemies && enemies->progressionPanel && enemies->progressionPanel->activeSelf();
    if (enemies && !panelShown && GlobalValue::TotalKeysCollected() < 3) {
        enemies->LevelComplete();
        return;
    }
    if (leftForMenu_) return;
    leftForMenu_ = true;
    // The panel path has no coin flight: the level's coins are paid on the way out.
    if (enemies) {
        if (GameManager* scene = GameManager::Instance.get()) scene->UpdateCoins(enemies->reward);
        enemies->reward = 0;
        SetActive(enemies->loadingPanel, true);
    }
    Time::timeScale(1);
    SceneManager::Get().LoadSceneAsync("Menu");
}

void SniperDirector::LevelFail() {
    if (EnemyManager* enemies = EnemyManager::Instance.get()) enemies->LevelFail();
}

}  // namespace fl::VQ
