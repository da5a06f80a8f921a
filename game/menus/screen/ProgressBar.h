#pragma once
// A bar that fills over progressTime seconds of scaled game time from the moment it is shown,
// then hides the panel it belongs to (its parent's parent: bar, frame, panel).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace fl {

class Image;

class ProgressBar : public Behaviour {
public:
    float progressTime = 3;
    Ref<Image> fillBar;  // its own filled image, taken when shown

    void OnEnable() override;
    void Update() override;
};

}  // namespace fl
