#pragma once
// A full-screen post effect on a camera (vignette, chromatic aberration): a flag the front end
// reads. `effect` names which one.
#include <string>

#include "engine/core/Component.h"

namespace fl {

class ImageEffect : public Behaviour {
public:
    ImageEffect() = default;
    explicit ImageEffect(std::string effect) : effect(std::move(effect)) {}
    std::string effect;
    float intensity = 1;
};

}  // namespace fl
