#pragma once
// The shared health component: a pool of hit points, a fill bar and a label, an optional
// blood splash, and two overridable reactions. The player's and the enemies' health derive
// from it. health and maxHealth are its GlobalHealthDesign.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/player/GlobalHealthDesign.h"

namespace fl {

class Image;
class Text;

class GlobalHealth : public Behaviour, public GlobalHealthDesign {
public:
    // Full-screen blood splash, faded out by its own fade component; optional.
    Ref<Image> bloodImage;
    // Shows the hit points; optional.
    Ref<Text> healthText;
    // The health bar (fill amount).
    Ref<Image> HealthImage;
    // The bar has emptied.
    bool _isDead = false;
    // The fade-out time the last hit asked of the blood splash (1.5 s over 50 damage, else
    // 0.5 s), handed to the splash's fade component.
    float bloodFadeOutDuration = 0;

    virtual void HitEffect() {}
    virtual void Die() {}

    // Not virtual: every hit at or below zero health calls Die again.
    void TakeDamage(float damageAmount);

    // health / maxHealth, or 0 when maxHealth is 0 (no NaN from a bad designer value).
    float HealthRatio() const;
};

}  // namespace fl
