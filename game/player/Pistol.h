/*
 * Specialises Weapon with its own firing, the base reload and an impact lifetime of 2.
 */
#pragma once
#include "game/player/Weapon.h"

namespace fl {

class Pistol : public Weapon {
public:
    void Shoot(Transform& shootOrigin) override;
    Routine ReloadRoutine() override;
    float ImpactLifetime() const override { return 2.0f; }
};

}  // namespace fl
