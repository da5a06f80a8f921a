#pragma once
// The visual bullet: flies, deals no damage, and goes on contact or after its lifetime.
#include "engine/core/Component.h"

namespace fl {

class Bullet : public Behaviour {
public:
    float lifetime = 2;

    void Start() override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace fl
