/*
 * Assembles a playable sniper scene in code and offers helpers that play it through. The
 * constructor stores the preferences for a start straight into play, and Build then creates and
 * wires the objects inside one world build, hands both managers to the test's author hook, and
 * runs the first frame. Preferences and device settings that the start depends on therefore have
 * to be set before Build, and wiring changes belong in the hook. After that ClearWave and
 * ClearLevel move the game on by reporting kills and stepping the world, while the telemetry
 * helpers tell what was logged on the way.
 */
#pragma once
// A hand-built sniper scene for the flow's tests: the scene manager with two chapters, the
// wave director with a catalogue of levels and waves (one object each), the HUD screens, a
// player with health, and the recording ads manager. The menu is an empty scene.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/ApplicationState.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/mission/GlobalValue.h"
#include "game/mission/PrefsKeys.h"
#include "game/mission/sniper/EnemyManager.h"
#include "game/mission/sniper/GameManager.h"
#include "game/player/PlayerHealth.h"
#include "services/ServicesSystem.h"
#include "tests/game/mission/level/FakeAdsManager.h"

namespace fl::sniper_test {

using mission_test::FakeAdsManager;

// The pointers stay null until Build has run, and what they point to belongs to the world, so they
// are not freed here.
class SniperScene : public ::testing::Test {
protected:
    // Runs before the test body, so a test can still overwrite these preferences ahead of Build.
    // The menu is registered because leaving the scene loads it by name.
    SniperScene() {
        world.scenes().Register("Menu", [](World&) {});
        // The cut scene has been seen: the scene starts straight into play.
        prefs::Set(prefs::kStartCutScene, prefs::kStartCutSceneShown);
        prefs::Set(prefs::kTutorialFirstStep, 1);
    }

    GameObject* Object(const std::string& name, bool active = true) {
        GameObject* go = world.CreateGameObject(name);
        go->SetActive(active);
        return go;
    }
    // Like Object, but with a RectTransform, for the objects that carry UI components.
    GameObject* Ui(const std::string& name, bool active = true) {
        GameObject* go = world.CreateGameObjectWith<RectTransform>(name);
        go->SetActive(active);
        return go;
    }

