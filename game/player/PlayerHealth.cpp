/*
 * Gives the player's health its bar, its death, remotely tuned values and an alert meter.
 * GlobalHealth::TakeDamage lowers health and at zero calls Die, which triggers the animation and
 * fails the level. LateUpdate separately moves the bar towards the health and sets _isDead once
 * the bar is empty. Awake has to run first: without the components it caches, Die plays no
 * animation and ShowAlertImage returns at once.
 */
#include "game/player/PlayerHealth.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Format.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/analytics/DataValue.h"
#include "game/analytics/RemoteData.h"
#include "game/mission/level/MissionDirector.h"
#include "game/player/ThirdPersonController.h"

namespace fl {

void PlayerHealth::Awake() {
    animator = GetComponent<Animator>();
    thirdPersonController = GetComponent<ThirdPersonController>();
}

void PlayerHealth::HitEffect() { GlobalHealth::HitEffect(); }

void PlayerHealth::Die() {
    GlobalHealth::Die();
    if (Animator* a = animator.get()) a->SetTrigger("Die");
    if (MissionDirector* gm = MissionDirector::Instance.get()) gm->LevelFail();
}

void PlayerHealth::LateUpdate() {
    Image* bar = HealthImage.get();
    Text* label = healthText.get();
    if (_isDead) {
        newFillAmount = Mathf::Max(newFillAmount, 0.0f);
        if (bar) bar->fillAmount(0);
        if (label) label->text = "0";
        return;
    }
    if (!bar) return;
    // Closes part of the gap each frame. A 0.01 s frame closes half, so a bar at 1.0 with a ratio
    // of 0.6 moves to 0.8; from 0.02 s up, the whole gap is closed.
    currentFillAmount = bar->fillAmount();
    newFillAmount = HealthRatio();
    if (label) label->text = FormatNumber(health);
    // Real time, so the bar keeps moving through slow motion and pauses of the time scale.
    bar->fillAmount(currentFillAmount +
                    (newFillAmount - currentFillAmount) * Mathf::Clamp01(Time::unscaledDeltaTime() * 50.0f));
    if (bar->fillAmount() <= 0) _isDead = true;
}

void PlayerHealth::RemoteDataFetch() {
    RemoteData* remote = RemoteData::Instance.get();
    if (!remote) return;  // no store in this scene: the designer values stand
    // Sets both fields, so a fetch also refills the player's health. Without a value, the current
    // ones stay.
    if (auto v = remote->GetValue<DoubleValue>("PlayerHealth")) health = maxHealth = static_cast<float>(v->value);
    if (auto v = remote->GetValue<DoubleValue>("AlertTimer")) damageAfterCover = static_cast<float>(v->value);
    if (auto v = remote->GetValue<BooleanValue>("ResetAlertTimeAfterExposed")) resetAlertTimeAfterExposed = v->value;
}

void PlayerHealth::ShowAlertImage() {
    ThirdPersonController* player = thirdPersonController.get();
    if (!player || !player->canControl) return;
    auto show = [](GameObject* go, bool on) {
        if (go) go->SetActive(on);
    };
    Image* meter = alert.get();
    if (player->IsAiming) {
        show(meter ? &meter->gameObject() : nullptr, true);
        show(targetImage.get(), false);
        show(lvlImage.get(), false);
        // Time builds up only while aiming: with damageAfterCover at 4, two seconds fill half the
        // meter. Unless resetAlertTimeAfterExposed is set, it is kept when aiming stops and
        // continues later.
        inCoverTime += Time::deltaTime();
    } else {
        if (resetAlertTimeAfterExposed) inCoverTime = 0;
        show(meter ? &meter->gameObject() : nullptr, false);
        show(targetImage.get(), true);
        show(lvlImage.get(), true);
    }
    // A designer damageAfterCover of 0 reads as an empty meter, not NaN.
    if (Image* fill = alertFill.get()) fill->fillAmount(damageAfterCover == 0 ? 0 : inCoverTime / damageAfterCover);
}

}  // namespace fl
