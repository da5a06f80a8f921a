/*
 * Runs the needle over the multiplier bar and pays the level's reward by the segment it stops on.
 * Start measures the bar, wires the buttons and begins the first spin. Spin and ClaimReward just
 * set flags; SpinRoutine reads the claim at the end of a sweep, glides to the drawn target and
 * hands the multiplier to the GameManager.
 */
#include "game/menus/Spinner.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/mission/PrefsKeys.h"
#include "game/mission/level/GameManager.h"

namespace fl {

void Spinner::Start() {
    if (barTransform) {
        // The limits lie half a width either side of the bar's x: x = 0 and width 700 give -350
        // and 350.
        const float x = barTransform->anchoredPosition().x;
        const float width = barTransform->sizeDelta().x;
        leftLimit = x - 0.5f * width;
        rightLimit = x + 0.5f * width;
    }
    Ref<Spinner> self(this);
    if (spinButton)
        spinButton->onClick.AddPersistentListener(
            [self] {
                if (self) self->Spin();
            },
            this, "Spin");
    if (claimButton)
        claimButton->onClick.AddPersistentListener(
            [self] {
                if (self) self->ClaimReward();
            },
            this, "ClaimReward");
    Spin();
}

void Spinner::Spin() {
    if (isSpinning) return;
    isSpinning = true;
    shouldStopSpinning = false;
    StartRoutine(SpinRoutine());
}

void Spinner::ClaimReward() {
    if (isSpinning) shouldStopSpinning = true;
}

// With limits -350 to 350 and seven multipliers each segment is 100 wide. A draw of 0.6 passes the
// running sums 0.30 and 0.55 and stops at 0.70, index 2, so the target is that segment's centre,
// -100.
float Spinner::TargetFor(float r) const {
    const int n = static_cast<int>(multipliers.size());
    if (n == 0) return leftLimit;
    const float w = (rightLimit - leftLimit) / static_cast<float>(n);
    float sum = 0;
    for (float weight : kWeights) sum += weight;
    const float threshold = r * sum;
    float running = 0;
    for (int i = 0; i < std::min<int>(n, static_cast<int>(kWeights.size())); ++i) {
        running += kWeights[i];
        if (running > threshold) return leftLimit + w * static_cast<float>(i) + w / 2;
    }
    return leftLimit;
}

float Spinner::MultiplierAt(float x) const {
    const int n = static_cast<int>(multipliers.size());
    if (n == 0) return 1;
    const float span = rightLimit - leftLimit;
    const float u = span == 0 ? 0 : std::clamp((x - leftLimit) / span, 0.f, 1.f);
    // x = -100 gives u = 0.357, times 7 is 2.5, so index 2. At the right limit the product is n
    // itself, which the clamp brings back to the last segment.
    const int index = std::clamp(static_cast<int>(std::floor(u * static_cast<float>(n))), 0, n - 1);
    return multipliers[index];
}

float Spinner::NeedleX() const { return needleTransform ? needleTransform->anchoredPosition().x : 0; }

void Spinner::NeedleX(float x) {
    if (!needleTransform) return;
    Vector2 at = needleTransform->anchoredPosition();
    at.x = x;
    needleTransform->anchoredPosition(at);
}

Routine Spinner::SpinRoutine() {
    World* world = World::Current();
    float target = world ? TargetFor(world->random().value()) : leftLimit;
    float t = 0;
    while (true) {
        while (t < spinDuration) {
            // PingPong folds the growing phase back and forth between 0 and 1: at speed 3, t = 0.5
            // gives 1.5, folded to 0.5, the middle of the bar.
            NeedleX(leftLimit + Mathf::PingPong(t * needleSpeed, 1) * (rightLimit - leftLimit));
            co_await NextFrame{};
            t += Time::deltaTime();
        }
        if (shouldStopSpinning) break;
        // An unclaimed sweep is followed by another with a fresh draw.
        if (world) target = TargetFor(world->random().value());
        t = 0;
    }
    float x = NeedleX();
    float v = needleSpeed;
    while (std::abs(x - target) > 0.01f) {
        x = Mathf::SmoothDamp(x, target, v, smoothTime, Mathf::Infinity, Time::deltaTime());
        NeedleX(x);
        co_await NextFrame{};
    }
    // The glide stops within 0.01 of the target; the last step is exact.
    NeedleX(target);
    chosenMultiplier = MultiplierAt(target);

    GameManager* director = GameManager::Instance.get();
    lastSpinPaid = director && director->MultiplyReward(chosenMultiplier);
    lastReward = director ? director->reward : 0;
    if (director && director->AudioSource && director->rewardCoinsClip)
        director->AudioSource->PlayOneShot(director->rewardCoinsClip,
                                           prefs::Get(prefs::kSfxVolume, prefs::kSfxVolumeDefaultGameplay));
    if (resultText) {
        std::ostringstream text;
        text << "Reward Multiplier: " << chosenMultiplier << "x";
        resultText->text = text.str();
    }
    spinsDone += 1;
    isSpinning = false;
}

}  // namespace fl
