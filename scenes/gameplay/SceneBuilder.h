#pragma once
// Builds the gameplay scene from loaded content: the mission director with its catalogue and
// every designer field, the camera rig, the two agents with their weapons, the HUD, controls
// and result screens, and the level the stored progress names, with its geometry, points,
// zones, props and waves of enemies.
//
// Only the stored level is built in full. The director only ever shows that one (a level
// change always leaves the scene), so the other levels of the catalogue get their records
// (wave counts for the chapter bar, an empty level object for the hide-all passes) and no
// objects. The level's ground and walls sit beside its level object rather than under it:
// the navmesh is baked from active sources right after the build, when the director has
// already hidden the level until its first frame.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AssetCatalog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "game/mission/level/GameManager.h"
#include "scenes/content/GameContent.h"
#include "scenes/gameplay/UiFactory.h"

namespace fl {

class Canvas;
class EnemyAI;
class Image;
class Text;
class ThirdPersonController;
class VirtualCamera;

namespace gameplay {

class SceneBuilder {
public:
    SceneBuilder(World& world, const content::GameContent& content);
    void Build();

private:
    // ---- SceneBuilder.cpp ----
    void ChooseLevel();
    void BuildCatalogue();
    void FillDirector();
    template <class T>
    std::shared_ptr<T> Asset(const std::string& name) {
        return name.empty() ? nullptr : assets_.Get<T>(name);
    }
    template <class T>
    std::vector<std::shared_ptr<T>> Assets(const std::vector<std::string>& names) {
        std::vector<std::shared_ptr<T>> out;
        for (const auto& n : names)
            if (auto a = Asset<T>(n)) out.push_back(std::move(a));
        return out;
    }

    // ---- BuildHud.cpp ----
    void BuildCamera();
    void BuildHud();
    void BuildControls();
    void BuildScreens();
    void BuildTutorial();
    void BuildSettings(Transform& canvas);
    // ---- BuildAfterLevel.cpp ----
    void BuildSpinner(Transform& complete);
    void BuildKeyPanel(GameObject& panel);
    void BuildProgressionPanel(GameObject& panel);
    GameObject* BuildHealthBar(const std::string& owner, Transform& hud, float y, Image*& bar, Text*& label);

    // ---- BuildPlayers.cpp ----
    GameObject* BuildPlayer(const std::string& name, WeaponType type, const content::PlayerContent& player,
                            VirtualCamera*& camera);
    void BuildWeapons(ThirdPersonController& controller, WeaponType type, Transform& hand);

    // ---- BuildLevel.cpp ----
    void BuildLevel(const content::LevelData& level, mission::Levels& record, int index);
    void BuildGeometry(const content::LevelData& level, Transform& root);
    void BuildPoints(const content::LevelData& level, Transform& root);
    void BuildZone(const content::ZoneData& zone, Transform& parent);
    void BuildProps(const content::LevelData& level, Transform& root);
    void BuildBomb(const content::LevelData& level, Transform& root);
    void BuildCutScene(const content::LevelData& level, Transform& root, const std::vector<GameObject*>& waves);
    void FillWave(const content::WaveData& data, mission::Waves& wave, int index);

    // ---- BuildEnemies.cpp ----
    GameObject* BuildEnemy(const content::EnemyData& enemy, Transform& parent);

    // The level object named `name` in content; null (logged) when there is none.
    GameObject* Named(const std::string& name, const std::string& usedBy);
    // Every scene reference of a record, found by name; `usedBy` says whose, in the log.
    template <class R>
    void ResolveNames(R& record, design::Table<R> table, const std::string& usedBy) {
        design::ResolveSceneRefs(record, table, [&](const std::string& name, std::string_view key) {
            return Named(name, usedBy + " " + std::string(key));
        });
    }
    Transform* PointNamed(const std::string& name, const std::string& usedBy);
    std::vector<Ref<Transform>> PointsNamed(const std::vector<std::string>& names, const std::string& usedBy);
    void Register(const std::string& name, GameObject* object) { named_[name] = object; }
    GameObject* Object(const std::string& name, Transform* parent = nullptr);

    World& world_;
    const content::GameContent& content_;
    AssetCatalog& assets_;
    ui::Factory ui_;

    GameManager* director_ = nullptr;
    int chapter_ = -1;  // indexes of the level built in full; -1 when the catalogue is empty
    int level_ = -1;
    const content::LevelData* levelData_ = nullptr;

    GameObject* player1_ = nullptr;
    GameObject* player2_ = nullptr;
    GameObject* mainCanvas_ = nullptr;
    GameObject* screensCanvas_ = nullptr;
    GameObject* cameraObject_ = nullptr;
    std::map<std::string, GameObject*> named_;  // the built level's objects by content name
};

}  // namespace gameplay
}  // namespace fl
