#pragma once
// A door that a blast opens: the blast fires "Door" on its animation controller.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace fl {

class Animator;

class DoorOpening : public Behaviour {
public:
    Ref<Animator> doorAnimation;  // the object's own, taken when created

    void Awake() override;
};

}  // namespace fl
