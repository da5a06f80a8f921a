/*
 * Turns anchors, pivot, anchored position and size delta into the transform's local position, and
 * turns a local position written from outside back into an anchored position. Sizes and rectangles
 * are computed on demand through the chain of parents. Setters keep one order: Adopt takes in
 * outside moves while the old values still hold, then the fields change, then the position and the
 * children that depend on them are laid out again.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentCast.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace fl {

namespace {
bool SameXY(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y; }
Vector2 Lerp(Vector2 a, Vector2 b, Vector2 t) {
    return {Mathf::LerpUnclamped(a.x, b.x, t.x), Mathf::LerpUnclamped(a.y, b.y, t.y)};
}
}  // namespace

Vector2 RectTransform::ParentSize() const {
    auto* p = ComponentCast<const RectTransform>(parent());
    return p ? p->size() : Vector2::zero;
}

Vector2 RectTransform::ParentRectMin() const {
    auto* p = ComponentCast<const RectTransform>(parent());
    return p ? p->rect().position() : Vector2::zero;
}

// A parent 200 wide, anchors 0 and 1 and a delta of -20 give 200 * 1 - 20 = 180. Equal anchors
// leave just sizeDelta.
Vector2 RectTransform::size() const { return ParentSize() * (anchorMax_ - anchorMin_) + sizeDelta_; }

Rect RectTransform::rect() const {
    const Vector2 s = size();
    return Rect(-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y);
}

Vector2 RectTransform::AnchorReference() const {
    // A parent 200 wide with pivot 0.5 starts at -100; anchors 0.25 and 0.75 with pivot 0 here
    // give -100 + 0.25 * 200 = -50.
    return ParentRectMin() + Lerp(anchorMin_, anchorMax_, pivot_) * ParentSize();
}

void RectTransform::Adopt() const {
    // A local position written from outside moves the anchored position by as much.
    const Vector3 lp = localPosition();
    // Only the difference from the last written position is added, so a repeated call adds zero.
    // Written 10 and now 15 moves the anchored position by 5.
    anchoredPosition_ += Vector2(lp.x - written_.x, lp.y - written_.y);
    written_ = lp;
}

void RectTransform::ApplyPosition() {
    const Vector2 p = AnchorReference() + anchoredPosition_;
    const Vector3 current = localPosition();
    const Vector3 next{p.x, p.y, current.z};
    // Recorded even when the transform is left alone, so the next Adopt finds no difference.
    written_ = next;
    if (!SameXY(current, next)) localPosition(next);  // unchanged: keep the version
}

void RectTransform::LayoutChildren() {
    for (Transform* child : children()) {
        // The descent stops at a plain transform: rects below it see a parent of size zero,
        // whatever this rectangle does.
        if (auto* rc = ComponentCast<RectTransform>(child)) {
            // Must precede ApplyPosition, which would overwrite a position written from outside.
            rc->Adopt();
            rc->ApplyPosition();
            rc->LayoutChildren();
        }
    }
}

void RectTransform::Relayout() {
    Adopt();
    ApplyPosition();
    LayoutChildren();
}

void RectTransform::OnParentChanged() {
    if (!parented_) {
        // First parenting (creation under a parent, or a new element put in place): keep the
        // anchored position, so an element built in code lands where its anchors say.
        parented_ = true;
        ApplyPosition();
    } else {
        // A later move keeps whatever pose SetParent kept; the anchored position follows.
        const Vector3 lp = localPosition();
        // ApplyPosition's sum solved for the anchored position.
        anchoredPosition_ = Vector2(lp.x, lp.y) - AnchorReference();
        written_ = lp;
    }
    LayoutChildren();
}

Vector2 RectTransform::anchoredPosition() const {
    Adopt();
    return anchoredPosition_;
}

void RectTransform::anchoredPosition(Vector2 v) {
    Adopt();
    anchoredPosition_ = v;
    // The children stay as they are: their positions are relative to this pivot and the size has
    // not changed.
    ApplyPosition();
}

void RectTransform::anchorMin(Vector2 v) {
    Adopt();
    anchorMin_ = v;
    ApplyPosition();
    LayoutChildren();
}

void RectTransform::anchorMax(Vector2 v) {
    Adopt();
    anchorMax_ = v;
    ApplyPosition();
    LayoutChildren();
}

void RectTransform::pivot(Vector2 v) {
    Adopt();
    pivot_ = v;
    ApplyPosition();
    LayoutChildren();
}

void RectTransform::sizeDelta(Vector2 v) {
    Adopt();
    // The element's own position does not depend on its size, so only the children need a new
    // layout.
    sizeDelta_ = v;
    LayoutChildren();
}

void RectTransform::Set(Vector2 aMin, Vector2 aMax, Vector2 p, Vector2 position, Vector2 delta) {
    Adopt();
    anchorMin_ = aMin;
    anchorMax_ = aMax;
    pivot_ = p;
    anchoredPosition_ = position;
    sizeDelta_ = delta;
    ApplyPosition();
    LayoutChildren();
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition() - sizeDelta_ * pivot_; }
Vector2 RectTransform::offsetMax() const { return anchoredPosition() + sizeDelta_ * (Vector2::one - pivot_); }

void RectTransform::offsetMin(Vector2 v) {
    const Vector2 offset = v - offsetMin();
    // The upper-right corner stays put. With pivot 0.25 and an offset of 10, the position moves by
    // 7.5 and the size shrinks by 10, so the upper edge moves by 7.5 - 10 * 0.75 = 0.
    Set(anchorMin_, anchorMax_, pivot_, anchoredPosition_ + offset * (Vector2::one - pivot_), sizeDelta_ - offset);
}

void RectTransform::offsetMax(Vector2 v) {
    const Vector2 offset = v - offsetMax();
    Set(anchorMin_, anchorMax_, pivot_, anchoredPosition_ + offset * pivot_, sizeDelta_ + offset);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float s) {
    const int i = static_cast<int>(axis);
    Vector2 delta = sizeDelta_;
    // The size formula solved for the delta: 150 wanted in a parent of 200 with anchors 0 and 0.5
    // gives 150 - 100 = 50.
    delta[i] = s - ParentSize()[i] * (anchorMax_[i] - anchorMin_[i]);
    sizeDelta(delta);
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    const Rect r = rect();
    return {TransformPoint({r.xMin(), r.yMin(), 0}), TransformPoint({r.xMin(), r.yMax(), 0}),
            TransformPoint({r.xMax(), r.yMax(), 0}), TransformPoint({r.xMax(), r.yMin(), 0})};
}

Rect RectTransform::ScreenRect() const {
    if (Canvas* root = rootCanvas()) root->Refresh();
    const auto corners = GetWorldCorners();
    float xMin = corners[0].x, xMax = corners[0].x, yMin = corners[0].y, yMax = corners[0].y;
    // For a rotated element this is the box around the corners, which is larger than the rectangle
    // itself.
    for (const Vector3& c : corners) {
        xMin = std::min(xMin, c.x);
        xMax = std::max(xMax, c.x);
        yMin = std::min(yMin, c.y);
        yMax = std::max(yMax, c.y);
    }
    return Rect::MinMaxRect(xMin, yMin, xMax, yMax);
}

bool RectTransform::ScreenPointToLocalPoint(Vector2 screenPoint, Vector2& localPoint) const {
    if (Canvas* root = rootCanvas()) root->Refresh();
    const Vector3 scale = lossyScale();
    // A scale this close to zero cannot be inverted; localPoint is left untouched.
    if (std::abs(scale.x) < 1e-12f || std::abs(scale.y) < 1e-12f) return false;
    const Vector3 local = InverseTransformPoint({screenPoint.x, screenPoint.y, position().z});
    localPoint = Vector2(local.x, local.y);
    return true;
}

Canvas* RectTransform::canvas() const {
    for (const Transform* t = this; t; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<Canvas>()) return c;
    return nullptr;
}

Canvas* RectTransform::rootCanvas() const {
    Canvas* found = nullptr;
    // No early return, so the last canvas found is the outermost.
    for (const Transform* t = this; t; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<Canvas>()) found = c;
    return found;
}

}  // namespace fl
