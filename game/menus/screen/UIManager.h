#pragma once
// The screen singleton: the first one is Instance, a later copy removes its own object.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace fl {

class UIManager : public Behaviour {
public:
    static Ref<UIManager> Instance;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace fl
