#include "game/player/GlobalHealth.h"

#include "engine/core/GameObject.h"
#include "engine/kits/Haptics.h"
#include "engine/ui/Image.h"
#include "game/menus/screen/FadeInOutUI.h"
#include "game/mission/PrefsKeys.h"

namespace fl {

void GlobalHealth::TakeDamage(float damageAmount) {
    health -= damageAmount;
    HitEffect();
    if (gameObject().CompareTag("Player")) {
        if (prefs::Get(prefs::kHapticsStatus) == 1) Haptics::Play(HapticPreset::SoftImpact);
        if (Image* blood = bloodImage.get()) {
            bloodFadeOutDuration = damageAmount > 50 ? 1.5f : 0.5f;
            // Set before the splash shows: its fade reads the duration when it begins to fade out.
            if (auto* fade = blood->GetComponent<FadeInOutUI>()) fade->fadeOutDuration = bloodFadeOutDuration;
            blood->gameObject().SetActive(true);
        }
    }
    if (health <= 0) Die();
}

float GlobalHealth::HealthRatio() const {
    // A designer maxHealth of 0 would give NaN; an empty bar is the sound reading.
    if (maxHealth == 0) return 0;
    const float ratio = health / maxHealth;
    return ratio > 0 ? ratio : 0;
}

}  // namespace fl
