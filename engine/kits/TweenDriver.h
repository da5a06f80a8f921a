#pragma once
// Building blocks of the tween constructors (Tween.cpp, TweenUi.cpp): the target's tween
// system, and a driver over one property of a target held by a Ref, so a destroyed target is
// never touched.
#include "engine/core/Assert.h"
#include "engine/core/World.h"
#include "engine/kits/TweenSystem.h"

namespace fl::tweens {

inline TweenSystem* SystemOf(const Object& target) {
    World* world = target.GetWorld();
    if (!FL_EXPECT(world, "Tween: tween objects that belong to a World (made by World::CreateGameObject)"))
        return nullptr;
    return &world->GetSystem<TweenSystem>();
}

// Start and end blended at an eased fraction, and a relative end made from the start, for
// anything with + - and * by a float.
inline constexpr auto kLinearMix = [](auto a, auto b, float t) { return a + (b - a) * t; };
inline constexpr auto kAdd = [](auto a, auto b) { return a + b; };

// Get reads the property, Set writes it, Mix blends start and end, Offset makes a relative end.
template <class Target, class T, class Get, class Set, class Mix = decltype(kLinearMix), class Offset = decltype(kAdd)>
TweenDriver PropertyDriver(Target& target, T to, Get get, Set set, Mix mix = kLinearMix, Offset offset = kAdd) {
    return [ref = Ref<Target>(&target), from = T{}, to, get, set, mix, offset](TweenStep step, float eased) mutable {
        Target* t = ref.get();
        if (!t) return;
        switch (step) {
            case TweenStep::Startup: from = get(*t); break;
            case TweenStep::StartupRelative:
                from = get(*t);
                to = offset(from, to);
                break;
            case TweenStep::Apply: set(*t, mix(from, to, eased)); break;
        }
    };
}

}  // namespace fl::tweens
