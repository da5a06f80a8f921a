#pragma once
// What designers set on the shotgun boss: its pace, health, cover time and its blast.
#include "engine/core/Design.h"

namespace fl {

struct BossAIDesign {
    float moveSpeed = 3.5f;
    float runSpeed = 6;
    float stoppingDistance = 1.5f;  // also the arrival test
    int maxHealth = 100;
    int damagePerHit = 20;  // kept for the designers; each TakeDamage brings its own damage
    float coverDuration = 3;
    float shootingRange = 20;  // the sight ray and each pellet ray
    float shootingInterval = 2;
    int shotgunPelletCount = 5;
    float shotgunSpreadAngle = 15;  // degrees, both yaw and pitch
    int damagePerPellet = 10;       // pellets are visual only

    static design::Table<BossAIDesign> Fields();
};

}  // namespace fl
