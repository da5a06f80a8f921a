#pragma once
// The on-screen aiming reticle: four animated pistol reticles (idle, moving, aiming,
// shooting) or a sniper dot, green while the aim ray rests on an enemy. It also holds the
// sniper-scope overlay and is where other components find the active player controller.
// Its frames are its CrosshairControllerDesign.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/player/CrosshairControllerDesign.h"

namespace fl {

class Image;
class Sprite;
class ThirdPersonController;
class ThirdPersonOrbitCam;

class CrosshairController : public Behaviour, public CrosshairControllerDesign {
public:
    // The first crosshair created; later ones do not replace it.
    inline static Ref<CrosshairController> Instance;
    // The HUD is live; false hides every reticle. False when a crosshair is enabled and when
    // the director begins a wave; true when the director shows the controls. One per World.
    static bool& canStart();

    Ref<Image> idleCrosshair;
    Ref<Image> movingCrosshair;
    Ref<Image> aimingCrosshair;
    Ref<Image> shootingCrosshair;
    Ref<Image> shootingCrosshairAddOns;
    bool isShooting = false;
    // The active player controller, written by the director whenever it switches control.
    Ref<ThirdPersonController> target;
    Ref<ThirdPersonOrbitCam> _thirdPersonCamera;
    Ref<GameObject> sniperScoe;  // the sniper-scope overlay
    Ref<Image> sniperDot;
    int idleIndex = 0;
    int movingIndex = 0;
    int aimingIndex = 0;
    int shootingIndex = 0;

    void SetTarget(ThirdPersonController* _target);
    void IdleCrosshairCall();
    void MovingCrosshairCall();
    void AimingCrosshairCall();
    void ShootingCrosshairCall();

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    Routine IdleCrosshair();
    Routine MovingCrosshair();
    Routine AimingCrosshair();
    Routine ShootingCrosshair();
    Routine ShootingTail();
    void ColourReticles();
};

}  // namespace fl
