/*
 * Builds a copy of a prefab in the current World and places it. Both Instantiate overloads go
 * through Spawn, which takes null pointers for a pose that should stay as the recipe made it.
 */
#include "engine/scene/Prefab.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace fl {

namespace {
GameObject* Spawn(const Prefab& prefab, const Vector3* position, const Quaternion* rotation,
                  Transform* parent) {
    World* world = World::Current();
    if (!world) {
        Log::Error("Instantiate '" + prefab.name() + "': no World");
        return nullptr;
    }
    if (!prefab) {
        Log::Error("Instantiate: prefab '" + prefab.name() + "' has no recipe");
        return nullptr;
    }
    world->BeginBuild();
    GameObject* root = nullptr;
    try {
        root = prefab.Build(*world);
        if (root) {
            // Parent first, then pose: position and rotation are world values, and a later change
            // of parent that keeps the local pose would move the copy away from them.
            if (parent) root->transform().SetParent(parent, false);
            if (position) root->transform().position(*position);
            if (rotation) root->transform().rotation(*rotation);
        }
    } catch (...) {
        // The build is closed on this path too, so a throwing recipe does not leave the World
        // inside an open build.
        world->EndBuild();
        throw;
    }
    world->EndBuild();
    if (!root) Log::Error("Instantiate: prefab '" + prefab.name() + "' built nothing");
    return root;
}
}  // namespace

GameObject* Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    return Spawn(prefab, &position, &rotation, parent);
}

GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
    return Spawn(prefab, nullptr, nullptr, parent);
}

}  // namespace fl
