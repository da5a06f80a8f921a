/*
 * Ties the enemy brain's tunable members to the names designers use, with limits for the numeric
 * ones. The flags, the push vector and the sound clips are listed without limits.
 */
#include "game/enemies/EnemyAIDesign.h"

namespace fl {

design::Table<EnemyAIDesign> EnemyAIDesign::Fields() {
    using D = EnemyAIDesign;
    // Static, so the array is built on the first call and outlives the return. The first row joins
    // two members under one name, so a burst's minimum and maximum are set together. shootInterval
    // starts at 0.05, which keeps zero outside its range.
    static const design::Field<D> fields[] = {
        {"shootDuration", design::IntervalMember<D>{&D::minShootDuration, &D::maxShootDuration},
         design::Between(0, 60)},
        {"shootInterval", &D::shootInterval, design::Between(0.05, 60)},
        {"rotateSpeed", &D::rotateSpeed, design::Between(0, 100)},
        {"shootingRange", &D::shootingRange, design::Between(0, 1000)},
        {"shootingCooldown", &D::shootingCooldown, design::Between(0, 60)},
        {"gunInaccuracy", &D::gunInaccuracy, design::Between(0, 10)},
        {"defaultDamageValue", &D::defaultDamageValue, design::Between(0, 1000)},
        {"allowCover", &D::allowCover},
        {"bulletForce", &D::bulletForce, design::Between(0, 10000)},
        {"deathByRagdoll", &D::deathByRagdoll},
        {"forceDirection", &D::forceDirection},
        {"forceMagnitude", &D::forceMagnitude, design::Between(0, 100000)},
        {"shootClip", design::Asset<&D::ShootClip>()},
        {"oneTimeVoiceover", design::Asset<&D::oneTimeVoiceover>()},
        {"bossTauntOne", design::Asset<&D::bossTauntOne>()},
        {"bossTauntTwo", design::Asset<&D::bossTauntTwo>()},
        {"bossTauntThree", design::Asset<&D::bossTauntThree>()},
    };
    return fields;
}

}  // namespace fl
