/*
 * Provides the base fixture on which mission tests run. Build opens a world build, creates the
 * fixed objects, wires them into the director, hands the director to the test's author callback,
 * and then closes the build, which wakes everything. The same helpers make objects inside that
 * callback, and the accessors below read or change the live data afterwards. The pointers kept
 * here refer to objects in the world member and are null until Build has run.
 */
#pragma once
// A small gameplay scene built by hand for the mission director's tests: the director, both
// players with their controllers and health, the HUD labels and canvases, the two virtual
// cameras, and a catalogue the test authors (chapters of levels of waves with their objects).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/kits/CameraBrain.h"
#include "engine/kits/VirtualCamera.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/analytics/AppMetricaAnalytics.h"
#include "game/mission/GlobalValue.h"
#include "game/enemies/EnemyAI.h"
#include "game/mission/level/GameManager.h"
#include "game/player/GunData.h"
#include "game/player/Pistol.h"
#include "game/player/Sniper.h"
#include "game/player/PlayerHealth.h"
#include "game/player/ThirdPersonController.h"
#include "services/ServicesSystem.h"

namespace fl::mission_test {

// Base class for the mission tests. GoogleTest creates a new instance for each test, so each one
// starts with a new World and calls Build once before using the pointers.
class MissionScene : public ::testing::Test {
protected:
    MissionScene() {
        // Exits load "Menu"; it is an empty scene here.
        world.scenes().Register("Menu", [](World&) {});
    }

    // Pass false for objects the director is expected to switch on, so that a later active state
    // can be credited to it.
    GameObject* Object(const std::string& name, bool active = true) {
        GameObject* go = world.CreateGameObject(name);
        go->SetActive(active);
        return go;
    }
    Transform* Point(const std::string& name, Vector3 position, Quaternion rotation = Quaternion::identity) {
        GameObject* go = world.CreateGameObject(name);
        go->transform().SetPositionAndRotation(position, rotation);
        return &go->transform();
    }
    Text* Label(const std::string& name) {
        return world.CreateGameObjectWith<RectTransform>(name)->AddComponent<Text>();
    }

    // A level of `waves` waves with `enemies` each; every level and wave has its own object.
    GameManager::Levels Level(const std::string& name, int waves, int enemies) {
        // The level is returned by value, so a test edits its copy before pushing it into a
        // chapter. After that, changes must go through LevelData or WaveData, as edits to the copy
        // no longer reach the director.
        GameManager::Levels level;
        level.levelObject = Object(name);
        // The two starting points lie on opposite sides of the origin, so a position check also
        // tells which player was placed.
        level.startingPosPlayer1 = Point(name + "/start1", {1, 0, 0});
        level.startingPosPlayer2 = Point(name + "/start2", {-1, 0, 0});
        for (int w = 0; w < waves; ++w) {
            GameManager::Waves wave;
            // This is only a number: no enemy objects are made here. Tests report kills directly
            // and add enemies with Enemy when they need them.
            wave.noOfEnemies = enemies;
            wave.showControls = true;
            wave.waveObject = Object(name + "/wave" + std::to_string(w));
            level.waves.push_back(wave);
        }
        return level;
    }

    // Builds the scene; `author` fills the director's catalogue and fields before anything
    // wakes. Start runs on the first Step.
    void Build(const std::function<void(GameManager&)>& author) {
        // Waking is held back until EndBuild, so the director's Awake finds its references and
        // catalogue complete.
        world.BeginBuild();
        GameObject* directorObject = Object("GameManager");
        director = directorObject->AddComponent<GameManager>();
        player1 = MakePlayer("Female", WeaponType::Pistol);
        player2 = MakePlayer("Male", WeaponType::Sniper);
        director->player1 = player1;
        director->player2 = player2;
        mainCanvas = Object("MainCanvas");
        controlsCanvas = Object("ControlsCanvas");
        director->mainCanvas = mainCanvas;
        director->controlsCanvas = controlsCanvas;
        // Each chained assignment gives the director and the fixture the same pointer, so tests
        // watch the very object the director changes.
        director->txtTotalTarget = txtTotalTarget = Label("TotalTarget");
        director->txtLevelNo = txtLevelNo = Label("LevelNo");
        director->txtCoins = txtCoins = Label("Coins");
        director->rewardText = rewardText = Label("Reward");
        director->levelComplete = levelComplete = Object("LevelComplete", false);
        director->levelFail = levelFail = Object("LevelFail", false);
        director->loadingPanel = loadingPanel = Object("Loading", false);
        GameObject* cameraObject = Object("MainCamera");
        cameraObject->tag = "MainCamera";
        director->cameraBrain = cameraObject->AddComponent<CameraBrain>();
        director->femaleCamera = femaleCamera = Object("FemaleCam")->AddComponent<VirtualCamera>();
        director->maleCamera = maleCamera = Object("MaleCam")->AddComponent<VirtualCamera>();
        // Called after the default wiring, so a test can replace any of it, and before EndBuild,
        // since Awake hides levels and clamps indexes using this catalogue.
        author(*director);
        world.EndBuild();
    }

