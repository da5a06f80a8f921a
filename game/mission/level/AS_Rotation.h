#pragma once
// The projectile of the bullet-camera shot: it goes on its first contact, its camera and
// sound with it.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace fl {

class Rigidbody;

class AS_Rotation : public Behaviour {
public:
    Vector3 Speed;  // declared for the designers; the flight is the body's
    float MovingSpeed = 0.8f;
    Ref<Rigidbody> rb;

    void Awake() override;
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace fl
