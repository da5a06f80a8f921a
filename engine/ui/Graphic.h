#pragma once
// Something a canvas shows (image, text): a colour, a raycast-target flag and the tint a
// button's colour transition applies. Graphics register with the UI system while enabled.
#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace fl {

class Canvas;
class RectTransform;

class Graphic : public Behaviour {
public:
    Color color = Color::white;
    bool raycastTarget = true;
    // Set by a selectable's colour transition; the shown colour is color x tint.
    Color tint = Color::white;

    // Null when the object's transform is not a rect transform (logged once at Awake).
    RectTransform* rectTransform() const;
    Canvas* canvas() const;
    // color x tint, with alpha multiplied by the canvas groups above.
    Color displayedColor() const;
    // Shown: active, enabled, under enabled canvases.
    bool IsShown() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace fl
