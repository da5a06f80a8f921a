#pragma once
// Scene-bound reactions to pointers on any UI element (a fire button that is only an image).
// It reacts whether or not a selectable on the same object is interactable.
#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UIEvent.h"

namespace fl {

class EventTrigger : public Behaviour, public PointerHandler {
public:
    UIEvent<const PointerEventData&> pointerDown;
    UIEvent<const PointerEventData&> pointerUp;
    UIEvent<const PointerEventData&> pointerClick;
    UIEvent<const PointerEventData&> pointerEnter;
    UIEvent<const PointerEventData&> pointerExit;
    UIEvent<const PointerEventData&> beginDrag;
    UIEvent<const PointerEventData&> drag;
    UIEvent<const PointerEventData&> endDrag;

    bool AcceptsPointer() const override { return isActiveAndEnabled(); }
    bool HandlesDrag() const override { return true; }
    void OnPointerEnter(const PointerEventData& e) override { pointerEnter.Invoke(e); }
    void OnPointerExit(const PointerEventData& e) override { pointerExit.Invoke(e); }
    void OnPointerDown(const PointerEventData& e) override { pointerDown.Invoke(e); }
    void OnPointerUp(const PointerEventData& e) override { pointerUp.Invoke(e); }
    void OnPointerClick(const PointerEventData& e) override { pointerClick.Invoke(e); }
    void OnBeginDrag(const PointerEventData& e) override { beginDrag.Invoke(e); }
    void OnDrag(const PointerEventData& e) override { drag.Invoke(e); }
    void OnEndDrag(const PointerEventData& e) override { endDrag.Invoke(e); }
};

}  // namespace fl
