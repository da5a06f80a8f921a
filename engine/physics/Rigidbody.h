#pragma once
// A body the physics moves. Dynamic bodies fall, collide and write their pose back to the
// transform after each fixed step; kinematic bodies follow their transform (or MovePosition)
// and push dynamic ones. Colliders on the object and its children (down to another
// Rigidbody) make its shape. Settings made before the body is simulated are kept and applied
// when it starts.
#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsTypes.h"

namespace fl {

class PhysicsWorld;

class Rigidbody : public Behaviour {
public:
    bool isKinematic() const { return isKinematic_; }
    void isKinematic(bool value);
    bool useGravity() const { return useGravity_; }
    void useGravity(bool value);
    // Kilograms; must be > 0.
    float mass() const { return mass_; }
    void mass(float value);
    // Linear and angular damping per second (0: none); must be >= 0.
    float drag() const { return drag_; }
    void drag(float value);
    float angularDrag() const { return angularDrag_; }
    void angularDrag(float value);
    RigidbodyConstraints constraints() const { return constraints_; }
    void constraints(RigidbodyConstraints value);
    CollisionDetectionMode collisionDetectionMode() const { return detectionMode_; }
    void collisionDetectionMode(CollisionDetectionMode value);

    // World space, m/s and rad/s. Frozen axes read and stay 0.
    Vector3 velocity() const;
    void velocity(const Vector3& value);
    Vector3 angularVelocity() const;
    void angularVelocity(const Vector3& value);

    // The body's pose as the physics last left it (the transform's, when not simulated).
    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 worldCenterOfMass() const;

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    // A push away from `explosionPosition`, full at the centre and falling off linearly to 0
    // at `explosionRadius` (radius 0: full force at any distance). The direction is taken
    // from a point `upwardsModifier` below the centre, so bodies are also thrown upwards.
    void AddExplosionForce(float explosionForce, const Vector3& explosionPosition, float explosionRadius,
                           float upwardsModifier = 0, ForceMode mode = ForceMode::Force);
    // Kinematic: moves there during the next step, pushing what is in the way. Dynamic:
    // places the body there before the next step.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    // In the simulation now (enabled on an active object).
    bool simulated() const { return handle_ >= 0; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    PhysicsWorld* System() const;
    void SettingsChanged();

    bool isKinematic_ = false;
    bool useGravity_ = true;
    float mass_ = 1.f;
    float drag_ = 0.f;
    float angularDrag_ = 0.05f;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    CollisionDetectionMode detectionMode_ = CollisionDetectionMode::Discrete;
    Vector3 velocity_;
    Vector3 angularVelocity_;
    int handle_ = -1;  // slot in the PhysicsWorld
};

}  // namespace fl
