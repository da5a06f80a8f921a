/*
 * Builds, on the first call, one table that ties data names to the designer-editable members, with
 * limits on the numeric ones, and returns that same table from then on.
 */
#include "game/enemies/BaseCustomAIDesign.h"

namespace fl {

design::Table<BaseCustomAIDesign> BaseCustomAIDesign::Fields() {
    using D = BaseCustomAIDesign;
    // The data name can differ from the member: deadClips fills DeadClip and hitClips fills
    // GetMeleeHitClip.
    static const design::Field<D> fields[] = {
        {"isAlerted", &D::isAlerted},
        {"isStopable", &D::isStopable},
        {"deadMat", design::Asset<&D::deadMat>()},
        {"deadFaceMat", design::Asset<&D::deadFaceMat>()},
        {"killReward", &D::killReward, design::Between(0, 100000)},
        {"deadClips", design::Asset<&D::DeadClip>()},
        {"hitClips", design::Asset<&D::GetMeleeHitClip>()},
        {"healthAddOn", &D::healthAddOn, design::Between(0, 100000)},
        {"alertRadius", &D::alertRadius, design::Between(0, 1000)},
    };
    return fields;
}

}  // namespace fl
