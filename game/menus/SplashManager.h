#pragma once
// The first scene's director: counts the launch, waits out the splash and opens the next scene.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace fl {

class SplashManager : public Behaviour {
public:
    static constexpr float kSplashSeconds = 5;

    // The scene the splash opens (single, not additive).
    std::string sceneToLoad = "Menu";

    void Start() override;

private:
    Routine OpenNextScene();
};

}  // namespace fl
