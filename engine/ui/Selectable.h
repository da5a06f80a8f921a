#pragma once
// Base of the interactive UI elements (button, slider, toggle): the interactable flag and the
// colour transition of its target graphic through the normal, highlighted, pressed and
// disabled states. It is interactable when its own flag and every canvas group above allow it.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace fl {

struct ColorBlock {
    Color normalColor = Color::white;
    Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
    Color pressedColor{0.7843137f, 0.7843137f, 0.7843137f, 1};
    Color selectedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
    Color disabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;  // headless: the tint changes at once
};

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };
enum class Transition { None, ColorTint };

class Selectable : public Behaviour, public PointerHandler {
public:
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    Ref<Graphic> targetGraphic;  // defaults to a graphic on the same object at Awake

    bool interactable() const { return interactable_; }
    void interactable(bool value);
    // Its own flag, active and enabled, and every canvas group above allows interaction.
    bool IsInteractable() const;
    SelectionState currentSelectionState() const { return state_; }
    bool isPointerInside() const { return pointerInside_ > 0; }
    bool isPointerDown() const { return pointerDown_ > 0; }

    // Re-evaluates the state and the tint (the UI system calls it every input step, so a
    // canvas group's change shows).
    void RefreshState();

    bool AcceptsPointer() const override { return isActiveAndEnabled(); }
    void OnPointerEnter(const PointerEventData&) override;
    void OnPointerExit(const PointerEventData&) override;
    void OnPointerDown(const PointerEventData&) override;
    void OnPointerUp(const PointerEventData&) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ApplyTint();
    bool interactable_ = true;
    int pointerInside_ = 0;  // pointers over it
    int pointerDown_ = 0;    // pointers pressed on it
    SelectionState state_ = SelectionState::Normal;
};

}  // namespace fl
