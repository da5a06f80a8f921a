/*
 * A Weapon with its own shoot and reload overrides and an impact lifetime of 0.5.
 */
#pragma once
#include "game/player/Weapon.h"

namespace fl {

class Sniper : public Weapon {
public:
    void Shoot(Transform& shootOrigin) override;
    Routine ReloadRoutine() override;
    float ImpactLifetime() const override { return 0.5f; }
};

}  // namespace fl
