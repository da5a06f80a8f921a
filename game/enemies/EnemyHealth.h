#pragma once
// An enemy's hit points and its bars over the head. The brain subtracts damage from health
// itself; this component only eases the bars toward it after every frame's updates.
#include "engine/core/Ref.h"
#include "game/player/GlobalHealth.h"

namespace fl {

class Image;

class EnemyHealth : public GlobalHealth {
public:
    float currentFillAmount = 0;
    float newFillAmount = 0;
    Ref<Image> healthImageTwo;  // the slower trailing bar; optional

    void LateUpdate() override;
};

}  // namespace fl
