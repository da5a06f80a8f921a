/*
 * Turns one box record into a scene object; the collider and the navigation source are added
 * independently, each only when the record asks for it.
 */
#include "scenes/gameplay/GeometryBox.h"

#include <algorithm>

#include "engine/core/AssetCatalog.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "scenes/GameLayers.h"

namespace fl::gameplay {

GameObject* BuildGeometryBox(World& world, AssetCatalog& assets, const content::BoxData& box, Transform& parent,
                             const Vector3& offset) {
    GameObject* go = world.CreateGameObject(box.name, &parent);
    // The offset shifts position only: x 3 with an offset of 50 gives 53, rotation unchanged.
    go->transform().SetPositionAndRotation(box.pose.position + offset, Quaternion::Euler(box.pose.rotation));
    // A negative layer result is raised to 0, so -1 becomes layer 0.
    go->layer = std::max(0, layers::GeometryLayer(box.layer));
    if (box.collider) go->AddComponent<BoxCollider>(box.size);
    // A role other than None adds a source, but only Walkable passes true.
    if (box.nav != content::NavRole::None)
        go->AddComponent<NavMeshSource>(Vector3::zero, box.size, box.nav == content::NavRole::Walkable);
    // The mesh is a unit cube: the renderer shows it at the box's size.
    auto* renderer = go->AddComponent<MeshRenderer>();
    renderer->mesh = "cube";
    if (!box.material.empty()) renderer->sharedMaterial(assets.Get<Material>(box.material));
    return go;
}

}  // namespace fl::gameplay
