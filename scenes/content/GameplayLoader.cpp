// content/levels/gameplay.json: the scene's values that belong to no single level.
#include "scenes/content/AssetRefs.h"
#include "scenes/content/DesignReader.h"
#include "scenes/content/GameContent.h"

namespace fl::content {

design::Table<DirectorHud> DirectorHud::Fields() {
    static const design::Field<DirectorHud> fields[] = {
        {"keyIcons", &DirectorHud::keyIcons, design::Between(0, 20)},
        {"coinIcons", &DirectorHud::coinIcons, design::Between(0, 50)},
    };
    return fields;
}

namespace {

void ReadDirector(JsonNode& n, GameManagerDesign& d, DirectorHud& hud, const AssetIndex& a) {
    ReadFields(n, d, GameManagerDesign::Fields(), a);
    ReadFields(n, hud, DirectorHud::Fields(), a);
    n.Finish();
    // Skins are read by stored index: an empty list leaves the bodies as they are, but the
    // menus let players pick skins, so each list needs at least the default one.
    if (d.maleMaterial.empty()) n.Problem("maleMaterial", "expected at least one material (the default skin)");
    if (d.femaleMaterial.empty()) n.Problem("femaleMaterial", "expected at least one material (the default skin)");
    // Face skins are drawn at the body skin's index.
    if (d.textureForFace.size() != d.textures.size())
        n.Problem("textureForFace", "expected one face texture per entry of textures (" +
                                        std::to_string(d.textures.size()) + "), found " +
                                        std::to_string(d.textureForFace.size()));
}

void ReadPlayer(JsonNode& n, PlayerSettings& p) {
    const bool healthGiven = n.Read("health", p.health, Between(1, 100000));
    if (!n.Read("maxHealth", p.maxHealth, Between(1, 100000)) && healthGiven) p.maxHealth = p.health;
    n.Read("velocity", p.velocity, Between(0.1, 50));
    n.Read("DamageMultiplier", p.DamageMultiplier, Between(0, 100));
    n.Read("dragSensitivitySpeed", p.dragSensitivitySpeed, Between(0.01, 100));
    n.Read("aimDragSensitivitySpeed", p.aimDragSensitivitySpeed, Between(0.01, 100));
    n.Read("fovTransitionSpeed", p.fovTransitionSpeed, Between(0, 100));
    n.Read("stoppingDistance", p.stoppingDistance, Between(0, 10));
    n.Read("bulletForce", p.bulletForce, Between(0, 10000));
    n.ReadVector3("shoulderOffset", p.shoulderOffset);
    n.Read("cameraDistance", p.cameraDistance, Between(0, 50));
    n.Read("mesh", p.mesh);
    n.Finish();
}

void ReadWeapon(JsonNode& n, WeaponSettings& w, const AssetIndex& a) {
    n.Read("bulletRange", w.bulletRange, Between(1, 10000));
    n.Read("fireRate", w.fireRate, Between(0, 60));
    n.Read("reloadTime", w.reloadTime, Between(0, 60));
    n.Read("aimFOV", w.aimFOV, Between(1, 179));
    ReadAsset(n, "shotClip", w.shotClip, "audioClip", a);
    ReadAsset(n, "reloadClip", w.reloadClip, "audioClip", a);
    n.Finish();
}

void ReadCrosshair(JsonNode& n, CrosshairSettings& c, const AssetIndex& a) {
    ReadAssets(n, "idleStates", c.idleStates, "sprite", a);
    ReadAssets(n, "movingStates", c.movingStates, "sprite", a);
    ReadAssets(n, "aimingStates", c.aimingStates, "sprite", a);
    ReadAssets(n, "shootingStates", c.shootingStates, "sprite", a);
    ReadAssets(n, "shootingAddOns", c.shootingAddOns, "sprite", a);
    ReadAsset(n, "sniperDot", c.sniperDot, "sprite", a);
    n.Finish();
    // The shooting reticle shows the add-on frame of the same index.
    if (c.shootingAddOns.size() < c.shootingStates.size())
        n.Problem("shootingAddOns", "expected at least as many frames as shootingStates (" +
                                        std::to_string(c.shootingStates.size()) + "), found " +
                                        std::to_string(c.shootingAddOns.size()));
}

}  // namespace

GameplaySettings ParseGameplay(const nlohmann::json& doc, const std::string& file, const AssetIndex& assets,
                               ContentProblems& problems) {
    GameplaySettings s;
    s.file = file;
    JsonNode root(doc, file, "", problems);
    if (!root.ExpectObject("the gameplay scene's settings")) return s;
    if (auto n = root.Child("director", true, "the director's settings"); n && n->ExpectObject("the director's settings"))
        ReadDirector(*n, s.director, s.directorHud, assets);
    if (auto n = root.Child("player1"); n && n->ExpectObject("the pistol player's settings")) ReadPlayer(*n, s.player1);
    if (auto n = root.Child("player2"); n && n->ExpectObject("the sniper player's settings")) ReadPlayer(*n, s.player2);
    if (auto n = root.Child("pistol"); n && n->ExpectObject("the pistols' settings")) ReadWeapon(*n, s.pistol, assets);
    if (auto n = root.Child("sniper"); n && n->ExpectObject("the rifles' settings")) ReadWeapon(*n, s.sniper, assets);
    if (auto n = root.Child("navmesh"); n && n->ExpectObject("the navmesh settings")) {
        // Finer than a sixth of the agents' radius buys nothing; coarser than half of it loses
        // the gaps beside cover.
        n->Read("cellSize", s.navmesh.cellSize, Between(0.05, 0.25));
        n->Finish();
    }
    if (auto n = root.Child("crosshair"); n && n->ExpectObject("the crosshair's frames")) ReadCrosshair(*n, s.crosshair, assets);
    root.Finish();
    return s;
}

}  // namespace fl::content
