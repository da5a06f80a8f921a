/*
 * Keeps a clamped value and shows it through the anchors of the fill and handle rects. Code and
 * user input both end in Set, which clamps, stores, redraws and then notifies if asked. A press or
 * drag goes through FollowPointer, which turns a screen point into a fraction of the track and
 * that into a value.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace fl {

namespace {
bool Horizontal(Slider::Direction d) {
    return d == Slider::Direction::LeftToRight || d == Slider::Direction::RightToLeft;
}
bool Reversed(Slider::Direction d) {
    return d == Slider::Direction::RightToLeft || d == Slider::Direction::TopToBottom;
}
}  // namespace

float Slider::Clamp(float v) const {
    // NaN would pass through std::clamp and be stored, so it leaves the value as it was.
    if (std::isnan(v)) return value_;
    // std::clamp needs its bounds in order, and the range may run backwards, such as 10 to 0.
    v = std::clamp(v, std::min(minValue_, maxValue_), std::max(minValue_, maxValue_));
    return wholeNumbers_ ? std::round(v) : v;
}

void Slider::Set(float v, bool notify) {
    const float next = Clamp(v);
    // Compared after clamping, so with whole numbers a drag from 3.2 to 3.4 gives 3 twice and
    // notifies nobody.
    if (next == value_) return;
    value_ = next;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    if (Mathf::Approximately(minValue_, maxValue_)) return 0;
    return Mathf::InverseLerp(minValue_, maxValue_, value_);
}

void Slider::minValue(float v) {
    minValue_ = v;
    Set(value_, false);
    // Set returns early when the value survives the new range, yet its fraction has changed: 5 is
    // 0.5 of 0..10 but 0.25 of 0..20.
    UpdateVisuals();
}

void Slider::maxValue(float v) {
    maxValue_ = v;
    Set(value_, false);
    UpdateVisuals();
}

void Slider::wholeNumbers(bool v) {
    wholeNumbers_ = v;
    Set(value_, false);
    UpdateVisuals();
}

void Slider::direction(Direction d) {
    direction_ = d;
    UpdateVisuals();
}

void Slider::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (!IsInteractable()) return;
    handleOffset_ = Vector2::zero;
    if (RectTransform* handle = handleRect.get()) {
        const Rect r = handle->ScreenRect();
        if (r.Contains(e.position)) {
            // FollowPointer subtracts this offset. With the handle's centre at 100 and a press at
            // 104 it is 4, so a drag to 110 aims at 106.
            handleOffset_ = e.position - r.center();
            return;  // grabbing the handle moves nothing until the finger moves
        }
    }
    FollowPointer(e);
}

void Slider::OnDrag(const PointerEventData& e) {
    if (!IsInteractable()) return;
    FollowPointer(e);
}

void Slider::FollowPointer(const PointerEventData& e) {
    // The area the value spans: the handle's or the fill's container, else the slider itself.
    const RectTransform* area = dynamic_cast<const RectTransform*>(&transform());
    if (RectTransform* h = handleRect.get()) {
        if (auto* p = dynamic_cast<const RectTransform*>(h->parent())) area = p;
    } else if (RectTransform* f = fillRect.get()) {
        if (auto* p = dynamic_cast<const RectTransform*>(f->parent())) area = p;
    }
    if (!area) return;
    const Rect r = area->ScreenRect();
    const int axis = Horizontal(direction_) ? 0 : 1;
    const float extent = axis == 0 ? r.width : r.height;
    if (extent <= 0) return;
    const Vector2 point = e.position - handleOffset_;
    // With the area starting at 100 and 200 wide, a point at 150 gives 0.25, or 0.75 when
    // reversed. Points outside stick to the ends.
    float t = Mathf::Clamp01((point[axis] - r.position()[axis]) / extent);
    if (Reversed(direction_)) t = 1 - t;
    Set(minValue_ + (maxValue_ - minValue_) * t, true);
}

// Along the slider's axis, n = 0.3 makes the fill span 0 to 0.3 and puts the handle at 0.3;
// reversed, they are 0.7 to 1 and 0.7. Across it both stretch from 0 to 1. Pivot, position and
// size delta are passed back unchanged.
void Slider::UpdateVisuals() {
    const int axis = Horizontal(direction_) ? 0 : 1;
    const bool reversed = Reversed(direction_);
    const float n = normalizedValue();
    if (RectTransform* fill = fillRect.get()) {
        Vector2 aMin = Vector2::zero, aMax = Vector2::one;
        if (reversed)
            aMin[axis] = 1 - n;
        else
            aMax[axis] = n;
        fill->Set(aMin, aMax, fill->pivot(), fill->anchoredPosition(), fill->sizeDelta());
    }
    if (RectTransform* handle = handleRect.get()) {
        Vector2 aMin = Vector2::zero, aMax = Vector2::one;
        aMin[axis] = aMax[axis] = reversed ? 1 - n : n;
        handle->Set(aMin, aMax, handle->pivot(), handle->anchoredPosition(), handle->sizeDelta());
    }
}

void Slider::Awake() {
    Selectable::Awake();
    // Stored directly rather than through Set, which would skip the redraw for an unchanged value.
    value_ = Clamp(value_);
    UpdateVisuals();
}

}  // namespace fl
