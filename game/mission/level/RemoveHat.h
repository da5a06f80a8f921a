#pragma once
// Hides a hat whenever the component is enabled.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace fl {

class RemoveHat : public Behaviour {
public:
    Ref<GameObject> hat;

    void OnEnable() override;
};

}  // namespace fl
