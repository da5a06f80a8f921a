#pragma once
// A developer menu with one button that loads the gameplay scene.
#include "engine/core/Component.h"

namespace fl {

class TestMenu : public Behaviour {
public:
    static constexpr const char* kGameplayScene = "Vantorq";

    void OnPlayButtonClick();
};

}  // namespace fl
