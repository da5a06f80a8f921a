#pragma once
// An enemy's helmet and vest by level: authored choice before level index 12, both from then on.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace fl {

class Costumes : public Behaviour {
public:
    Ref<GameObject> Helmet;
    Ref<GameObject> Vest;
    bool canWearHelmet = false;
    bool canWearVest = false;

    void Awake() override;
};

}  // namespace fl
