/*
 * Ties content keys to EnemyBuild's members, so a field read writes over the default or the
 * archetype's value.
 */
#include "scenes/content/EnemyTuning.h"

namespace fl::content {

design::Table<EnemyBuild> EnemyBuild::Fields() {
    using D = EnemyBuild;
    // Static, so the array outlives the call.
    static const design::Field<D> fields[] = {
        {"visibleBullets", &D::visibleBullets},
        {"helmet", &D::helmet},
        {"vest", &D::vest},
        {"removeHat", &D::removeHat},
        {"faceRenderer", &D::faceRenderer},
        {"healthBar", &D::healthBar},
        {"skinMaterial", design::Asset<&D::skinMaterial>()},
    };
    return fields;
}

}  // namespace fl::content
