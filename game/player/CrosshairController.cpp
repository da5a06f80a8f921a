/*
 * Chooses each frame which reticle to show and tints it by whether the player has an enemy.
 * LateUpdate hides everything until canStart is true, then shows the dot for a sniper weapon or
 * starts one of four flip-book routines. Each routine has an index that it sets to 1 on entry and
 * that another routine resets to 0 once its own frames have finished, which keeps repeated starts
 * from replaying. Shooting ends by itself: ShootingTail clears isShooting after a delay.
 */
#include "game/player/CrosshairController.h"

#include "engine/core/GameObject.h"
#include "engine/core/WorldStatic.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "game/player/ThirdPersonController.h"
#include "game/player/Weapon.h"

namespace fl {

namespace {

// Switches the image's whole scene object; an unset reference is skipped.
void Show(const Ref<Image>& image, bool on) {
    if (Image* i = image.get()) i->gameObject().SetActive(on);
}

void SetFrame(const Ref<Image>& image, const std::shared_ptr<Sprite>& frame) {
    if (Image* i = image.get()) i->sprite = frame;
}

const Color kOnEnemy{0, 1, 0, 1};
const Color kNoEnemy{1, 1, 1, 1};

}  // namespace

void CrosshairController::Awake() {
    if (!Instance) Instance = this;
}

// Returns a reference, so callers assign through it. The tag type gives the flag its own slot in
// the World.
bool& CrosshairController::canStart() { return PerWorld<struct CanStartTag, bool>(); }

void CrosshairController::OnEnable() { canStart() = false; }

void CrosshairController::SetTarget(ThirdPersonController* _target) { target = _target; }

void CrosshairController::IdleCrosshairCall() { StartRoutine(IdleCrosshair()); }
void CrosshairController::MovingCrosshairCall() { StartRoutine(MovingCrosshair()); }
void CrosshairController::AimingCrosshairCall() { StartRoutine(AimingCrosshair()); }
void CrosshairController::ShootingCrosshairCall() { StartRoutine(ShootingCrosshair()); }

void CrosshairController::LateUpdate() {
    if (!canStart()) {
        Show(sniperDot, false);
        Show(idleCrosshair, false);
        Show(movingCrosshair, false);
        Show(aimingCrosshair, false);
        Show(shootingCrosshair, false);
        if (Image* addOns = shootingCrosshairAddOns.get()) addOns->enabled(false);
        return;
    }
    ThirdPersonController* player = target.get();
    // Without a player, a weapon or control, the reticles keep the state of the previous frame.
    if (!player) return;
    Weapon* weapon = player->currentWeapon.get();
    if (!weapon || !player->canControl) return;
    const Color colour = player->IsGotEnemy ? kOnEnemy : kNoEnemy;
    if (weapon->type == WeaponType::Sniper) {
        Show(sniperDot, true);
        Show(idleCrosshair, false);
        Show(movingCrosshair, false);
        Show(aimingCrosshair, false);
        Show(shootingCrosshair, false);
        if (Image* dot = sniperDot.get()) dot->color = colour;
        return;
    }
    // Moving outranks shooting, which outranks aiming; idle is what remains. A player who fires on
    // the move therefore sees the moving reticle.
    Show(sniperDot, false);
    // Started every frame; a routine whose index is already 1 ends at once, so each
    // flip-book plays once per entry into its state.
    if (player->IsMoving) MovingCrosshairCall();
    else if (isShooting) ShootingCrosshairCall();
    else if (player->IsAiming) AimingCrosshairCall();
    else IdleCrosshairCall();
    for (const Ref<Image>* image : {&idleCrosshair, &movingCrosshair, &aimingCrosshair, &shootingCrosshair})
        if (Image* i = image->get()) i->color = colour;
}

Routine CrosshairController::IdleCrosshair() {
    if (idleIndex != 0) {
        // The image may have been hidden since by the sniper branch or by canStart being false,
        // while idleIndex still reads 1, so it is shown again without replaying the frames.
        Show(idleCrosshair, true);
        co_return;
    }
    idleIndex = 1;
    Show(movingCrosshair, false);
    Show(aimingCrosshair, false);
    Show(shootingCrosshair, false);
    Show(idleCrosshair, true);
    for (size_t i = 0; i < idleStates.size(); ++i) {
        co_await WaitForSeconds{0.01f};
        SetFrame(idleCrosshair, idleStates[i]);
    }
    aimingIndex = shootingIndex = movingIndex = 0;
    Show(idleCrosshair, true);
}

Routine CrosshairController::MovingCrosshair() {
    if (movingIndex != 0) co_return;
    // Set before the first wait, so that calls from the following frames are turned away while the
    // flip-book is still playing.
    movingIndex = 1;
    Show(idleCrosshair, false);
    Show(aimingCrosshair, false);
    Show(shootingCrosshair, false);
    Show(movingCrosshair, true);
    for (size_t i = 0; i < movingStates.size(); ++i) {
        co_await WaitForSeconds{0.01f};
        SetFrame(movingCrosshair, movingStates[i]);
    }
    // Rearms the other three only after the last frame is shown. movingIndex itself stays 1 until
    // another routine finishes.
    aimingIndex = shootingIndex = idleIndex = 0;
}

Routine CrosshairController::AimingCrosshair() {
    if (aimingIndex != 0) co_return;
    aimingIndex = 1;
    Show(idleCrosshair, false);
    Show(movingCrosshair, false);
    Show(shootingCrosshair, false);
    Show(aimingCrosshair, true);
    for (size_t i = 0; i < aimingStates.size(); ++i) {
        co_await WaitForSeconds{0.01f};
        SetFrame(aimingCrosshair, aimingStates[i]);
    }
    shootingIndex = idleIndex = movingIndex = 0;
}

// A repeated call does not return early here: it skips the flip-book and still goes on to the
// tail.
Routine CrosshairController::ShootingCrosshair() {
    if (shootingIndex == 0) {
        shootingIndex = 1;
        Show(idleCrosshair, false);
        Show(movingCrosshair, false);
        Show(aimingCrosshair, false);
        Show(shootingCrosshair, true);
        if (Image* addOns = shootingCrosshairAddOns.get()) addOns->enabled(true);
        for (size_t i = 0; i < shootingStates.size(); ++i) {
            co_await WaitForSeconds{0.05f};
            SetFrame(shootingCrosshair, shootingStates[i]);
            // The add-on frames run beside the reticle's; a shorter list holds its last frame.
            if (i < shootingAddOns.size()) SetFrame(shootingCrosshairAddOns, shootingAddOns[i]);
        }
        aimingIndex = idleIndex = movingIndex = 0;
    }
    co_await ShootingTail();
}

// Clears isShooting 0.8 s after it starts: 0.2 s until the add-on marks go, then 0.6 s more.
Routine CrosshairController::ShootingTail() {
    co_await WaitForSeconds{0.2f};
    if (Image* addOns = shootingCrosshairAddOns.get()) addOns->enabled(false);
    co_await WaitForSeconds{0.6f};
    isShooting = false;
}

}  // namespace fl
