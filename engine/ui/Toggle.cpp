/*
 * Flips a flag by click or from code and shows it on the graphic before listeners are told.
 */
#include "engine/ui/Toggle.h"

namespace fl {

void Toggle::Set(bool v, bool notify) {
    if (v == isOn_) return;
    isOn_ = v;
    if (Graphic* g = graphic.get()) g->enabled(isOn_);
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    Set(!isOn_, true);
}

void Toggle::Awake() {
    Selectable::Awake();
    // Set ignores an unchanged value, so the starting state is applied here.
    if (Graphic* g = graphic.get()) g->enabled(isOn_);
}

}  // namespace fl
