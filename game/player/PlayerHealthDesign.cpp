/*
 * Lists the exposure meter's two settings by name for the design system, keeping the fill time
 * within 0 to 600.
 */
#include "game/player/PlayerHealthDesign.h"

namespace fl {

design::Table<PlayerHealthDesign> PlayerHealthDesign::Fields() {
    using D = PlayerHealthDesign;
    static const design::Field<D> fields[] = {
        {"resetAlertTimeAfterExposed", &D::resetAlertTimeAfterExposed},
        {"damageAfterCover", &D::damageAfterCover, design::Between(0, 600)},
    };
    return fields;
}

}  // namespace fl
