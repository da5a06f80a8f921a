#pragma once
// What designers set on the crosshair: the flip-book frames of the four pistol reticles and of
// the shooting reticle's extra marks. The reticle images themselves are scene objects.
#include <vector>

#include "engine/core/AssetRef.h"
#include "engine/core/Design.h"
#include "engine/render/Sprite.h"

namespace fl {

struct CrosshairControllerDesign {
    using Frames = std::vector<AssetRef<Sprite>>;
    Frames idleStates;
    Frames movingStates;
    Frames aimingStates;
    Frames shootingStates;
    Frames shootingAddOns;  // at least as many as shootingStates

    static design::Table<CrosshairControllerDesign> Fields();
};

}  // namespace fl
