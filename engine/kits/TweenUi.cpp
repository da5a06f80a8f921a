// Tweens of UI properties.
#include "engine/core/World.h"
#include "engine/kits/Tween.h"
#include "engine/kits/TweenDriver.h"
#include "engine/kits/TweenSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace fl {

using tweens::PropertyDriver;
using tweens::SystemOf;

// The position is read when the tween starts, not here, so moves made during a delay count. x and
// y are blended together by the default linear mix.
Tween Tween::AnchoredPosition(RectTransform& target, Vector2 to, float duration) {
    TweenSystem* sys = SystemOf(target);
    // Without a World no system could advance the tween, so the caller gets an empty handle.
    if (!sys) return {};
    return sys->Create(&target,
                       PropertyDriver(
                           target, to, [](RectTransform& r) { return r.anchoredPosition(); },
                           [](RectTransform& r, Vector2 p) { r.anchoredPosition(p); }),
                       duration);
}

// Alpha is written as blended, without clamping: fading from 1 to 0 gives 0.75 at an eased
// fraction of 0.25, and an ease beyond 1 goes below 0.
Tween Tween::Fade(CanvasGroup& target, float to, float duration) {
    TweenSystem* sys = SystemOf(target);
    if (!sys) return {};
    return sys->Create(&target,
                       PropertyDriver(
                           target, to, [](CanvasGroup& g) { return g.alpha; },
                           [](CanvasGroup& g, float a) { g.alpha = a; }),
                       duration);
}

// Writes only the alpha channel, so other code may change the tint during the fade.
Tween Tween::Fade(Graphic& target, float to, float duration) {
    TweenSystem* sys = SystemOf(target);
    if (!sys) return {};
    return sys->Create(&target,
                       PropertyDriver(
                           target, to, [](Graphic& g) { return g.color.a; },
                           [](Graphic& g, float a) { g.color.a = a; }),
                       duration);
}

}  // namespace fl
