#pragma once
// The mission director of the sniper scene. The player, the enemies, the keys and the
// tutorial report to a mission director whatever scene they are in; here it carries their
// reports over to the scene's own flow (kills and the player's death to EnemyManager, the
// tutorial's canvases to the scene manager's) and holds the HUD they drive. The sniper stands
// at its post, so walking and camera orders are nothing here. The end of the gun-progression
// panel and of the key panel lands in LevelComplete: the level is over, so it leaves for the
// menu, unless the level-complete screen is still to show.
#include <string>

#include "engine/core/Ref.h"
#include "engine/kits/DamageIndicatorManager.h"
#include "game/mission/level/MissionDirector.h"

namespace fl {

class Text;

namespace VQ {

class SniperDirector : public MissionDirector {
public:
    Ref<GameObject> player;
    Ref<GameObject> shootBtn;
    Ref<GameObject> reloadBtn;
    Ref<GameObject> headshotFeedback;
    Ref<Text> ammoText;
    Ref<DamageIndicatorManager> damageIndicatorManager;

    void Awake() override;
    void OnDestroy() override;
    // Hands the rewards and head shots the enemies added on to the flow's level tallies.
    void LateUpdate() override;

    GameObject* ActivePlayer() const override { return player.get(); }
    GameObject* GetCurrentPlayer() const override { return player.get(); }
    GameObject* PistolPlayer() const override { return player.get(); }
    void SetPlayerDestination() override {}
    void UpdateWayPointIndex() override {}
    void SetPlayerCameraTarget() override {}
    void PlayVoiceOver(WeaponType) override {}
    bool AskingForHelp() const override { return false; }

    void UpdateAmmo(int amount) override;
    void ShowHideFireButton(bool val) override;
    void ShowReloadButton(bool reloading) override;
    void ShowHeadshotFeedback() override;
    DamageIndicatorManager* DamageIndicators() const override { return damageIndicatorManager.get(); }
    void ActiveCanvases(bool val) override;
    void ShowCanvases(bool val) override;
    void PlayLevelAudio(bool play) override;

    void EnemyKilled() override;
    void AlertNearbyEnemies() override;
    void LevelComplete() override;
    void LevelFail() override;

    bool leftForMenu() const { return leftForMenu_; }

private:
    bool leftForMenu_ = false;
    int rewardHanded_ = 0;
    int headshotsHanded_ = 0;
};

}  // namespace VQ
}  // namespace fl
