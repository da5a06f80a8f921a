#pragma once
// A box of walkable ground (floors, ramps) or an obstacle that carves the navmesh. Scene
// builders add it to objects they mark navigation-static; the navmesh is baked from every
// active source when the scene is built. The box follows its object's transform.
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace fl {

class NavMeshSource : public Component {
public:
    NavMeshSource() = default;
    NavMeshSource(Vector3 center, Vector3 size, bool walkable) : center(center), size(size), walkable(walkable) {}

    Vector3 center;               // local space
    Vector3 size = Vector3::one;  // local space, every component > 0
    bool walkable = true;         // false: an obstacle, nothing is walkable in or on it

    // Makes sure the navigation system exists before the scene finishes loading, so a scene
    // whose agents come later still gets its mesh baked.
    void Awake() override;
};

}  // namespace fl
