/*
 * Tests use the fixture directly or derive from it. They build objects in its one world, add a
 * ContactLog where they want to listen, step the world, and then read the logs, transforms or
 * query results. Box and Ball give an object a collider but no body, so it stays static until
 * Dynamic is called on it.
 */
#pragma once
// A tiny world with helpers to place colliders and bodies, and a behaviour that records the
// contacts it hears of.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace fl::test {

struct ContactLog : Behaviour {
    std::vector<std::string> triggers;    // names of the other colliders' objects, in order
    std::vector<std::string> collisions;
    Collision lastCollision;
    // Optional, and called after the name is recorded, so a callback that disables a collider
    // still leaves its own enter in the list.
    std::function<void(Collider&)> onTrigger;
    void OnTriggerEnter(Collider& other) override {
        triggers.push_back(other.gameObject().name);
        if (onTrigger) onTrigger(other);
    }
    void OnCollisionEnter(const Collision& c) override {
        collisions.push_back(c.gameObject->name);
        // Overwritten by each enter, so only the latest one can be examined.
        lastCollision = c;
    }
};

class PhysicsScene : public ::testing::Test {
protected:
    World world;

    PhysicsScene() { world.time().fixedDeltaTime = 1.f / 60.f; }

    GameObject* Object(const std::string& name, const Vector3& position, Transform* parent = nullptr) {
        GameObject* go = world.CreateGameObject(name, parent);
        // Set after parenting and in world space, so a child is placed by its world position and
        // not by an offset from its parent.
        go->transform().position(position);
        return go;
    }
    GameObject* Box(const std::string& name, const Vector3& position, const Vector3& size, int layer = 0) {
        GameObject* go = Object(name, position);
        // The layer is set before the collider is added, so the collider has it from the start.
        go->layer = layer;
        go->AddComponent<BoxCollider>(size);
        return go;
    }
    GameObject* Ball(const std::string& name, const Vector3& position, float radius, int layer = 0) {
        GameObject* go = Object(name, position);
        go->layer = layer;
        go->AddComponent<SphereCollider>(radius);
        return go;
    }
    // Gravity is on unless the caller says otherwise. Callers make the body kinematic themselves.
    Rigidbody* Dynamic(GameObject* go, bool gravity = true) {
        auto* rb = go->AddComponent<Rigidbody>();
        rb->useGravity(gravity);
        return rb;
    }
    PhysicsWorld& physics() { return world.GetSystem<PhysicsWorld>(); }
    // One fixed step through the frame loop.
    void Step() { world.Step(1.0 / 60.0); }
};

// The tolerance holds for each axis on its own, not for the distance between the points.
inline void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace fl::test