    // `levels` levels of `waves` waves with `perWave` enemies each; chapter 2 starts at `secondChapterStart`.
    void Build(int levels, int waves, int perWave, int secondChapterStart,
               const std::function<void(VQ::EnemyManager&, VQ::GameManager&)>& author = {}) {
        // Components are added and their fields filled before EndBuild, so the first frame finds a
        // fully wired scene.
        world.BeginBuild();
        ads = Object("Ads")->AddComponent<FakeAdsManager>();
        scene = Object("SceneManager")->AddComponent<VQ::GameManager>();
        enemies = Object("EnemyManager")->AddComponent<VQ::EnemyManager>();
        player = Object("Player");
        player->tag = "Player";
        health = player->AddComponent<PlayerHealth>();
        scene->Player = &player->transform();
        scene->CF2 = cf2 = Object("CF2");
        scene->secondCanvas = secondCanvas = Object("SecondCanvas");
        // Both managers share one object here, so a change by either shows in the other.
        scene->uiElements = enemies->uiElements = Object("UiElements");
        scene->tutorialObj = Object("Tutorial", false);
        scene->AudioSource = Object("Music")->AddComponent<fl::AudioSource>();
        scene->soundSlider = Ui("Music")->AddComponent<Slider>();
        scene->sfxSlider = Ui("Sfx")->AddComponent<Slider>();
        scene->onBtnImg = Ui("On")->AddComponent<Image>();
        scene->offBtnImg = Ui("Off")->AddComponent<Image>();
        scene->onBtn = std::make_shared<Sprite>("on", Vector2{1, 1});
        scene->offBtn = std::make_shared<Sprite>("off", Vector2{1, 1});
        scene->medKitButton = Ui("MedKit")->AddComponent<Button>();
        enemies->cf2Canvas = Object("Cf2Canvas");
        enemies->settingsScreen = Object("Settings", false);
        enemies->levelComplete = Object("LevelComplete", false);
        enemies->levelFail = Object("LevelFail", false);
        enemies->progressionPanel = Object("Progression", false);
        enemies->loadingPanel = Object("Loading", false);
        enemies->continueButton = Object("Continue", false);
        enemies->adPanel.AdPanel = Ui("AdPanel", false)->AddComponent<Image>();
        enemies->txtTotalTarget = Ui("Target")->AddComponent<Text>();
        enemies->rewardText = Ui("Reward")->AddComponent<Text>();
        // Splits the catalogue in two. With 6 levels and a second start of 3, the chapters begin
        // at 0 and 3 and hold 3 levels each. secondChapterStart must lie between 0 and levels, or
        // a negative count would turn into a huge size.
        for (int c = 0; c < 2; ++c) {
            auto chapter = std::make_shared<ChapterData>();
            chapter->startingIndexForLevel = c == 0 ? 0 : secondChapterStart;
            chapter->levelDetails.resize(
                static_cast<size_t>(c == 0 ? secondChapterStart : levels - secondChapterStart));
            scene->chapters.push_back(chapter);
        }
        for (int l = 0; l < levels; ++l) {
            fl::Level level;
            // Levels and waves start switched off, so one that is active later was turned on by
            // the wave director.
            level.levelObject = Object("Level" + std::to_string(l), false);
            for (int w = 0; w < waves; ++w) {
                fl::Wave wave;
                wave.noOfEnemies = perWave;
                // -1 means the wave has no advert pause; a test that wants one sets 0 or more in
                // the author hook.
                wave.adTime = -1;
                level.Waves.push_back(wave);
                // Pushed in step with Waves, so the same index gives a wave's data and its object.
                level.wavesObject.emplace_back(
                    Object("Level" + std::to_string(l) + "/Wave" + std::to_string(w), false));
            }
            enemies->Level.push_back(level);
        }
        // Last chance to change the wiring: everything above is in place, and nothing has run a
        // frame yet.
        if (author) author(*enemies, *scene);
        world.EndBuild();
        world.Step();
    }

    // Every enemy of the current wave falls at once.
    void ClearWave() {
        const VQ::EnemyManager& e = *enemies;
        // Read once before the loop, because the last kill already moves waveNumber on. Must not
        // be called after the level's final wave, when waveNumber equals the number of waves and
        // is no longer a valid index.
        const int count =
            e.Level[static_cast<size_t>(e.levelNumber)].Waves[static_cast<size_t>(e.waveNumber)].noOfEnemies;
        for (int i = 0; i < count; ++i) enemies->EnemyKilled();
    }
    // Plays the current level from its first wave. The ten seconds after each wave outlast the
    // slow motion, the break and an advert pause, and after the last wave they let the level end
    // run out.
    void ClearLevel() {
        const int waves = static_cast<int>(enemies->Level[static_cast<size_t>(enemies->levelNumber)].Waves.size());
        for (int w = 0; w < waves; ++w) {
            ClearWave();
            world.StepSeconds(10);
        }
    }

    TelemetryRecorder& telemetry() { return world.GetSystem<ServicesSystem>().telemetry(); }
    // Counts exact matches of the whole event name, so 0 also results from a misspelt id.
    long DesignEventCount(const std::string& id) {
        const auto events = telemetry().DesignEvents();
        return std::count(events.begin(), events.end(), id);
    }

    World world;
    FakeAdsManager* ads = nullptr;
    VQ::GameManager* scene = nullptr;
    VQ::EnemyManager* enemies = nullptr;
    GameObject* player = nullptr;
    PlayerHealth* health = nullptr;
    GameObject* cf2 = nullptr;
    GameObject* secondCanvas = nullptr;
};

}  // namespace fl::sniper_test
