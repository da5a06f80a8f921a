/*
 * Binds content keys to the director's designer values and to a bomb level's set-up, one row per
 * key, with number limits where a range matters. Both tables are function-local statics, built on
 * the first call and kept for the rest of the run.
 */
#include "game/mission/level/GameManagerDesign.h"

namespace fl {

design::Table<GameManagerDesign> GameManagerDesign::Fields() {
    using D = GameManagerDesign;
    // textures and textureForFace are separate rows, so content has to keep the two lists in step.
    static const design::Field<D> fields[] = {
        {"alertRadius", &D::alertRadius, design::Between(0, 1000)},
        {"coinDelayTimer", &D::coinDelayTimer, design::Between(0, 60)},
        {"coinTextDelayTimer", &D::coinTextDelayTimer, design::Between(0, 60)},
        {"maleMaterial", design::Asset<&D::maleMaterial>()},
        {"femaleMaterial", design::Asset<&D::femaleMaterial>()},
        {"textures", design::Asset<&D::textures>()},
        {"textureForFace", design::Asset<&D::textureForFace>()},
        {"enemyImage", design::Asset<&D::enemyImage>()},
        {"miniBossImage", design::Asset<&D::miniBossImage>()},
        {"music", design::Asset<&D::music>()},
        {"HeadShotClip", design::Asset<&D::HeadShotClip>()},
        {"rewardCoinsClip", design::Asset<&D::rewardCoinsClip>()},
        {"MissionCompleteClip", design::Asset<&D::MissionCompleteClip>()},
        {"MissionFailClip", design::Asset<&D::MissionFailClip>()},
        {"coinsHitSound", design::Asset<&D::coinsHitSound>()},
        {"levelProgressBarSound", design::Asset<&D::levelProgressBarSound>()},
    };
    return fields;
}

design::Table<BombLevelDesign> BombLevelDesign::Fields() {
    using B = BombLevelDesign;
    // The timer's lower limit is 1, not 0, so a zero-length countdown is out of range. Keys and
    // members differ here: "fire" fills fireParticles.
    static const design::Field<B> fields[] = {
        {"totalTime", &B::totalTime, design::Between(1, 3600)},
        {"rope", design::SceneObject<&B::rope>(), {}, {}, true},
        {"fire", design::SceneObject<&B::fireParticles>(), {}, {}, true},
        {"playerEnd", design::SceneObject<&B::targetPosFemalePos>(), {}, {}, true},
    };
    return fields;
}

}  // namespace fl
