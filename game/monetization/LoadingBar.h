#pragma once
// The bar both loading screens fill: its fill image slides from its starting anchored x to 0
// over about splashTime (fast to slowDownAtFill, then slow), 15 times faster while asked to
// hurry and below 0.925.
#include "engine/core/Ref.h"

namespace fl {
class RectTransform;
}

namespace fl::MirelowMonetization::AdsManagement {

struct LoadingBar {
    Ref<RectTransform> loadingFillRT;
    float splashTime = 7;
    float editorSplashTime = 1.5f;  // not read on devices
    float slowDownAtFill = 0.7f;
    float _startingFillXPos = 0;
    float _lastFill = 0;
    bool _fillImmediately = false;

    // Takes the fill's starting position.
    void Begin();
    // One frame of `dt` scaled seconds; true once the bar is full.
    bool Step(float dt);
};

}  // namespace fl::MirelowMonetization::AdsManagement
