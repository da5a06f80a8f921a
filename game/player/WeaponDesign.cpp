/*
 * Ties each designer key to its member and, for the numbers, to an accepted range. The array is
 * static, so it outlives the call that hands it out.
 */
#include "game/player/WeaponDesign.h"

namespace fl {

design::Table<WeaponDesign> WeaponDesign::Fields() {
    using D = WeaponDesign;
    static const design::Field<D> fields[] = {
        {"bulletRange", &D::bulletRange, design::Between(1, 10000)},
        {"fireRate", &D::fireRate, design::Between(0, 60)},
        {"reloadTime", &D::reloadTime, design::Between(0, 60)},
        {"aimFOV", &D::aimFOV, design::Between(1, 179)},
        {"shotClip", design::Asset<&D::shotClip>()},
        {"reloadClip", design::Asset<&D::reloadClip>()},
    };
    return fields;
}

}  // namespace fl
