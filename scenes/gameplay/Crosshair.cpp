/*
 * Builds the aiming HUD in one pass: a centred root carries the controller, while the reticles,
 * dot and scope hang from the HUD itself, and the caller gets the controller back with its
 * references set.
 */
#include "scenes/gameplay/Crosshair.h"

#include <string>

#include "engine/core/Design.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/player/CrosshairController.h"
#include "scenes/gameplay/UiFactory.h"

namespace fl::gameplay {

CrosshairController* BuildCrosshair(ui::Factory& ui, Transform& hud, const content::CrosshairContent& c) {
    using ui::At;
    GameObject* root = ui.MakeRect("Crosshair", hud, At({0.5f, 0.5f}, {0, 0}, {128, 128}));
    auto* crosshair = root->AddComponent<CrosshairController>();
    // A state without frames gets an empty sprite name, since front() on an empty list is
    // undefined; otherwise its first frame is the starting picture.
    auto reticle = [&](const std::string& name, const CrosshairControllerDesign::Frames& frames) {
        return ui.MakeImage(name, hud, At({0.5f, 0.5f}, {0, 0}, {128, 128}), frames.empty() ? "" : frames.front().name);
    };
    crosshair->idleCrosshair = reticle("Idle Crosshair", c.frames.idleStates);
    crosshair->movingCrosshair = reticle("Moving Crosshair", c.frames.movingStates);
    crosshair->aimingCrosshair = reticle("Aiming Crosshair", c.frames.aimingStates);
    crosshair->shootingCrosshair = reticle("Shooting Crosshair", c.frames.shootingStates);
    crosshair->shootingCrosshairAddOns = reticle("Shooting Crosshair Add-ons", c.frames.shootingAddOns);
    // The cast limits the copy to the controller's design part. It must come before resolving,
    // which works on the copied fields and leaves the const content untouched.
    static_cast<CrosshairControllerDesign&>(*crosshair) = c.frames;
    design::ResolveAssets<CrosshairControllerDesign>(*crosshair, CrosshairControllerDesign::Fields(), ui.assets());
    crosshair->sniperDot = ui.MakeImage("Sniper Dot", hud, At({0.5f, 0.5f}, {0, 0}, {16, 16}), c.sniperDot);
    GameObject* scope = &ui.MakeImage("Sniper Scope", hud, ui::Fill(), "spr_sniper_scope")->gameObject();
    scope->SetActive(false);
    crosshair->sniperScoe = scope;
    return crosshair;
}

}  // namespace fl::gameplay
