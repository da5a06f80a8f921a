/*
 * Turns pointer callbacks into button events: Selectable handles down and up before the matching
 * event fires, while a click shares the gated path of Press().
 */
#include "engine/ui/Button.h"

namespace fl {

void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

void Button::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    onPointerDown.Invoke();
}

void Button::OnPointerUp(const PointerEventData& e) {
    Selectable::OnPointerUp(e);
    onPointerUp.Invoke();
}

void Button::OnPointerClick(const PointerEventData&) { Press(); }

}  // namespace fl
