#pragma once
// The playable character's health: eases the HUD bar, plays the death animation and tells
// the director the level is lost. Also offers the exposure alert meter and the remote values.
#include "engine/core/Ref.h"
#include "game/player/GlobalHealth.h"
#include "game/player/PlayerHealthDesign.h"

namespace fl {

class Animator;
class Image;
class ThirdPersonController;

class PlayerHealth : public GlobalHealth, public PlayerHealthDesign {
public:
    float currentFillAmount = 0;
    float newFillAmount = 0;
    float inCoverTime = 0;      // exposure seconds counted by the alert meter
    Ref<Image> alertFill;
    Ref<Image> alert;
    Ref<GameObject> targetImage;  // optional
    Ref<GameObject> lvlImage;     // optional
    Ref<Animator> animator;
    Ref<ThirdPersonController> thirdPersonController;

    void HitEffect() override;
    void Die() override;
    void RemoteDataFetch();
    void ShowAlertImage();

    void Awake() override;
    void LateUpdate() override;
};

}  // namespace fl
