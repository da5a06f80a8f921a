// content/levels/gameplay.json: the scene's values that belong to no single level.
#include "scenes/content/AssetRefs.h"
#include "scenes/content/DesignReader.h"
#include "scenes/content/GameContent.h"
#include "scenes/content/HealthReader.h"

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

void ReadPlayer(JsonNode& n, PlayerContent& p, const AssetIndex& a) {
    ReadHealth(n, p.health, a);
    ReadFields(n, p.playerHealth, PlayerHealthDesign::Fields(), a);
    ReadFields(n, p.controller, ThirdPersonControllerDesign::Fields(), a);
    ReadFields(n, p.camera, ThirdPersonFollow::Fields(), a);
    ReadFields(n, p.build, PlayerBuild::Fields(), a);
    n.Finish();
}

void ReadWeapon(JsonNode& n, WeaponDesign& w, const AssetIndex& a) {
    ReadFields(n, w, WeaponDesign::Fields(), a);
    n.Finish();
}

void ReadCrosshair(JsonNode& n, CrosshairContent& c, const AssetIndex& a) {
    ReadFields(n, c.frames, CrosshairControllerDesign::Fields(), a);
    ReadAsset(n, "sniperDot", c.sniperDot, "sprite", a);
    n.Finish();
    // The shooting reticle shows the add-on frame of the same index.
    if (c.frames.shootingAddOns.size() < c.frames.shootingStates.size())
        n.Problem("shootingAddOns", "expected at least as many frames as shootingStates (" +
                                        std::to_string(c.frames.shootingStates.size()) + "), found " +
                                        std::to_string(c.frames.shootingAddOns.size()));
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
    if (auto n = root.Child("player1"); n && n->ExpectObject("the pistol player's settings"))
        ReadPlayer(*n, s.player1, assets);
    if (auto n = root.Child("player2"); n && n->ExpectObject("the sniper player's settings"))
        ReadPlayer(*n, s.player2, assets);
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
