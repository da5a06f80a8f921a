#pragma once
// The opening cut scene: its own camera flies from shot to shot over the valley, then the
// scene manager's StartGame hands over to play. The scene manager shows this object only the
// first time the scene opens (the "StartCutScene" marker), so the flight plays once.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"

namespace fl::VQ {

class SniperCutScene : public Behaviour {
public:
    struct Shot {
        Vector3 position;
        Vector3 lookAt;
        float seconds = 2;
    };
    std::vector<Shot> shots;

    void OnEnable() override;
    void Update() override;

private:
    Routine Fly();
    bool done_ = false;
};

}  // namespace fl::VQ
