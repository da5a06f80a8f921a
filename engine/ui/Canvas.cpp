/*
 * Sizes, scales and places a UI root so that its world space matches the screen in pixels, and
 * works out which scale factor and sorting order nested canvases inherit. Ancestors are looked up
 * afresh on each call, so no cached parent can go stale. OnEnable registers the canvas with
 * UISystem and calls Refresh, which turns scaleFactor() into a rectangle, a local scale and a
 * position.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/ComponentCast.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace fl {

namespace {
// Starts at the parent, so a canvas never finds itself; the nearest canvas above wins.
Canvas* ParentCanvas(const Canvas& c) {
    for (const Transform* t = c.transform().parent(); t; t = t->parent())
        if (auto* found = t->gameObject().GetComponent<Canvas>()) return found;
    return nullptr;
}
// A parent flattened to zero scale on an axis gives `a` back instead of infinity.
float SafeDivide(float a, float b) { return std::abs(b) > 1e-12f ? a / b : a; }
}  // namespace

RectTransform* Canvas::rectTransform() const { return ComponentCast<RectTransform>(&transform()); }

bool Canvas::isRootCanvas() const { return ParentCanvas(*this) == nullptr; }

Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    for (Canvas* c = ParentCanvas(*this); c; c = ParentCanvas(*c)) root = c;
    return root;
}

int Canvas::EffectiveSortingOrder() const {
    if (overrideSorting) return sortingOrder;
    Canvas* parent = ParentCanvas(*this);
    return parent ? parent->EffectiveSortingOrder() : sortingOrder;
}

float Canvas::scaleFactor() const {
    if (Canvas* parent = ParentCanvas(*this)) return parent->scaleFactor();
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return constantScale_;
    const float w = static_cast<float>(std::max(1, Screen::width()));
    const float h = static_cast<float>(std::max(1, Screen::height()));
    // A reference side of 0 or less falls back to the screen's own, a ratio of 1 that asks for no
    // scaling.
    const float refW = referenceResolution.x > 0 ? referenceResolution.x : w;
    const float refH = referenceResolution.y > 0 ? referenceResolution.y : h;
    // Blend in log space, so matching halfway between a wide and a tall screen is symmetric.
    const float logW = std::log2(w / refW);
    const float logH = std::log2(h / refH);
    // Screen 1600x600 against 800x600 with a match of 0.5: logs 1 and 0 blend to 0.5, giving a
    // factor of about 1.41.
    return std::exp2(Mathf::Lerp(logW, logH, matchWidthOrHeight));
}

void Canvas::scaleFactor(float factor) {
    // Written as !(factor > 0) so that NaN is refused as well.
    if (!(factor > 0) || !std::isfinite(factor)) {
        Log::Error("Canvas.scaleFactor: " + std::to_string(factor) + " is not a factor > 0; kept " +
                       std::to_string(constantScale_),
                   this);
        return;
    }
    constantScale_ = factor;
}

void Canvas::Refresh() {
    if (renderMode != RenderMode::ScreenSpaceOverlay || !isRootCanvas()) return;
    RectTransform* rt = rectTransform();
    if (!rt) return;
    const float w = static_cast<float>(std::max(1, Screen::width()));
    const float h = static_cast<float>(std::max(1, Screen::height()));
    float s = scaleFactor();
    if (!(s > 0) || !std::isfinite(s)) s = 1;

    // The overlay's world is the screen: size = screen / scale, scaled back up, centred.
    const Vector2 size{w / s, h / s};
    const Vector2 half{0.5f, 0.5f};
    // On a 1600x1200 screen at scale 2 the size is 800x600. Values are compared first, so an
    // unchanged canvas calls no setters.
    if (rt->sizeDelta().x != size.x || rt->sizeDelta().y != size.y || rt->pivot().x != 0.5f || rt->pivot().y != 0.5f ||
        rt->anchorMin().x != 0 || rt->anchorMin().y != 0 || rt->anchorMax().x != 0 || rt->anchorMax().y != 0)
        rt->Set(Vector2::zero, Vector2::zero, half, rt->anchoredPosition(), size);

    const Transform* parent = rt->parent();
    const Vector3 parentScale = parent ? parent->lossyScale() : Vector3::one;
    // Cancels the parent's scale: s = 1 under a parent scaled by 2 gives a local scale of 0.5.
    const Vector3 scale{SafeDivide(s, parentScale.x), SafeDivide(s, parentScale.y), SafeDivide(s, parentScale.z)};
    const Vector3 current = rt->localScale();
    if (current.x != scale.x || current.y != scale.y || current.z != scale.z) rt->localScale(scale);
    if (rt->rotation() != Quaternion::identity) rt->rotation(Quaternion::identity);
    const Vector3 centre{w / 2, h / 2, 0};
    if (rt->position() != centre) rt->position(centre);  // taken in as the anchored position
}

void Canvas::Awake() {
    // Only a warning: without a RectTransform, Refresh returns early and the canvas is left as
    // placed.
    if (!rectTransform())
        Log::Warning("Canvas on '" + gameObject().name +
                         "' has a plain Transform; create UI objects with CreateGameObjectWith<RectTransform>",
                     this);
}

void Canvas::OnEnable() {
    GetWorld()->GetSystem<UISystem>().AddCanvas(*this);
    Refresh();
}

void Canvas::OnDisable() { GetWorld()->GetSystem<UISystem>().RemoveCanvas(*this); }

}  // namespace fl
