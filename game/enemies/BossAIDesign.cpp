/*
 * Lists the boss's tunable fields by name, each tied to its struct member and its allowed range,
 * for the design system to use.
 */
#include "game/enemies/BossAIDesign.h"

namespace fl {

design::Table<BossAIDesign> BossAIDesign::Fields() {
    using D = BossAIDesign;
    // Being static, the array is built once and outlives the call. The 0.05 floor on
    // shootingInterval keeps the wait between blasts above zero.
    static const design::Field<D> fields[] = {
        {"moveSpeed", &D::moveSpeed, design::Between(0, 50)},
        {"runSpeed", &D::runSpeed, design::Between(0, 50)},
        {"stoppingDistance", &D::stoppingDistance, design::Between(0, 50)},
        {"maxHealth", &D::maxHealth, design::Between(1, 1000000)},
        {"damagePerHit", &D::damagePerHit, design::Between(0, 1000000)},
        {"coverDuration", &D::coverDuration, design::Between(0, 600)},
        {"shootingRange", &D::shootingRange, design::Between(0, 1000)},
        {"shootingInterval", &D::shootingInterval, design::Between(0.05, 60)},
        {"shotgunPelletCount", &D::shotgunPelletCount, design::Between(0, 64)},
        {"shotgunSpreadAngle", &D::shotgunSpreadAngle, design::Between(0, 90)},
        {"damagePerPellet", &D::damagePerPellet, design::Between(0, 1000000)},
    };
    return fields;
}

}  // namespace fl
