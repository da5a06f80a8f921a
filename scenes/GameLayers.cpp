#include "scenes/GameLayers.h"

namespace fl::layers {

void NameGameLayers() {
    LayerMask::SetLayerName(kPlayer, "Player");
    LayerMask::SetLayerName(kEnemy, "Enemy");
    LayerMask::SetLayerName(kCover, "Cover");
    LayerMask::SetLayerName(kZones, "Zones");
    LayerMask::SetLayerName(kProps, "Props");
}

int GeometryLayer(std::string_view name) {
    if (name == "Default") return kDefault;
    if (name == "Props") return kProps;
    return -1;
}

}  // namespace fl::layers