    // Makes a character with the parts the director and controller use: camera targets, one gun
    // with its record, and health. The weapon type decides which gun list is filled, and the other
    // list stays empty.
    GameObject* MakePlayer(const std::string& name, WeaponType type) {
        GameObject* go = Object(name);
        go->tag = "Player";
        auto* controller = go->AddComponent<ThirdPersonController>();
        controller->playerWeaponType = type;
        controller->cameraTarget = Object(name + "/cameraTarget");
        controller->cameraTarget->transform().SetParent(&go->transform(), false);
        controller->lookAtTarget = Object(name + "/lookAt");
        controller->lookAtTarget->transform().SetParent(&go->transform(), false);
        // One gun of the character's family, with its catalogue record.
        GameObject* gun = Object(name + "/gun");
        gun->transform().SetParent(&go->transform(), false);
        auto record = std::make_shared<GunData>();
        // The record's values are lists, given one entry each: a magazine of 6 and a damage of 25.
        record->magazineSize = {6};
        record->gunDamage = {25};
        controller->gunData = {record};
        if (type == WeaponType::Pistol)
            controller->pistol = {gun->AddComponent<Pistol>()};
        else
            controller->sniper = {gun->AddComponent<Sniper>()};
        go->AddComponent<PlayerHealth>();
        return go;
    }

    // An enemy brain under `parent`, with a one-point patrol so it stands at home.
    EnemyAI* Enemy(const std::string& name, GameObject* parent) {
        GameObject* go = Object(name);
        // A null parent leaves the enemy at the top level. Under a wave object it is hidden and
        // shown together with that wave.
        if (parent) go->transform().SetParent(&parent->transform(), false);
        auto* ai = go->AddComponent<EnemyAI>();
        ai->pathPoints = {Point(name + "/home", {})};
        return ai;
    }

    // Dereferences without a check, so it is meant for objects made by MakePlayer, which have the
    // controller.
    ThirdPersonController& Controller(GameObject* player) { return *player->GetComponent<ThirdPersonController>(); }
    // Looks in chapter 0 alone and returns a reference into the director's own data, so writing
    // through it changes the running level. Neither index is checked.
    GameManager::Levels& LevelData(int level) { return director->chapters[0].levels[level]; }
    GameManager::Waves& WaveData(int level, int wave) { return director->chapters[0].levels[level].waves[wave]; }

    TelemetryRecorder& telemetry() { return world.GetSystem<ServicesSystem>().telemetry(); }
    std::vector<std::string> DesignEvents() { return telemetry().DesignEvents(); }
    // The AppMetrica GameData paths reported, as the JSON the wrapper builds.
    std::vector<std::string> GameDataJson() {
        // The reported order is kept, which lets tests compare the whole list or look at the last
        // entry.
        std::vector<std::string> out;
        for (const auto& e : telemetry().AppMetricaEvents())
            if (e.name == "GameData") out.push_back(e.json);
        return out;
    }
    static std::string PathJson(const std::vector<std::string>& path) {
        // Expected values go through the same builder as the reported ones, so comparisons test
        // the path's parts and order and not the JSON formatting.
        return EventsTracking::ApMetrica::AppMetricaAnalytics::BuildJson(path);
    }

    // Holds the objects behind the raw pointers below, which must not be used after it is gone.
    World world;
    GameManager* director = nullptr;
    GameObject* player1 = nullptr;
    GameObject* player2 = nullptr;
    GameObject* mainCanvas = nullptr;
    GameObject* controlsCanvas = nullptr;
    GameObject* levelComplete = nullptr;
    GameObject* levelFail = nullptr;
    GameObject* loadingPanel = nullptr;
    Text* txtTotalTarget = nullptr;
    Text* txtLevelNo = nullptr;
    Text* txtCoins = nullptr;
    Text* rewardText = nullptr;
    VirtualCamera* femaleCamera = nullptr;
    VirtualCamera* maleCamera = nullptr;
};

}  // namespace fl::mission_test
