#include "game/monetization/LoadingBar.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

namespace fl::MirelowMonetization::AdsManagement {

void LoadingBar::Begin() {
    _lastFill = 0;
    _fillImmediately = false;
    if (RectTransform* fill = loadingFillRT.get()) _startingFillXPos = fill->anchoredPosition().x;
}

bool LoadingBar::Step(float dt) {
    // A zero or negative time would never fill (or divide by zero): it fills at once.
    float step = splashTime > 0 ? dt / splashTime * (_lastFill > slowDownAtFill ? 0.5f : 2.f) : 1.f;
    if (_fillImmediately && _lastFill < 0.925f) step *= 15;
    _lastFill += step;
    if (RectTransform* fill = loadingFillRT.get()) {
        Vector2 p = fill->anchoredPosition();
        p.x = _startingFillXPos + (0 - _startingFillXPos) * std::clamp(_lastFill, 0.f, 1.f);
        fill->anchoredPosition(p);
    }
    return _lastFill >= 1;
}

}  // namespace fl::MirelowMonetization::AdsManagement
