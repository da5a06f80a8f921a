#pragma once
// An on/off switch. A click by the user flips it and notifies onValueChanged; isOn(v) from
// code and SetIsOnWithoutNotify are silent, like the slider. `graphic` (the checkmark) is
// enabled while on.
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace fl {

class Toggle : public Selectable {
public:
    UIEvent<bool> onValueChanged;
    Ref<Graphic> graphic;

    bool isOn() const { return isOn_; }
    void isOn(bool v) { Set(v, false); }
    void SetIsOnWithoutNotify(bool v) { Set(v, false); }

    void OnPointerClick(const PointerEventData& e) override;
    void Awake() override;

private:
    void Set(bool v, bool notify);
    bool isOn_ = true;
};

}  // namespace fl
