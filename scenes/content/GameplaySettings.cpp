/*
 * Ties content keys to PlayerBuild's members; a stoppingDistance outside 0 to 10 is reported and
 * 0.1 stays.
 */
#include "scenes/content/GameplaySettings.h"

namespace fl::content {

design::Table<PlayerBuild> PlayerBuild::Fields() {
    using D = PlayerBuild;
    static const design::Field<D> fields[] = {
        {"mesh", &D::mesh},
        {"stoppingDistance", &D::stoppingDistance, design::Between(0, 10)},
    };
    return fields;
}

}  // namespace fl::content
