#pragma once
// What players, enemies and props may ask of the level's director. They include this header,
// not GameManager.h, so the director can include them without a ring. GameManager implements
// it and registers itself as Instance while it runs the level.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/mission/level/LevelTypes.h"

namespace fl {

class DamageIndicatorManager;
class GameObject;

class MissionDirector : public Behaviour {
public:
    // The director of the running level; empty when there is none.
    inline static Ref<MissionDirector> Instance;

    // The level's tallies; the enemies add to them as they die.
    int reward = 0;  // coins earned in this level
    int totalHeadshots = 0;

    // ---- players ----
    virtual GameObject* ActivePlayer() const = 0;      // the controlled one
    virtual GameObject* GetCurrentPlayer() const = 0;  // the one the wave's enemies aim at
    virtual GameObject* PistolPlayer() const = 0;      // player1
    virtual void SetPlayerDestination() = 0;
    virtual void UpdateWayPointIndex() = 0;
    virtual void SetPlayerCameraTarget() = 0;
    virtual void PlayVoiceOver(WeaponType voiceOverType) = 0;
    virtual bool AskingForHelp() const = 0;  // the current wave's

    // ---- HUD ----
    virtual void UpdateAmmo(int amount) = 0;
    virtual void ShowHideFireButton(bool val) = 0;
    virtual void ShowReloadButton(bool reloading) = 0;  // swaps the fire and reload buttons
    virtual void ShowHeadshotFeedback() = 0;
    virtual DamageIndicatorManager* DamageIndicators() const = 0;
    virtual void ActiveCanvases(bool val) = 0;  // only when the wave shows its controls
    virtual void ShowCanvases(bool val) = 0;    // unconditionally, for a cut scene
    virtual void PlayLevelAudio(bool play) = 0;

    // ---- the level ----
    virtual void EnemyKilled() = 0;
    virtual void AlertNearbyEnemies() = 0;
    virtual void LevelComplete() = 0;
    virtual void LevelFail() = 0;
};

}  // namespace fl
