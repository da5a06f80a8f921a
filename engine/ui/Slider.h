#pragma once
// A value between minValue and maxValue set by dragging. A value set from code (value(v),
// SetValueWithoutNotify) is silent; a press or drag by the user notifies onValueChanged when
// the value changes. The fill and handle rects, when set, follow the value.
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace fl {

class Slider : public Selectable {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    UIEvent<float> onValueChanged;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;

    float value() const { return value_; }
    void value(float v) { Set(v, false); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float normalizedValue() const;
    void normalizedValue(float v) { Set(minValue_ + (maxValue_ - minValue_) * v, false); }

    // Changing the range or wholeNumbers re-clamps the value, silently.
    float minValue() const { return minValue_; }
    void minValue(float v);
    float maxValue() const { return maxValue_; }
    void maxValue(float v);
    bool wholeNumbers() const { return wholeNumbers_; }
    void wholeNumbers(bool v);
    Direction direction() const { return direction_; }
    void direction(Direction d);

    bool HandlesDrag() const override { return true; }
    bool UsesDragThreshold() const override { return false; }
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;

    void Awake() override;

private:
    void Set(float v, bool notify);
    float Clamp(float v) const;
    void FollowPointer(const PointerEventData& e);
    void UpdateVisuals();

    float value_ = 0;
    float minValue_ = 0;
    float maxValue_ = 1;
    bool wholeNumbers_ = false;
    Direction direction_ = Direction::LeftToRight;
    Vector2 handleOffset_;  // where on the handle the press began, so pressing it does not jump
};

}  // namespace fl
