#pragma once
// One box of a level's geometry, the same in both flows' scenes: placed, on its layer, with
// its collider and navmesh role when it has them, and drawn as a unit cube at its size.
#include "engine/math/Vector3.h"
#include "scenes/content/LevelData.h"

namespace fl {

class AssetCatalog;
class GameObject;
class Transform;
class World;

namespace gameplay {

// `offset` moves the box with its level (the sniper flow lays its levels side by side).
GameObject* BuildGeometryBox(World& world, AssetCatalog& assets, const content::BoxData& box, Transform& parent,
                             const Vector3& offset = Vector3::zero);

}  // namespace gameplay
}  // namespace fl
