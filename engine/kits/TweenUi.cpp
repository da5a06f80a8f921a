// Tweens of UI properties.
#include "engine/core/World.h"
#include "engine/kits/Tween.h"
#include "engine/kits/TweenSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace fl {

namespace {

TweenSystem* SystemOf(const Object& target) {
    World* world = target.GetWorld();
    if (!FL_EXPECT(world, "Tween: tween objects that belong to a World (made by World::CreateGameObject)"))
        return nullptr;
    return &world->GetSystem<TweenSystem>();
}

// A float property read and written through a Ref, so a destroyed target is never touched.
template <class Target, class Get, class Set>
TweenDriver FloatDriver(Target& target, float to, Get get, Set set) {
    return [ref = Ref<Target>(&target), from = 0.f, to, get, set](TweenStep step, float eased) mutable {
        Target* t = ref.get();
        if (!t) return;
        if (step == TweenStep::Apply) {
            set(*t, from + (to - from) * eased);
            return;
        }
        from = get(*t);
        if (step == TweenStep::StartupRelative) to = from + to;
    };
}

}  // namespace

Tween Tween::AnchoredPosition(RectTransform& target, Vector2 to, float duration) {
    TweenSystem* sys = SystemOf(target);
    if (!sys) return {};
    return sys->Create(&target,
                       [ref = Ref<RectTransform>(&target), from = Vector2{}, to](TweenStep step, float eased) mutable {
                           RectTransform* t = ref.get();
                           if (!t) return;
                           if (step == TweenStep::Apply) {
                               t->anchoredPosition(from + (to - from) * eased);
                               return;
                           }
                           from = t->anchoredPosition();
                           if (step == TweenStep::StartupRelative) to = from + to;
                       },
                       duration);
}

Tween Tween::Fade(CanvasGroup& target, float to, float duration) {
    TweenSystem* sys = SystemOf(target);
    if (!sys) return {};
    return sys->Create(&target,
                       FloatDriver(
                           target, to, [](CanvasGroup& g) { return g.alpha; },
                           [](CanvasGroup& g, float a) { g.alpha = a; }),
                       duration);
}

Tween Tween::Fade(Graphic& target, float to, float duration) {
    TweenSystem* sys = SystemOf(target);
    if (!sys) return {};
    return sys->Create(&target,
                       FloatDriver(
                           target, to, [](Graphic& g) { return g.color.a; },
                           [](Graphic& g, float a) { g.color.a = a; }),
                       duration);
}

}  // namespace fl
