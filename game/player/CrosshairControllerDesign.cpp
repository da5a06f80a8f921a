/*
 * Lists the five frame lists by name for the design system, each bound to its member as an asset
 * field. The static array keeps the rows alive after Fields returns.
 */
#include "game/player/CrosshairControllerDesign.h"

namespace fl {

design::Table<CrosshairControllerDesign> CrosshairControllerDesign::Fields() {
    using D = CrosshairControllerDesign;
    static const design::Field<D> fields[] = {
        {"idleStates", design::Asset<&D::idleStates>()},
        {"movingStates", design::Asset<&D::movingStates>()},
        {"aimingStates", design::Asset<&D::aimingStates>()},
        {"shootingStates", design::Asset<&D::shootingStates>()},
        {"shootingAddOns", design::Asset<&D::shootingAddOns>()},
    };
    return fields;
}

}  // namespace fl
