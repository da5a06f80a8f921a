/*
 * Lists the two hit-point fields with a designer range of 1 to 100000, which excludes a maxHealth
 * of 0.
 */
#include "game/player/GlobalHealthDesign.h"

namespace fl {

design::Table<GlobalHealthDesign> GlobalHealthDesign::Fields() {
    using D = GlobalHealthDesign;
    static const design::Field<D> fields[] = {
        {"health", &D::health, design::Between(1, 100000)},
        {"maxHealth", &D::maxHealth, design::Between(1, 100000)},
    };
    return fields;
}

}  // namespace fl
