/*
 * Derives one selection state from the interactable flag, the canvas groups above and two pointer
 * counts, then paints it onto the target graphic. The pointer and enable hooks change those inputs
 * and call RefreshState, which works the state out afresh each time. Joining the UISystem list on
 * enable lets later changes in a group be picked up too.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UISystem.h"

namespace fl {

void Selectable::interactable(bool value) {
    interactable_ = value;
    RefreshState();
}

bool Selectable::IsInteractable() const {
    if (!interactable_) return false;
    for (const Transform* t = &transform(); t; t = t->parent()) {
        for (CanvasGroup* g : t->gameObject().GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            if (!g->interactable) return false;
            // Ends the walk: groups further up are not asked, even if they are not interactable.
            if (g->ignoreParentGroups) return true;
        }
    }
    return true;
}

// The order of the tests is the priority. A pointer that pressed and then slid off (down 1, inside
// 0) still shows Pressed.
void Selectable::RefreshState() {
    if (!IsInteractable())
        state_ = SelectionState::Disabled;
    else if (pointerDown_ > 0)
        state_ = SelectionState::Pressed;
    else if (pointerInside_ > 0)
        state_ = SelectionState::Highlighted;
    else
        state_ = SelectionState::Normal;
    ApplyTint();
}

void Selectable::ApplyTint() {
    if (transition != Transition::ColorTint) return;
    Graphic* g = targetGraphic.get();
    if (!g) return;
    Color c = colors.normalColor;
    switch (state_) {
        case SelectionState::Normal: c = colors.normalColor; break;
        case SelectionState::Highlighted: c = colors.highlightedColor; break;
        case SelectionState::Pressed: c = colors.pressedColor; break;
        case SelectionState::Selected: c = colors.selectedColor; break;
        case SelectionState::Disabled: c = colors.disabledColor; break;
    }
    g->tint = c * colors.colorMultiplier;
}

void Selectable::OnPointerEnter(const PointerEventData&) {
    ++pointerInside_;
    RefreshState();
}

void Selectable::OnPointerExit(const PointerEventData&) {
    // Held at zero because OnDisable clears the counts: an exit arriving after that would give -1,
    // and the next enter would reach only 0 and show no highlight.
    pointerInside_ = std::max(0, pointerInside_ - 1);
    RefreshState();
}

void Selectable::OnPointerDown(const PointerEventData&) {
    ++pointerDown_;
    RefreshState();
}

void Selectable::OnPointerUp(const PointerEventData&) {
    pointerDown_ = std::max(0, pointerDown_ - 1);
    RefreshState();
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    GetWorld()->GetSystem<UISystem>().AddSelectable(*this);
    RefreshState();
}

void Selectable::OnDisable() {
    // A disabled element accepts no pointer events, so the matching exit or up may never come.
    pointerInside_ = pointerDown_ = 0;
    RefreshState();
    GetWorld()->GetSystem<UISystem>().RemoveSelectable(*this);
}

}  // namespace fl
