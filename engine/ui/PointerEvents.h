#pragma once
// What the UI system tells the elements a pointer acts on. Pointer ids: finger ids for
// touches, -1 for the left mouse button.
#include "engine/math/Vector2.h"

namespace fl {

class GameObject;

struct PointerEventData {
    int pointerId = -1;
    Vector2 position;       // pixels, origin bottom-left
    Vector2 delta;          // since the previous input step
    Vector2 pressPosition;  // where the press began
    GameObject* pointerPress = nullptr;  // the object that took the press
    GameObject* pointerEnter = nullptr;  // the object under the pointer
    bool dragging = false;
    int clickCount = 0;
};

// Implemented by UI components that react to pointers (buttons, sliders, event triggers).
// The UI system walks up from the hit graphic to the first object with a component that
// handles the event and delivers it to every such component on that object.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    // Only active and enabled handlers take events.
    virtual bool AcceptsPointer() const = 0;
    virtual bool HandlesDown() const { return true; }
    virtual bool HandlesClick() const { return true; }
    virtual bool HandlesDrag() const { return false; }
    // Drags begin once the pointer moved the system's threshold from the press; a slider
    // follows the finger from the first movement.
    virtual bool UsesDragThreshold() const { return true; }

    virtual void OnPointerEnter(const PointerEventData&) {}
    virtual void OnPointerExit(const PointerEventData&) {}
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnEndDrag(const PointerEventData&) {}
};

}  // namespace fl
