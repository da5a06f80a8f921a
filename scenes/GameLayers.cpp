/*
 * Names the gameplay layers, sets which ones visual bullets pass through, and turns geometry names
 * into layer numbers.
 */
#include "scenes/GameLayers.h"

#include "engine/physics/Physics.h"

namespace fl::layers {

void NameGameLayers() {
    LayerMask::SetLayerName(kPlayer, "Player");
    LayerMask::SetLayerName(kEnemy, "Enemy");
    LayerMask::SetLayerName(kCover, "Cover");
    LayerMask::SetLayerName(kZones, "Zones");
    LayerMask::SetLayerName(kProps, "Props");
    LayerMask::SetLayerName(kBullets, "Bullets");
    // kDefault and kProps are not listed, so this leaves bullets colliding with scenery.
    for (int other : {kPlayer, kEnemy, kCover, kZones, kBullets}) Physics::IgnoreLayerCollision(kBullets, other, true);
}

int GeometryLayer(std::string_view name) {
    if (name == "Default") return kDefault;
    if (name == "Props") return kProps;
    return -1;
}

}  // namespace fl::layers
