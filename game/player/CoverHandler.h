#pragma once
// Marks a cover spot: sits on the spot's trigger collider and names the pose to take there.
#include "engine/core/Component.h"
#include "game/player/CoverType.h"

namespace fl {

class CoverHandler : public Behaviour {
public:
    CoverType coverType = CoverType::CoverRight;
};

}  // namespace fl
