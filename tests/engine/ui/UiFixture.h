#pragma once
// Small builders for UI tests: an overlay canvas on the default 1920 x 1080 screen and
// elements placed by screen rectangle.
#include <string>

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace fl::test {

inline RectTransform& Rt(GameObject* go) { return static_cast<RectTransform&>(go->transform()); }

inline Canvas* MakeCanvas(World& world, const std::string& name, int sortingOrder = 0) {
    GameObject* go = world.CreateGameObjectWith<RectTransform>(name);
    auto* canvas = go->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    return canvas;
}

// An element anchored at the parent's lower-left corner, covering the given rectangle of the
// parent (the screen, for a canvas child).
inline GameObject* MakeAt(World& world, const std::string& name, Transform& parent, Rect r) {
    GameObject* go = world.CreateGameObjectWith<RectTransform>(name, &parent);
    Rt(go).Set(Vector2::zero, Vector2::zero, Vector2::zero, r.position(), r.size());
    return go;
}

inline Image* ImageAt(World& world, const std::string& name, Transform& parent, Rect r) {
    return MakeAt(world, name, parent, r)->AddComponent<Image>();
}

inline void PushTouch(World& world, InputEventKind kind, Vector2 p, int finger = 0) {
    world.input().Scripted().Push({world.frame() + 1, kind, finger, p});
}

}  // namespace fl::test
