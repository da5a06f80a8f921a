#pragma once
// The crosshair both flows' HUDs carry: a reticle per state (idle, moving, aiming, shooting and
// its add-ons), the sniper's dot and the scope, driven by one CrosshairController.
#include "scenes/content/GameplaySettings.h"

namespace fl {

class CrosshairController;
class Transform;
namespace ui {
class Factory;
}

namespace gameplay {

CrosshairController* BuildCrosshair(ui::Factory& ui, Transform& hud, const content::CrosshairContent& content);

}  // namespace gameplay
}  // namespace fl
