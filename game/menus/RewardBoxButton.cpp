/*
 * Sends a box's coins flying to a target and credits the owed amount after the flight.
 * StartCoinsAnim adds to pending_ and starts CoinsRoutine, which waits, tweens the coins and ends
 * in Credit. Credit empties pending_ into the ledger, so whichever caller comes first pays and a
 * later one gets 0.
 */
#include "game/menus/RewardBoxButton.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/kits/Tween.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/mission/level/RewardLedger.h"

namespace fl {

namespace {

// The coins' sounds are heard where the player is: at the camera.
void PlayAtCamera(const std::shared_ptr<AudioClip>& clip) {
    if (!clip) return;
    Camera* camera = Camera::main();
    AudioSource::PlayClipAtPoint(clip, camera ? camera->transform().position() : Vector3::zero);
}

}  // namespace

void RewardBoxButton::OnEnable() {
    if (!coinParent) return;
    Transform& parent = coinParent->transform();
    _counter = parent.childCount();
    InitialPos.clear();
    InitialRotation.clear();
    for (Transform* child : parent.children()) {
        InitialPos.push_back(child->position());
        InitialRotation.push_back(child->rotation());
    }
}

void RewardBoxButton::StartCoinsAnim(int coinsToAdd, RectTransform* coinPos) {
    // The debt is recorded before the activity check, so on an inactive box it stays in pending_
    // until Credit is called.
    pending_ += std::max(0, coinsToAdd);
    if (gameObject().activeInHierarchy()) StartRoutine(CoinsRoutine(Ref<RectTransform>(coinPos)));
}

int64_t RewardBoxButton::Credit() {
    const int64_t amount = pending_;
    if (amount <= 0) return 0;
    pending_ = 0;
    RewardLedger::Commit(0, amount);
    return amount;
}

Routine RewardBoxButton::CoinsRoutine(Ref<RectTransform> coinPos) {
    co_await WaitForSeconds{coinDelayTimer};
    if (coinParent && coinPos) {
        coinParent->SetActive(true);
        Transform& parent = coinParent->transform();
        const Vector3 target = coinPos->position();
        // _counter dates from OnEnable; the smaller number keeps GetChild in range if children
        // have gone since.
        const int coins = std::min(_counter, parent.childCount());
        for (int k = 0; k < coins; ++k) {
            Transform& coin = *parent.GetChild(k);
            // Coin 3 has d = 0.3: it pops up at 0.3 s, flies from 0.8 s to 1.8 s and shrinks from
            // 2.1 s.
            const float d = 0.1f * static_cast<float>(k);
            const auto init = coinsInitSound, hit = coinsHitSound;
            Tween::Scale(coin, 1.f, 0.3f).SetDelay(d).SetEase(Ease::OutBack).OnComplete([init] { PlayAtCamera(init); });
            Tween::Move(coin, target, 1.f).SetDelay(d + 0.5f).SetEase(Ease::InBack).OnComplete([hit] {
                PlayAtCamera(hit);
            });
            Tween::Rotate(coin, Quaternion::identity, 0.5f).SetDelay(d + 0.5f).SetEase(Ease::Flash);
            Tween::Scale(coin, 0.f, 0.3f).SetDelay(d + 1.8f).SetEase(Ease::OutBack);
        }
    }
    // Outside the check above, so the credit still comes when there is no coin parent or target.
    co_await WaitForSeconds{coinTextDelayTimer};
    Credit();
}

}  // namespace fl
