// The shooting half of the player controller: press to aim, slide to look, release to fire;
// the weapon's magazine, the automatic reload and the visual bullets.
#include <algorithm>
#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/kits/MultiAimConstraint.h"
#include "engine/kits/TwoBoneIKConstraint.h"
#include "engine/kits/TweenAnimation.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "game/mission/GlobalValue.h"
#include "game/mission/level/MissionDirector.h"
#include "game/monetization/GameLog.h"
#include "game/player/BulletPool.h"
#include "game/player/CrosshairController.h"
#include "game/player/Pistol.h"
#include "game/player/Sniper.h"
#include "game/player/ThirdPersonController.h"

namespace fl {

namespace {

MissionDirector* Director() { return MissionDirector::Instance.get(); }
CrosshairController* Crosshair() { return CrosshairController::Instance.get(); }

// A stored index clamped into a list; -1 for an empty list. The stored value is left as it is.
int ClampIndex(int stored, size_t size) {
    // With size 0 the upper bound would be -1, below the lower bound 0, which std::clamp does not
    // allow. For three entries a stored 7 gives 2 and a stored -4 gives 0.
    if (size == 0) return -1;
    return std::clamp(stored, 0, static_cast<int>(size) - 1);
}

// Null for an empty list as well as for an empty slot, so one test covers both.
template <class T>
T* At(const std::vector<Ref<T>>& list, int stored) {
    const int i = ClampIndex(stored, list.size());
    return i < 0 ? nullptr : list[static_cast<size_t>(i)].get();
}

void SetRenderers(const std::vector<Ref<Renderer>>& list, bool on) {
    for (const auto& r : list)
        if (Renderer* renderer = r.get()) renderer->enabled(on);
}

// The scope object belongs to the crosshair, so nothing happens where there is no crosshair.
void SetScope(bool on) {
    if (CrosshairController* c = Crosshair())
        if (GameObject* scope = c->sniperScoe.get()) scope->SetActive(on);
}

}  // namespace

// Puts all listed weapons away and then shows the stored one of the current type again, so one
// weapon normally stays visible.
void ThirdPersonController::HideAllWeapons() {
    for (const auto& p : pistol)
        if (Pistol* w = p.get()) w->gameObject().SetActive(false);
    for (const auto& s : sniper)
        if (Sniper* w = s.get()) w->gameObject().SetActive(false);
    if (playerWeaponType == WeaponType::Sniper) {
        if (Sniper* w = At(sniper, GlobalValue::CurrentSniper())) w->gameObject().SetActive(true);
        return;
    }
    if (playerWeaponType == WeaponType::Pistol) {
        if (Pistol* w = At(pistol, GlobalValue::CurrentPistol())) w->gameObject().SetActive(true);
        if (GameObject* hand = At(pistolInHand, GlobalValue::CurrentPistol())) hand->SetActive(true);
        SetRenderers(skinsToShowOnAim, false);
    }
}

// Equips on false as well as on true, which also refills the magazine from the gun record.
// canControl is set first because EquipWeapon reports the ammunition only for a character under
// control.
void ThirdPersonController::ActivateControl(bool val) {
    canControl = val;
    EquipWeapon(playerWeaponType);
}

// Chooses the weapon from the stored index, loads its numbers and shows it. An empty list or an
// unsupported type is logged and leaves currentWeapon as it was.
void ThirdPersonController::EquipWeapon(WeaponType weaponType) {
    const bool levelTen = GlobalValue::CurrentLevel() == 10;
    if (weaponType == WeaponType::Pistol) {
        if (Pistol* w = At(pistol, GlobalValue::CurrentPistol())) {
            currentWeapon = w;
            SetGunDetail(GlobalValue::CurrentPistol());
        } else {
            Log::Error("no pistol to equip: the pistol list is empty", this);
        }
    } else if (weaponType == WeaponType::Sniper) {
        if (Sniper* w = At(sniper, GlobalValue::CurrentSniper())) {
            currentWeapon = w;
            SetGunDetail(GlobalValue::CurrentSniper());
            // Written into the weapon, from where ToggleAimOn takes its zoom target.
            if (levelTen) w->aimFOV = 10;
        } else {
            Log::Error("no sniper rifle to equip: the sniper list is empty", this);
        }
    } else {
        Debugger::GameLog::LogError("Unsupported weapon type", this);
    }
    if (Weapon* w = currentWeapon.get()) {
        w->gameObject().SetActive(true);
        if (levelTen && weaponType == WeaponType::Pistol)
            for (const auto& hand : pistolInHand)
                if (GameObject* h = hand.get()) h->SetActive(false);
        if (canControl)
            if (MissionDirector* gm = Director()) gm->UpdateAmmo(w->ammo);
    }
    // Ends any zoom left over from aiming; Update eases the lens back.
    targetFOV = defaultFOV;
}

// Needs currentWeapon to be set already. The index is clamped to the gun records on their own, so
// an index past the last record uses the last one.
void ThirdPersonController::SetGunDetail(int index) {
    Weapon* w = currentWeapon.get();
    const int i = ClampIndex(index, gunData.size());
    GunData* gun = i < 0 ? nullptr : gunData[static_cast<size_t>(i)].get();
    if (!w || !gun) {
        Log::Error("no gun record for the equipped weapon: magazine and damage keep their values", this);
        return;
    }
    // Truncated, so a catalogue damage of 37.9 shoots for 37.
    w->ammo = w->maxAmmo = static_cast<int>(gun->At(gun->magazineSize));
    w->damage = std::trunc(gun->At(gun->gunDamage));
}

// Gives -1 for an empty list. Any type other than Sniper is looked up among the pistols.
int ThirdPersonController::EquippedIndex() const {
    return playerWeaponType == WeaponType::Sniper ? ClampIndex(GlobalValue::CurrentSniper(), sniper.size())
                                                  : ClampIndex(GlobalValue::CurrentPistol(), pistol.size());
}

// ---- the fire control ----

void ThirdPersonController::StopFireControlRoutines() {
    // Only the aim, the shot and the cover slide end here: the walk, help, move-to-next and
    // reload go on, or a press mid-walk would lose the arrival, a press during help its kill,
    // and a press during a reload would leave the magazine empty.
    StopRoutine(aimRoutine_);
    StopRoutine(fireRoutine_);
    // Stopping halfway would leave the character beside its cover, so an interrupted slide is
    // completed at once.
    if (IsRoutineRunning(coverSlide_)) {
        StopRoutine(coverSlide_);
        transform().SetPositionAndRotation(coverSlideTarget_, coverSlideTargetRotation_);
    }
}

// An accepted press also stops a shot routine that is still waiting to lower the weapon, so a
// quick second press carries on aiming.
void ThirdPersonController::OnPointerDown() {
    if (isTouching) return;  // another drag is under way
    shootPressed = true;
    StopFireControlRoutines();
    aimRoutine_ = StartRoutine(ToggleAimOn());
}

void ThirdPersonController::OnPointerUp() {
    // Set by an accepted press and cleared at the end of ShootAndDisableAim; a release with no
    // such press fires nothing.
    if (!shootPressed) return;
    StopFireControlRoutines();
    fireRoutine_ = StartRoutine(ShootAndDisableAim());
}

// Switches to the aiming view: the body and the pistol in hand disappear, the first-person hands
// and aim skins appear. The tail of ShootAndDisableAim brings the hidden parts back, so anything
// newly hidden here has to be shown again there.
Routine ThirdPersonController::ToggleAimOn() {
    Weapon* w = currentWeapon.get();
    IsAiming = true;
    allowDrag = true;
    // Update allows the drag look only in cover, so a press elsewhere sets this flag too.
    IsInCover = true;
    // Only the target changes here; Update moves the lens towards it over the next frames.
    if (w) targetFOV = w->aimFOV;
    if (MissionDirector* gm = Director()) gm->ShowHideFireButton(false);
    SetRenderers(playerSkins, false);
    if (!pistolInHand.empty())
        if (GameObject* hand = At(pistolInHand, GlobalValue::CurrentPistol())) hand->SetActive(false);
    if (w && w->shotClip)
        if (AudioSource* source = audioSource.get()) source->clip = w->shotClip;
    // Switched off now so that switching it on at the shot is a real change.
    if (w)
        if (GameObject* flash = w->muzzleFlash.get()) flash->SetActive(false);
    SetScope(playerWeaponType == WeaponType::Sniper);
    if (GameObject* hands = fpsHandsWithGun.get()) {
        hands->SetActive(true);
        if (TweenAnimation* anim = fpsHandsAnim.get()) anim->PlayForward("load");
    }
    SetRenderers(skinsToShowOnAim, true);
    if (playerWeaponType == WeaponType::Sniper && w)
        if (auto* own = w->GetComponent<Renderer>()) own->enabled(false);
    co_await NextFrame{};
}

// Fires on release and then leaves the aiming view. With an empty magazine the shot is skipped,
// but the rest still runs and restores the view.
Routine ThirdPersonController::ShootAndDisableAim() {
    Weapon* w = currentWeapon.get();
    if (IsAiming && w && w->ammo > 0) {
        // Ammunition is counted before Shoot: a release inside the fire-rate cooldown spends a
        // shot and shows a bullet but deals no damage.
        w->ammo -= 1;
        if (AudioSource* source = audioSource.get()) source->Play();
        if (GameObject* flash = w->muzzleFlash.get()) flash->SetActive(true);
        SpawnBulletTrail();
        if (TweenAnimation* anim = fpsHandsAnim.get()) anim->PlayForward("shoot");
        if (Transform* origin = shootOrigin.get()) w->Shoot(*origin);
        // The shooting reticle plays on every shot (its own tail clears the flag).
        if (CrosshairController* c = Crosshair()) c->isShooting = true;
        PlayerShot().Raise();
        if (MissionDirector* gm = Director()) gm->UpdateAmmo(w->ammo);
        // Comes after the ammunition display has the new count; the shot that takes the magazine
        // from 1 to 0 starts the reload here.
        HandleAutoReload();
    }
    // Keeps the aim up for a second after the shot. A press in that time stops this routine, and
    // nothing below it runs.
    co_await WaitForSeconds{1.0f};
    IsAiming = false;
    SetScope(false);
    if (fpsHandsWithGun) {
        if (TweenAnimation* anim = fpsHandsAnim.get()) anim->PlayBackwards();
        // Leaves the backward animation 0.3 s to show before the hands are switched off.
        co_await WaitForSeconds{0.3f};
        if (GameObject* hands = fpsHandsWithGun.get()) hands->SetActive(false);
    }
    SetRenderers(playerSkins, true);
    if (!pistolInHand.empty())
        if (GameObject* hand = At(pistolInHand, GlobalValue::CurrentPistol())) hand->SetActive(true);
    // The weapon is read again because another may have been equipped during the waits.
    if (playerWeaponType == WeaponType::Sniper)
        if (Weapon* now = currentWeapon.get())
            if (auto* own = now->GetComponent<Renderer>()) own->enabled(true);
    shootPressed = false;
    targetFOV = defaultFOV;
    if (MissionDirector* gm = Director()) gm->ShowHideFireButton(true);
}

// IsReloading keeps a second reload from starting while one is under way; ReloadRoutine clears it
// after filling the magazine.
void ThirdPersonController::HandleAutoReload() {
    if (IsReloading) return;
    Weapon* w = currentWeapon.get();
    if (w && w->ammo <= 0) {
        if (!w->gameObject().activeInHierarchy()) return;  // empty but put away: nothing yet
        // At weight 0 the constraint no longer steers the left hand during the reload animation;
        // ReloadRoutine sets it back to 1.
        if (TwoBoneIKConstraint* ik = leftHandIk.get()) ik->weight(0);
        IsReloading = true;
        if (Animator* a = animator.get()) a->SetTrigger("Reload");
        StartRoutine(ReloadRoutine());
        return;
    }
    IsReloading = false;
}

// Takes 0.5 s plus the weapon's reloadTime, so with a reloadTime of 2 the magazine is full after
// 2.5 s. Until then the count stays at 0 and a release fires nothing.
Routine ThirdPersonController::ReloadRoutine() {
    MissionDirector* gm = Director();
    if (gm) gm->ShowReloadButton(true);
    co_await WaitForSeconds{0.5f};
    Weapon* w = currentWeapon.get();
    if (AudioSource* source = audioSource.get()) {
        if (w && w->reloadClip) source->clip = w->reloadClip;
        source->Play();
    }
    co_await WaitForSeconds{w ? w->reloadTime : 0.0f};
    if (TwoBoneIKConstraint* ik = leftHandIk.get()) ik->weight(1);
    // Looked up again after the wait, so the weapon held now is the one refilled.
    w = currentWeapon.get();
    if (w) w->ammo = w->maxAmmo;
    gm = Director();
    if (gm && w) gm->UpdateAmmo(w->maxAmmo);
    // Cleared after the refill, so HandleAutoReload does not meet an empty magazine with its guard
    // already off.
    IsReloading = false;
    if (gm) gm->ShowReloadButton(false);
}

// ---- visual bullets ----

void ThirdPersonController::SpawnBulletTrail() {
    // The template is optional, and the pool does not exist before Start.
    if (!bulletTemplate || !bulletPool_) return;
    Transform* origin = shootOrigin.get();
    if (!origin) return;
    GameObject* bullet = bulletPool_->Take();
    if (!bullet) return;
    const Vector3 forward = origin->forward();
    Transform* spawn = bulletSpawn.get();
    // The bullet starts at bulletSpawn when there is one, but flies along the forward direction of
    // shootOrigin, the transform the real shot is given.
    bullet->transform().SetPositionAndRotation(spawn ? spawn->position() : origin->position(),
                                               Quaternion::LookRotation(forward));
    if (auto* body = bullet->GetComponent<Rigidbody>()) {
        // Both speeds are zeroed so that the impulse alone decides the flight: a force of 10 on a
        // mass of 2 gives 5 units per second.
        body->velocity(Vector3::zero);
        body->angularVelocity(Vector3::zero);
        body->AddForce(forward * bulletForce, ForceMode::Impulse);
    }
    StartRoutine(DeactivateBulletAfterTime(bullet, 0.5f));
}

// Holds a Ref across the wait and tests it afterwards, as the bullet may be gone by then.
Routine ThirdPersonController::DeactivateBulletAfterTime(Ref<GameObject> bullet, float seconds) {
    co_await WaitForSeconds{seconds};
    // Destroyed, not returned to the pool.
    if (GameObject* b = bullet.get()) Destroy(b);
}

}  // namespace fl
