#pragma once
// A push button. onClick fires when a pointer is released over the button that took its
// press, if the button is interactable. onPointerDown and onPointerUp fire as an event trigger
// on the same object would: on every press and release, interactable or not.
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace fl {

class Button : public Selectable {
public:
    UIEvent<> onClick;
    UIEvent<> onPointerDown;
    UIEvent<> onPointerUp;

    // Clicks the button from code (no pointer): onClick when interactable.
    void Press();

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerClick(const PointerEventData& e) override;
};

}  // namespace fl
