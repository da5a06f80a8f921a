/*
 * Moves the health bars toward the current ratio by a share of the gap each frame, while the label
 * shows health at once. When the second bar empties, a flag makes later frames hold the main bar
 * and label at zero.
 */
#include "game/enemies/EnemyHealth.h"

#include "engine/core/Time.h"
#include "engine/math/Format.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace fl {

void EnemyHealth::LateUpdate() {
    if (_isDead) {
        if (Image* bar = HealthImage.get()) bar->fillAmount(0);
        if (Text* label = healthText.get()) label->text = "0";
        return;
    }
    // HealthRatio gives 0 for a designer maxHealth of 0, never NaN.
    const float target = HealthRatio();
    if (Image* bar = HealthImage.get()) {
        newFillAmount = target;
        currentFillAmount = bar->fillAmount();
        if (Text* label = healthText.get()) label->text = FormatNumber(health);
        // At 0.02 s the factor is 0.1, so a fill of 1 heading for 0.5 becomes 0.95. The clamp
        // stops a long frame from overshooting, and unscaled time keeps the bar moving while the
        // game is paused by time scale.
        bar->fillAmount(currentFillAmount +
                        (newFillAmount - currentFillAmount) * Mathf::Clamp01(Time::unscaledDeltaTime() * 5.0f));
    }
    if (Image* trail = healthImageTwo.get()) {
        const float current = trail->fillAmount();
        trail->fillAmount(current + (target - current) * Mathf::Clamp01(Time::unscaledDeltaTime() * 50.0f));
        if (trail->fillAmount() <= 0) _isDead = true;
    }
}

}  // namespace fl
