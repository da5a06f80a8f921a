/*
 * Ties each designer-set controller value to its name and its allowed range, such as 0.1 to 50 for
 * velocity. The array is static, so it is built once and outlives the call that returns it.
 */
#include "game/player/ThirdPersonControllerDesign.h"

namespace fl {

design::Table<ThirdPersonControllerDesign> ThirdPersonControllerDesign::Fields() {
    using D = ThirdPersonControllerDesign;
    static const design::Field<D> fields[] = {
        {"velocity", &D::velocity, design::Between(0.1, 50)},
        {"dragSensitivitySpeed", &D::dragSensitivitySpeed, design::Between(0.01, 100)},
        {"aimDragSensitivitySpeed", &D::aimDragSensitivitySpeed, design::Between(0.01, 100)},
        {"fovTransitionSpeed", &D::fovTransitionSpeed, design::Between(0, 100)},
        {"bulletForce", &D::bulletForce, design::Between(0, 10000)},
        {"DamageMultiplier", &D::DamageMultiplier, design::Between(0, 100)},
    };
    return fields;
}

}  // namespace fl
