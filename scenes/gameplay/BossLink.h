#pragma once
// Ties a stand-alone boss into its level. The boss brain reports to nobody, so the scene does
// it: a player shot that lands on any collider under the boss passes the gun's damage to
// TakeDamage, and the boss's death counts once as a kill for the level's director, which ends
// its wave (and the level, when it is the last enemy).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace fl {

class BossAI;
class Collider;

class BossLink : public Behaviour {
public:
    Ref<BossAI> boss;  // the brain on this object when left empty

    void Awake() override;
    void Update() override;

    // The damage of the gun that fired the shot just raised; 0 when no gun is known.
    static float ShotDamage();

private:
    bool deathReported_ = false;
};

}  // namespace fl
