// Builds the sniper scene: the scene's mission director, the flow's two managers, the camera,
// the HUD, the touch controls, the result, progression and settings screens, one sniper at a
// post, and every level of the flow side by side (each in its own stretch of the map, so the
// flow can change level in place), with their waves of enemies and the Warden.
#include "scenes/sniper/SniperScene.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/AssetCatalog.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/kits/CameraBrain.h"
#include "engine/kits/DamageIndicatorManager.h"
#include "engine/kits/MultiAimConstraint.h"
#include "engine/kits/TwoBoneIKConstraint.h"
#include "engine/kits/VirtualCamera.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavMeshSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/enemies/BossAI.h"
#include "game/enemies/EnemyAI.h"
#include "game/mission/GlobalValue.h"
#include "game/mission/PrefsKeys.h"
#include "game/mission/sniper/EnemyManager.h"
#include "game/mission/sniper/GameManager.h"
#include "game/player/PlayerHealth.h"
#include "game/player/Sniper.h"
#include "game/player/ThirdPersonController.h"
#include "scenes/GameLayers.h"
#include "scenes/gameplay/BossLink.h"
#include "scenes/gameplay/Crosshair.h"
#include "scenes/gameplay/GeometryBox.h"
#include "scenes/gameplay/PlayerParts.h"
#include "scenes/gameplay/SoldierParts.h"
#include "scenes/gameplay/UiFactory.h"
#include "scenes/sniper/SniperCutScene.h"
#include "scenes/sniper/SniperDirector.h"
#include "scenes/sniper/SniperPost.h"

namespace fl {

namespace {

using ui::At;
using ui::Fill;

// Each level has this much of the map to itself along x.
constexpr float kLevelSpacing = 160;

// The listener holds a Ref, not the raw pointer, so a click that comes after the target is gone
// does nothing. The raw target and the method name are passed along beside the callable; keep the
// name equal to the method that call runs, since nothing here checks that the two agree.
template <class T, class F>
void OnClick(Button* button, T* target, const char* method, F call) {
    Ref<T> handle(target);
    button->onClick.AddPersistentListener(
        [handle, call] {
            if (T* t = handle.get()) call(*t);
        },
        target, method);
}

// A builder for one run. Each step fills raw pointers that later steps read, so a step moved ahead
// of its supplier would work with null. The two content records are held by reference and must
// outlive the builder. Nothing resets levels_ or posts_, so a second Build on the same object
// would append to both.
class SniperBuilder {
public:
    SniperBuilder(World& world, const content::GameContent& base, const content::SniperContent& sniper)
        : world_(world), base_(base), sniper_(sniper), assets_(world.GetSystem<AssetCatalog>()), ui_(world, assets_) {}

    // The steps depend on one another: the HUD, the controls and the screens write into the
    // managers, BuildPlayer hangs its health bar on the HUD and its handlers on the fire button,
    // BuildLevel puts the finished sniper at its post, and the Sniper Post object takes the posts
    // that the levels collected.
    void Build() {
        layers::NameGameLayers();
        // Set before any geometry exists, so the navmesh baked after the build uses the content's
        // cell size.
        world_.GetSystem<NavMeshSystem>().settings().cellSize = base_.gameplay.navmesh.cellSize;
        // Chapters are flattened into one list, and its index is the level number used from here
        // on. With chapters of 3 and 2 levels, the second chapter's first level is number 3.
        // EnemyManager's Level, posts_ and the map offsets all follow this same order.
        for (const auto& chapter : sniper_.chapters)
            for (const auto& level : chapter.levels) levels_.push_back(&level);
        // This must come before ChooseLevel: with no levels its clamp would run from 0 to -1, and
        // std::clamp is undefined when the upper bound lies below the lower one.
        if (levels_.empty()) {
            Log::Error("scene Sniper: the content has no sniper level; nothing to play");
            return;
        }
        ChooseLevel();
        // A copy, because resolving the assets writes into the record while the shared content is
        // const. FillManagers and BuildPlayer read the asset handles from this copy, so both have
        // to run after the resolve.
        design_ = base_.gameplay.director;
        design::ResolveAssets(design_, GameManagerDesign::Fields(), assets_);

        // The director first: players and enemies find it as they wake.
        director_ = Object("Mission Director")->AddComponent<VQ::SniperDirector>();
        GameObject* sceneObject = Object("Scene Manager");
        music_ = sceneObject->AddComponent<fl::AudioSource>();
        music_->clip = design_.music.asset;
        music_->loop = true;
        scene_ = sceneObject->AddComponent<VQ::GameManager>();
        enemies_ = Object("Enemy Manager")->AddComponent<VQ::EnemyManager>();
        FillManagers();
        BuildCamera();
        BuildCutScene();
        BuildHud();
        BuildControls();
        BuildScreens();
        BuildPlayer();
        // The scene manager hides this root while the cut scene plays: a level left active under
        // it would play on unseen, its enemies awake and the touch controls back with its wave.
        levelsRoot_ = Object("Levels");
        scene_->Levels = levelsRoot_;
        for (size_t i = 0; i < levels_.size(); ++i) BuildLevel(*levels_[i], static_cast<int>(i));
        // Comes last because posts_ is copied here; a post added to the builder's list afterwards
        // would not reach the component.
        auto* post = Object("Sniper Post")->AddComponent<VQ::SniperPost>();
        post->sniper = controller_;
        post->posts = posts_;
    }

private:
    GameObject* Object(const std::string& name, Transform* parent = nullptr) {
        return world_.CreateGameObject(name, parent);
    }

    // The level EnemyManager will play, and the chapter it belongs to: a trip through the menu
    // may have reset "CurrentChapter" (the other flow's menu does at its level 0), so the
    // flow's own progress, "UnlockedLevels", decides it here.
    void ChooseLevel() {
        // Saved progress can lie outside the list, for instance after the last level is won. With
        // 5 levels a stored 7 becomes 4, and a negative value becomes 0.
        const int last = static_cast<int>(levels_.size()) - 1;
        current_ = std::clamp(prefs::Get(prefs::kUnlockedLevels), 0, last);
        int chapter = 0;
        // The loop runs on after a match, so the last chapter that starts at or before the level
        // wins. With starting indices 0 and 3, level 4 matches both and gives chapter 1, while
        // level 2 gives chapter 0. This relies on the chapters being listed by ascending start.
        for (size_t c = 0; c < sniper_.chapters.size(); ++c)
            if (sniper_.chapters[c].data && sniper_.chapters[c].data->startingIndexForLevel <= current_)
                chapter = static_cast<int>(c);
        GlobalValue::CurrentChapter(chapter);
    }

    // Runs before the HUD and the screens are built, and so fills in just the sounds, timings,
    // images and chapter records; the object references are added by the later steps as they
    // create them.
    void FillManagers() {
        VQ::GameManager& s = *scene_;
        s.AudioSource = music_;
        s.rewardCoinsClip = design_.rewardCoinsClip.asset;
        s.MissionCompleteClip = design_.MissionCompleteClip.asset;
        s.MissionFailClip = design_.MissionFailClip.asset;
        s.coinsHitSound = design_.coinsHitSound.asset;
        s.levelProgressBarSound = design_.levelProgressBarSound.asset;
        s.coinDelayTimer = design_.coinDelayTimer;
        s.coinTextDelayTimer = design_.coinTextDelayTimer;
        for (const auto& chapter : sniper_.chapters) {
            // Each chapter record is copied before its assets are resolved, so the scene manager
            // owns a private version and the content shared with later builds of the scene stays
            // as loaded.
            auto data = std::make_shared<ChapterData>(*chapter.data);
            design::ResolveAssets(*data, ChapterData::Fields(), assets_);
            s.chapters.push_back(std::move(data));
        }
        VQ::EnemyManager& e = *enemies_;
        // The order of the design's lists is kept, so an index into the design means the same
        // picture in the manager.
        for (const auto& t : design_.textures) e.textures.push_back(t.asset);
        for (const auto& t : design_.textureForFace) e.textureForFace.push_back(t.asset);
        e.enemyImage = design_.enemyImage.asset;
        e.miniBossImage = design_.miniBossImage.asset;
        e.alertRadius = design_.alertRadius;
    }

    void BuildCamera() {
        GameObject* cam = Object("Main Camera");
        cam->tag = "MainCamera";
        cam->transform().SetPositionAndRotation({0, 2, -25}, Quaternion::identity);
        cam->AddComponent<Camera>();
        cam->AddComponent<AudioListener>();
        cam->AddComponent<CameraBrain>()->defaultBlend = {CameraBlendStyle::EaseInOut, 0.5f};
        scene_->Camera = cam;
    }

    // Its own camera: the scene manager turns the gameplay camera off while it plays.
    void BuildCutScene() {
        GameObject* cut = Object("Cut Scene");
        cut->tag = "MainCamera";
        cut->AddComponent<Camera>();
        auto* flight = cut->AddComponent<VQ::SniperCutScene>();
        // The order of the list is the flight path. Each shot moves in a straight line towards the
        // next one over its own seconds; the last has no successor and holds still for its time.
        for (const content::CutSceneShot& s : sniper_.cutScene)
            flight->shots.push_back({s.position, s.lookAt, s.seconds});
        // The flight starts in OnEnable, so the object has to be inactive until the scene manager
        // shows it. Left active, it would fly during play and end by calling StartGame.
        cut->SetActive(false);
        scene_->CutScene = cut;
    }

    // The canvas is kept in hud_ because BuildPlayer later adds the health bar and the blood
    // overlay to it. The level label and the target icon made here are also handed to PlayerHealth
    // there, which is why the HUD has to come before the player.
    void BuildHud() {
        hud_ = ui_.MakeCanvas("HUD Canvas", 0);
        Transform& hud = hud_->transform();
        enemies_->uiElements = hud_;
        scene_->uiElements = hud_;
        enemies_->txtLevelNo =
            ui_.MakeLabel("Level No", hud, At({0, 1}, {160, -50}, {300, 60}), "Level 1", 40, TextAnchor::MiddleLeft);
        // Icons run to the right from the top-left corner, 70 apart: the first three are centred
        // at x 60, 130 and 200. At 56 wide that leaves a gap of 14. The position in keys matches
        // the number in the object's name.
        for (int i = 0; i < base_.gameplay.directorHud.keyIcons; ++i)
            enemies_->keys.emplace_back(&ui_.MakeImage("Key " + std::to_string(i + 1), hud,
                                                       At({0, 1}, {60.0f + 70.0f * i, -120}, {56, 56}), "spr_key")
                                             ->gameObject());
        enemies_->targetImage =
            ui_.MakeImage("Target Icon", hud, At({0.5f, 1}, {-110, -50}, {64, 64}), "spr_enemy_target");
        enemies_->txtTotalTarget = ui_.MakeLabel("Total Target", hud, At({0.5f, 1}, {40, -50}, {200, 60}), "0/0", 44);
        Button* settings =
            ui_.MakeButton("Settings Button", hud, At({1, 1}, {-60, -140}, {90, 90}), "", "spr_settings");
        OnClick(settings, scene_, "SettingsScreen", [](VQ::GameManager& g) { g.SettingsScreen(); });
        director_->ammoText = ui_.MakeLabel("Ammo", hud, At({1, 0}, {-230, 340}, {200, 60}), "0", 40);
        GameObject* headshot =
            &ui_.MakeImage("Headshot", hud, At({0.5f, 0.75f}, {0, 0}, {420, 120}), "spr_headshot")->gameObject();
        // The director's ShowHeadshotFeedback only switches this object on, so it has to start
        // hidden for the first head shot to show anything.
        headshot->SetActive(false);
        director_->headshotFeedback = headshot;
        director_->damageIndicatorManager =
            ui_.MakeRect("Damage Indicators", hud, Fill())->AddComponent<DamageIndicatorManager>();
        gameplay::BuildCrosshair(ui_, hud, base_.gameplay.crosshair);

        // The coin balance sits on a canvas of its own, shown over the level-end screens too.
        GameObject* second = ui_.MakeCanvas("Second Canvas", 3);
        scene_->secondCanvas = second;
        Image* coinIcon =
            ui_.MakeImage("Coin Icon", second->transform(), At({1, 1}, {-260, -50}, {56, 56}), "spr_coin");
        scene_->coinsTarget = &coinIcon->transform();
        enemies_->txtCoins = ui_.MakeLabel("Coins", second->transform(), At({1, 1}, {-120, -50}, {200, 60}), "0", 40,
                                           TextAnchor::MiddleLeft);
        // The same label is reachable from both managers: EnemyManager through txtCoins, the scene
        // manager through its list of coin labels.
        scene_->coins.emplace_back(enemies_->txtCoins.get());
    }

    // Order 1 puts the controls over the HUD at 0 and under the screens at 2. A full-size screen
    // that takes touches therefore covers the fire button while it is open.
    void BuildControls() {
        controls_ = ui_.MakeCanvas("Controls Canvas", 1);
        // Both managers refer to this one canvas, and both references are used: the director
        // switches it through CF2, while SniperPost brings it back through cf2Canvas when a wave
        // is out.
        scene_->CF2 = controls_;
        enemies_->cf2Canvas = controls_;
        Transform& root = controls_->transform();
        // Kept in a field because its press and release handlers need the controller, which does
        // not exist until BuildPlayer.
        fire_ = ui_.MakeButton("Fire Button", root, At({1, 0}, {-230, 200}, {220, 220}), "", "spr_fire_button");
        director_->shootBtn = &fire_->gameObject();
        // Same anchor, offset and size as the fire button, because the director's ShowReloadButton
        // swaps the two in place. It starts hidden to match a rifle that is not reloading. It is a
        // plain image with no click handler: it shows a state and starts nothing.
        GameObject* reload =
            &ui_.MakeImage("Reload Button", root, At({1, 0}, {-230, 200}, {220, 220}), "spr_reload_button")
                 ->gameObject();
        reload->SetActive(false);
        director_->reloadBtn = reload;
        // Weapon-switch buttons: this scene has the rifle only, so both stay hidden.
        scene_->sniperGun =
            &ui_.MakeButton("Sniper Switch", root, At({0, 0}, {140, 340}, {160, 90}), "RIFLE")->gameObject();
        scene_->pistolGun =
            &ui_.MakeButton("Pistol Switch", root, At({0, 0}, {140, 240}, {160, 90}), "PISTOL")->gameObject();
    }

    // Makes a full-size panel and returns it inactive. The caller has to store the pointer with a
    // manager, or nothing could show the screen later.
    GameObject* Screen(const std::string& name, Transform& root, Color tint) {
        Image* panel = ui_.MakeImage(name, root, Fill(), "spr_panel", tint);
        panel->raycastTarget = true;  // a screen over the game takes every touch
        panel->gameObject().SetActive(false);
        return &panel->gameObject();
    }

    // Order 2 lies between the controls at 1 and the coin balance at 3. The level-complete,
    // level-fail, progression and settings screens stored in EnemyManager are also what SniperPost
    // checks before it brings the touch controls back, so a panel left out of those fields would
    // not hold the controls back.
    void BuildScreens() {
        GameObject* canvas = ui_.MakeCanvas("Screens Canvas", 2);
        Transform& root = canvas->transform();
        VQ::EnemyManager& e = *enemies_;

        GameObject* complete = Screen("Level Complete", root, Color{0, 0, 0, 0.85f});
        Transform& c = complete->transform();
        ui_.MakeLabel("Title", c, At({0.5f, 0.85f}, {0, 0}, {900, 120}), "MISSION COMPLETE", 80);
        e.rewardText = ui_.MakeLabel("Reward", c, At({0.5f, 0.68f}, {0, 0}, {400, 80}), "", 64);
        e.killsText = ui_.MakeLabel("Kills", c, At({0.5f, 0.58f}, {-150, 0}, {260, 60}), "0", 44);
        e.headShotsText = ui_.MakeLabel("Headshots", c, At({0.5f, 0.58f}, {150, 0}, {260, 60}), "0", 44);
        scene_->bossImage = ui_.MakeImage("Boss Image", c, At({0, 0.5f}, {200, 0}, {200, 200}), "");
        scene_->levelProgressParent =
            &ui_.MakeRect("Level Progress", c, At({0.5f, 0.45f}, {0, 0}, {900, 80}))->transform();
        // The function captures nothing and makes its own factory from the world it is given. The
        // template can therefore be instantiated long after this builder, with its ui_ and assets_
        // members, has been destroyed.
        scene_->levelProgressTemplate = Prefab("Level Progress Mark", [](World& world) -> GameObject* {
            ui::Factory factory(world, world.GetSystem<AssetCatalog>());
            GameObject* mark = world.CreateGameObjectWith<RectTransform>("Level Progress Mark");
            mark->layer = layers::kUI;
            if (auto* rect = dynamic_cast<RectTransform*>(&mark->transform())) rect->sizeDelta({60, 60});
            factory.MakeImage("Tick", mark->transform(), At({0.5f, 0.5f}, {0, 0}, {40, 40}), "spr_progress_tick");
            factory.MakeImage("Highlight", mark->transform(), At({0.5f, 0.5f}, {0, 0}, {70, 70}),
                              "spr_progress_highlight");
            return mark;
        });
        Button* claim = ui_.MakeButton("Claim Button", c, At({0.5f, 0.28f}, {0, 0}, {420, 120}), "CLAIM x2");
        OnClick(claim, scene_, "ClaimRewardAdButton", [](VQ::GameManager& g) { g.ClaimRewardAdButton(); });
        Button* next = ui_.MakeButton("Continue Button", c, At({0.5f, 0.15f}, {0, 0}, {320, 90}), "Next");
        OnClick(next, scene_, "OnNextClick", [](VQ::GameManager& g) { g.OnNextClick(true); });
        next->gameObject().SetActive(false);  // shown when the count-up ends
        e.continueButton = &next->gameObject();
        Button* home = ui_.MakeButton("Home Button", c, At({0, 0}, {140, 100}, {200, 90}), "HOME");
        // The three HOME buttons differ in the text they pass: "Complete", "Fail" or "Settings",
        // which tells GoHome the screen the player left from.
        OnClick(home, scene_, "GoHome", [](VQ::GameManager& g) { g.GoHome("Complete"); });
        e.levelComplete = complete;

        GameObject* fail = Screen("Level Fail", root, Color{0.2f, 0, 0, 0.85f});
        Transform& f = fail->transform();
        ui_.MakeLabel("Title", f, At({0.5f, 0.8f}, {0, 0}, {900, 120}), "MISSION FAILED", 80);
        Button* retry = ui_.MakeButton("Retry Button", f, At({0.5f, 0.4f}, {0, 0}, {420, 120}), "RETRY");
        OnClick(retry, scene_, "RetryLevel", [](VQ::GameManager& g) { g.RetryLevel(); });
        Button* failHome = ui_.MakeButton("Home Button", f, At({0, 0}, {140, 100}, {200, 90}), "HOME");
        OnClick(failHome, scene_, "GoHome", [](VQ::GameManager& g) { g.GoHome("Fail"); });
        e.levelFail = fail;

        // Stand-in for the gun-progression panel until it is built into this scene: it ends the
        // way that panel does, with the mission director's LevelComplete.
        GameObject* progression = Screen("Progression Panel", root, Color{0, 0.05f, 0.1f, 0.9f});
        ui_.MakeLabel("Title", progression->transform(), At({0.5f, 0.75f}, {0, 0}, {900, 120}), "GUN PROGRESS", 72);
        Button* onward = ui_.MakeButton("Continue Button", progression->transform(),
                                        At({0.5f, 0.2f}, {0, 0}, {360, 110}), "CONTINUE");
        // The panel is still active when this is pressed, so the director's LevelComplete takes
        // its menu branch: it pays the level's coins, zeroes the reward, shows the loading panel
        // and loads the menu. Hiding the panel first could send the same press to the
        // level-complete screen instead.
        OnClick(onward, director_, "LevelComplete", [](VQ::SniperDirector& d) { d.LevelComplete(); });
        e.progressionPanel = progression;

        BuildSettings(root);

        Image* notice =
            ui_.MakeImage("Ad Notice", root, At({0.5f, 0.85f}, {0, 0}, {600, 110}), "spr_panel", Color{0, 0, 0, 0.7f});
        ui_.MakeLabel("Text", notice->transform(), Fill(), "AD IN 3...", 44)->raycastTarget = false;
        notice->raycastTarget = false;  // a notice over play, not a screen: touches go through
        notice->gameObject().SetActive(false);
        e.adPanel.AdPanel = notice;

        GameObject* flight = ui_.MakeRect("Coin Flight", root, At({0.5f, 0.5f}, {-22, -125}, {300, 300}));
        for (int i = 0; i < base_.gameplay.directorHud.coinIcons; ++i) {
            // The step is 36 degrees in radians, so ten icons close a ring of radius 60 around the
            // centre. Icon 0 sits at (60, 0) and icon 5 at about (-60, 0); an eleventh would land
            // on the first.
            const float angle = 0.6283185f * static_cast<float>(i);
            Image* icon =
                ui_.MakeImage("Coin " + std::to_string(i + 1), flight->transform(),
                              At({0.5f, 0.5f}, {60 * std::cos(angle), 60 * std::sin(angle)}, {56, 56}), "spr_coin");
            // Scaled to nothing but left active, so the coins stay invisible until something
            // scales them up.
            icon->transform().localScale(Vector3::zero);
        }
        scene_->coinParent = flight;

        // Opaque and taking touches, so no button beneath can be pressed while the next scene
        // loads. The director shows it just before it asks for the menu.
        Image* loading = ui_.MakeImage("Loading Panel", root, Fill(), "spr_panel", Color{0, 0, 0, 1});
        loading->raycastTarget = true;
        ui_.MakeLabel("Loading", loading->transform(), At({0.5f, 0.5f}, {0, 0}, {600, 100}), "LOADING...", 60);
        loading->gameObject().SetActive(false);
        e.loadingPanel = &loading->gameObject();
    }

    void BuildSettings(Transform& canvas) {
        VQ::GameManager& g = *scene_;
        GameObject* panel = Screen("Settings Screen", canvas, Color{0, 0, 0, 0.8f});
        Transform& s = panel->transform();
        ui_.MakeLabel("Title", s, At({0.5f, 0.88f}, {0, 0}, {600, 100}), "SETTINGS", 70);
        ui_.MakeLabel("Music Label", s, At({0.5f, 0.72f}, {-380, 0}, {300, 60}), "Music", 40);
        g.soundSlider = ui_.MakeSlider("Music Slider", s, At({0.5f, 0.72f}, {120, 0}, {600, 40}), 0, 1, 0.5f);
        // The new value is ignored: ChangeSoundSettings takes no argument, so the manager has to
        // get the level from the slider itself. That is why soundSlider is assigned before the
        // listener is attached. The effects slider below works the same way.
        g.soundSlider->onValueChanged.AddPersistentListener(
            [target = Ref<VQ::GameManager>(scene_)](float) {
                if (target) target->ChangeSoundSettings();
            },
            scene_, "ChangeSoundSettings");
        ui_.MakeLabel("SFX Label", s, At({0.5f, 0.62f}, {-380, 0}, {300, 60}), "Sound", 40);
        g.sfxSlider = ui_.MakeSlider("SFX Slider", s, At({0.5f, 0.62f}, {120, 0}, {600, 40}), 0, 1, 0.5f);
        g.sfxSlider->onValueChanged.AddPersistentListener(
            [target = Ref<VQ::GameManager>(scene_)](float) {
                if (target) target->ChangeSFX();
            },
            scene_, "ChangeSFX");
        Button* on = ui_.MakeButton("Haptics On", s, At({0.5f, 0.45f}, {-120, 0}, {200, 90}), "ON");
        OnClick(on, scene_, "ToggleHaptics", [](VQ::GameManager& x) { x.ToggleHaptics(1); });
        Button* off = ui_.MakeButton("Haptics Off", s, At({0.5f, 0.45f}, {120, 0}, {200, 90}), "OFF");
        OnClick(off, scene_, "ToggleHaptics", [](VQ::GameManager& x) { x.ToggleHaptics(0); });
        // The manager gets both button images and both looks, so it can show which haptics choice
        // is active by swapping sprites. Each image belongs to the button that passes the matching
        // value: 1 for on, 0 for off.
        g.onBtnImg = on->gameObject().GetComponent<Image>();
        g.offBtnImg = off->gameObject().GetComponent<Image>();
        g.onBtn = assets_.Get<Sprite>("spr_button");
        g.offBtn = assets_.Get<Sprite>("spr_panel");
        const char* qualities[] = {"LOW", "MID", "HIGH"};
        for (int q = 0; q < 3; ++q) {
            Button* quality = ui_.MakeButton(std::string("Quality ") + qualities[q], s,
                                             At({0.5f, 0.32f}, {-240.0f + 240.0f * q, 0}, {200, 90}), qualities[q]);
            // q is captured by value, so each button keeps its own number: 0 for LOW, 1 for MID, 2
            // for HIGH. Captured by reference, it would refer to a loop variable that no longer
            // exists when the button is pressed. The same number spaces the buttons, at -240, 0
            // and 240 from the centre.
            quality->onClick.AddPersistentListener(
                [target = Ref<VQ::GameManager>(scene_), q] {
                    if (target) target->ChangeQualitySettings(q);
                },
                scene_, "ChangeQualitySettings");
        }
        g.medKitButton = ui_.MakeButton("Med Kit Button", s, At({0.5f, 0.17f}, {-230, 0}, {340, 100}), "MED KIT");
        OnClick(g.medKitButton.get(), scene_, "HealthRewardAdButton",
                [](VQ::GameManager& x) { x.HealthRewardAdButton(); });
        Button* resume = ui_.MakeButton("Resume Button", s, At({0.5f, 0.17f}, {230, 0}, {340, 100}), "RESUME");
        OnClick(resume, scene_, "CloseSettingsScreen", [](VQ::GameManager& x) { x.CloseSettingsScreen(); });
        Button* home = ui_.MakeButton("Home Button", s, At({0, 0}, {140, 100}, {200, 90}), "HOME");
        OnClick(home, scene_, "GoHome", [](VQ::GameManager& x) { x.GoHome("Settings"); });
        enemies_->settingsScreen = panel;
    }

    // The sniper: the gameplay scene's male agent, standing at its post with the rifles.
    void BuildPlayer() {
        const content::PlayerContent& s = base_.gameplay.player2;
        GameObject* root = Object("Sniper");
        root->tag = "Player";
        root->layer = layers::kPlayer;
        Transform& t = root->transform();
        // The agent returned here goes to the controller further down; SniperPost later warps the
        // sniper through it when the level changes.
        NavMeshAgent* agent = gameplay::AddPlayerBody(*root, s);
        auto* animator = root->AddComponent<Animator>();
        for (const char* b :
             {"run", "sprint", "Cover", "coverright", "coverleft", "covertallright", "covertallleft", "crouch"})
            animator->AddParameter(b, AnimatorParameterType::Bool);
        for (const char* tr : {"Help", "Reload", "Die"}) animator->AddParameter(tr, AnimatorParameterType::Trigger);
        animator->AddState("Idle");
        auto* source = root->AddComponent<fl::AudioSource>();
        // The source stays silent until something plays it. It is also listed with the scene
        // manager's effect sources, since the manager has no other reference to it from this
        // build.
        source->playOnAwake = false;
        scene_->sfxSources.emplace_back(source);

        GameObject* model = Object("Model", &t);
        auto* skin = Object("Body", &model->transform())->AddComponent<SkinnedMeshRenderer>();
        skin->sharedMesh = s.build.mesh;
        // front() on an empty list is undefined, so without a male material in the design the skin
        // keeps its default one.
        if (!design_.maleMaterial.empty()) skin->sharedMaterial(design_.maleMaterial.front().asset);
        auto* arms = Object("Arms", &model->transform())->AddComponent<SkinnedMeshRenderer>();
        // The arms are a second mesh whose name is derived from the body's: a body called "agent"
        // needs an "agent_arms" beside it. The controller gets the body in playerSkins and the
        // arms in skinsToShowOnAim, so the two can be shown separately.
        arms->sharedMesh = s.build.mesh + "_arms";
        // Each offset is relative to the bone before it. The hips stand at 0.95, the spine at 1.30
        // and the head at 1.65, with the right hand at 1.20, so moving one bone shifts the ones
        // hung below it.
        Transform* hips = gameplay::Bone(world_, *animator, HumanBodyBones::Hips, t, {0, 0.95f, 0});
        Transform* spine = gameplay::Bone(world_, *animator, HumanBodyBones::Spine, *hips, {0, 0.35f, 0});
        gameplay::Bone(world_, *animator, HumanBodyBones::Head, *spine, {0, 0.35f, 0});
        Transform* hand = gameplay::Bone(world_, *animator, HumanBodyBones::RightHand, *spine, {0.3f, -0.1f, 0.3f});
        skin->rootBone = hips;
        // The holstered rifle on the back, shown where the level asks for it.
        GameObject* holster = Object("Holstered Rifle", spine);
        holster->AddComponent<MeshRenderer>()->mesh = "rifle";
        enemies_->playerSniper = holster;

        // The pivot of the whole aim. The shot origin sits at this point, 1.5 above the feet, and
        // the look-at point 10 in front of it, both as children, so turning this one object swings
        // the camera, the aim and the line of fire together.
        GameObject* cameraTarget = Object("CameraTarget", &t);
        cameraTarget->transform().localPosition({0, 1.5f, 0});
        GameObject* shootOrigin = Object("ShootOrigin", &cameraTarget->transform());
        GameObject* lookAt = Object("LookAt", &cameraTarget->transform());
        lookAt->transform().localPosition({0, 0, 10});
        GameObject* camObject = Object("Sniper Camera");
        auto* camera = camObject->AddComponent<VirtualCamera>();
        camera->follow = &cameraTarget->transform();
        camera->lookAt = &lookAt->transform();
        camera->body = VirtualCameraBody::ThirdPersonFollow;
        camera->aim = VirtualCameraAim::HardLookAt;
        camera->thirdPersonFollow = s.camera;

        // The rig needs the spine, the hand and the look-at point, so it is built after all three;
        // its constraints are then handed to the controller below.
        const gameplay::PlayerRig rig = gameplay::BuildPlayerRig(world_, t, *spine, *hand, lookAt->transform());

        auto* controller = root->AddComponent<ThirdPersonController>();
        // Assigns just the design part of the controller, leaving its runtime fields alone. It
        // comes before the individual assignments so that they are not overwritten by the
        // content's values. The weapon, health and boss records below are copied in the same way.
        static_cast<ThirdPersonControllerDesign&>(*controller) = s.controller;
        controller->agent = agent;
        controller->playerWeaponType = WeaponType::Sniper;
        controller->playerSkins.emplace_back(skin);
        controller->skinsToShowOnAim.emplace_back(arms);
        controller->leftHandIk = rig.leftHand;
        controller->bodyAimIk = rig.bodyAim;
        controller->aimIk = rig.weaponAim;
        controller->virtualCamera = camera;
        controller->cameraTarget = cameraTarget;
        controller->lookAtTarget = lookAt;
        controller->shootOrigin = &shootOrigin->transform();
        GameObject* bulletSpawn = Object("BulletSpawn", hand);
        bulletSpawn->transform().localPosition({0, 0.05f, 0.35f});
        controller->bulletSpawn = &bulletSpawn->transform();
        controller->coverLayer = layers::Mask(layers::kCover);
        controller->layermaskForShooting = layers::kPlayerShotIgnore;
        // The rifles made in the loop below follow the order of this same list, so index i in
        // gunData and index i in the controller's sniper list mean the same gun.
        controller->gunData = base_.guns.snipers;
        GameObject* rack = Object("Weapons", hand);
        for (const auto& gun : base_.guns.snipers) {
            GameObject* go = Object(gun->gunName, &rack->transform());
            go->AddComponent<MeshRenderer>();
            auto* rifle = go->AddComponent<Sniper>();
            controller->sniper.emplace_back(rifle);
            rifle->type = WeaponType::Sniper;
            rifle->weaponName = gun->gunName;
            static_cast<WeaponDesign&>(*rifle) = base_.gameplay.sniper;
            // The explicit template argument makes the rifle be treated as its design part, whose
            // fields the table describes. It has to follow the copy above, which would otherwise
            // overwrite the resolved handles.
            design::ResolveAssets<WeaponDesign>(*rifle, WeaponDesign::Fields(), assets_);
            rifle->ignoreLayer = layers::kPlayerShotIgnore;
            // The rifle refers to the shared gun record, which the menu scene reads too, so both
            // scenes work from the same gun data.
            rifle->gunDetails = gun;
            GameObject* flash = Object("Muzzle Flash", &go->transform());
            auto* particles = flash->AddComponent<ParticleSystem>();
            particles->main.loop = false;
            particles->main.duration = 0.1f;
            // A burst of a tenth of a second that does not loop, hidden here so that no flash
            // shows before a shot.
            flash->SetActive(false);
            rifle->muzzleFlash = flash;
        }
        // Press, slide and release on the fire button: raise, steer, fire.
        Ref<ThirdPersonController> handle(controller);
        fire_->onPointerDown.AddPersistentListener(
            [handle] {
                if (handle) handle->OnPointerDown();
            },
            controller, "OnPointerDown");
        fire_->onPointerUp.AddPersistentListener(
            [handle] {
                if (handle) handle->OnPointerUp();
            },
            controller, "OnPointerUp");

        auto* health = root->AddComponent<PlayerHealth>();
        static_cast<GlobalHealthDesign&>(*health) = s.health;
        static_cast<PlayerHealthDesign&>(*health) = s.playerHealth;
        Transform& hud = hud_->transform();
        Image* back = ui_.MakeImage("Health Bar", hud, At({0, 1}, {250, -250}, {400, 40}), "spr_health_bar",
                                    Color{0.15f, 0.15f, 0.15f, 0.8f});
        Image* bar =
            ui_.MakeImage("Health Fill", back->transform(), Fill(), "spr_health_bar", Color{0.2f, 0.85f, 0.3f, 1});
        // A filled image can be cut off from one side, so the bar can follow the health without
        // resizing its rectangle.
        bar->type = Image::Type::Filled;
        bar->fillMethod = Image::FillMethod::Horizontal;
        health->HealthImage = bar;
        health->healthText = ui_.MakeLabel("Health Text", back->transform(), Fill(), "100", 28);
        Image* blood = ui_.MakeImage("Blood", hud, Fill(), "spr_blood", Color{1, 1, 1, 0.6f});
        blood->gameObject().SetActive(false);
        health->bloodImage = blood;
        // Both objects come from BuildHud. The checks keep a null reference from being followed if
        // that step did not set them.
        if (enemies_->targetImage) health->targetImage = &enemies_->targetImage->gameObject();
        if (enemies_->txtLevelNo) health->lvlImage = &enemies_->txtLevelNo->gameObject();

        // What the Warden's sight ray looks for: it is cast at the sniper's feet against the
        // "Default" layer only and must meet something tagged "Player". Low, so the sniper's own
        // shots, which leave from the eyes, never meet it.
        GameObject* sight = Object("Boss Sight Target", &t);
        sight->tag = "Player";
        sight->layer = layers::kDefault;
        // With a radius of 0.35 around a height of 0.3, the sphere reaches up to 0.65, well below
        // the shot origin at 1.5. Raising it or making it larger would bring it nearer the
        // sniper's own line of fire. As a trigger it pushes nothing away.
        sight->transform().localPosition({0, 0.3f, 0});
        sight->AddComponent<SphereCollider>(0.35f)->isTrigger(true);

        // The director answers its three player queries with this object, and its
        // AlertNearbyEnemies does nothing while it is unset.
        director_->player = root;
        scene_->Player = &t;
        controller_ = controller;
        if (director_->damageIndicatorManager) director_->damageIndicatorManager->localPlayer = &t;
    }

    // ---- levels ----

    GameObject* Named(const std::string& name, const std::string& usedBy) {
        // An empty name means the content asks for nothing and gives null without a message; an
        // unknown name is logged and also gives null. Callers therefore have to cope with null in
        // both cases. Names resolve within the level being built, because the map is cleared
        // between levels.
        if (name.empty()) return nullptr;
        if (auto it = named_.find(name); it != named_.end()) return it->second;
        Log::Error("scene Sniper: " + usedBy + " names \"" + name + "\", which the level does not have; left empty");
        return nullptr;
    }
    std::vector<Ref<Transform>> Points(const std::vector<std::string>& names, const std::string& usedBy) {
        // Names that do not resolve are dropped and the list closes up: three names with the
        // middle one unknown give two points, so an index here need not match the index in the
        // content.
        std::vector<Ref<Transform>> out;
        for (const auto& n : names)
            if (GameObject* go = Named(n, usedBy)) out.emplace_back(&go->transform());
        return out;
    }
    void Place(GameObject& go, const content::Pose& pose) {
        // Content poses are written as if each level stood at the origin; the offset moves them to
        // the level's own stretch. A point at x 10 in the level with index 2 ends up at 330.
        go.transform().SetPositionAndRotation(pose.position + offset_, Quaternion::Euler(pose.rotation));
    }

    // Geometry and points are entered by name before the waves are built, because enemies and the
    // boss look up their cover and paths while they are created. The controller has to exist
    // already, so that the current level can place the sniper.
    void BuildLevel(const content::SniperLevelContent& data, int index) {
        const content::LevelData& level = data.level;
        // Levels may reuse each other's names, so the entries must not carry over. Within one
        // level a repeated name keeps the later object, and a point replaces a box of the same
        // name.
        named_.clear();
        // Index 0 stays at the origin, index 1 starts at x 160 and index 2 at 320. A level whose
        // floor is wider than the spacing would run into its neighbour.
        offset_ = Vector3{kLevelSpacing * static_cast<float>(index), 0, 0};
        const std::string title = "Sniper Level " + std::to_string(index + 1);
        // Beside the level object, so the navmesh baked right after the build sees every floor.
        GameObject* geometry = Object(title + " Geometry");
        // Boxes are registered as well as points, so an enemy's cover can name a piece of geometry
        // directly.
        for (const auto& box : level.geometry)
            named_[box.name] = gameplay::BuildGeometryBox(world_, assets_, box, geometry->transform(), offset_);
        GameObject* root = Object(title + " " + level.name, &levelsRoot_->transform());
        Transform& r = root->transform();
        GameObject* points = Object("Points", &r);
        for (const auto& point : level.points) {
            GameObject* go = Object(point.name, &points->transform());
            Place(*go, point.pose);
            named_[point.name] = go;
        }

        fl::Level record;
        record.levelObject = root;
        record.forceGoToMenu = data.forceGoToMenu;
        record.isBossLevel = data.isBossLevel;
        record.showSniperHolster = data.showSniperHolster;
        record.hasKeys = data.hasKeys;
        record.showMiniBossTarget = data.showMiniBossTarget;
        // If the name does not resolve, the spawn point stays empty. The post made below is then
        // empty too, and TakePost leaves the sniper where it stands while still applying the
        // camera settings.
        if (GameObject* post = Named(level.record.startingPosPlayer2.name, level.file + " startingPosPlayer2"))
            record.PlayerSpawnPoint = &post->transform();
        for (size_t w = 0; w < level.waves.size(); ++w) {
            const content::WaveData& waveData = level.waves[w];
            GameObject* waveObject = Object("Wave " + std::to_string(w + 1), &r);
            for (const auto& enemy : waveData.enemies) BuildEnemy(enemy, waveObject->transform());
            // The boss's wave number counts from zero while object names count from one: a boss
            // with wave 1 belongs in the object called "Wave 2".
            if (data.boss && data.boss->wave == static_cast<int>(w)) BuildBoss(*data.boss, waveObject->transform());
            // Waves start hidden, each as one object, so a whole group can be brought out at once.
            // SniperPost reads this state as well: a wave active from the start would bring the
            // touch controls up with the level.
            waveObject->SetActive(false);
            fl::Wave wave;
            wave.adTime = waveData.record.adTime;
            wave.noOfEnemies = waveData.record.noOfEnemies;
            // The wave's record and its object go into two parallel lists, so one wave number
            // indexes both. Skipping either push would pair later waves with the wrong data.
            record.Waves.push_back(wave);
            record.wavesObject.emplace_back(waveObject);
        }
        root->SetActive(false);  // EnemyManager shows the level it plays
        // The record is moved from here, so its spawn point is read back below through the stored
        // copy and no longer through the local variable.
        enemies_->Level.push_back(std::move(record));

        VQ::SniperPost::Post post;
        post.at = enemies_->Level.back().PlayerSpawnPoint;
        post.defaultFOV = level.record.defaultFOV;
        // The post keeps the first wave's camera angles, one entry per weapon type to choose from;
        // a level without waves leaves the list empty, since front() on an empty list is
        // undefined.
        if (!level.waves.empty()) post.cameraAngles = level.waves.front().record.cameraAngles;
        posts_.push_back(post);
        // Puts the sniper at the level being played during the build, before SniperPost's Start
        // has run. Other levels just record their posts.
        if (index == current_ && controller_ && post.at)
            controller_->transform().SetPositionAndRotation(post.at->position(), post.at->rotation());
    }

    void BuildEnemy(const content::EnemyData& e, Transform& parent) {
        const content::EnemyTuning& t = e.tuning;
        // Copied for the same reason as the director's design: resolving writes asset handles, and
        // the tuning belongs to const content. The skin material and the health bar below must
        // come from this copy, not from t.build.
        content::EnemyBuild build = t.build;
        design::ResolveAssets(build, content::EnemyBuild::Fields(), assets_);
        GameObject* root = Object(e.name, &parent);
        Place(*root, e.pose);
        root->tag = "Enemy";
        root->layer = layers::kEnemy;
        Transform& r = root->transform();
        // The pieces build on each other: the root gives the animator for the skeleton, the
        // skeleton gives the hand for the gun, and the brain is added last because it takes the
        // root parts, skin, gun and HUD together.
        const gameplay::SoldierRoot parts = gameplay::AddSoldierRoot(*root, t);
        GameObject* model = Object("Model", &r);
        auto* skin = Object("Body", &model->transform())->AddComponent<SkinnedMeshRenderer>();
        // The mesh name is made from the enemy's kind, so a new kind needs a mesh named "enemy_"
        // followed by the text ToString gives for it.
        skin->sharedMesh = std::string("enemy_") + content::ToString(t.kind);
        skin->sharedMaterial(build.skinMaterial);
        const gameplay::SoldierSkeleton bones =
            gameplay::BuildSoldierSkeleton(world_, *parts.animator, *skin, model->transform(), t);
        const gameplay::SoldierGun gun = gameplay::BuildSoldierGun(world_, *bones.hand);
        const gameplay::SoldierHud hud = gameplay::BuildSoldierHud(world_, ui_, r, build.healthBar);
        EnemyAI* brain = gameplay::AddSoldierBrain(*root, t, assets_, parts, *skin, gun, hud);
        // The pointer says where in the content this enemy comes from, so a logged bad name can be
        // traced to its entry. Unknown path points are left out and the rest are still used.
        brain->pathPoints = Points(e.path, e.pointer + " path");
        if (GameObject* cover = Named(e.cover, e.pointer + " cover")) brain->coverPoint = &cover->transform();
    }

    // The Warden: the stand-alone shotgun boss, its hits and its death wired by BossLink.
    void BuildBoss(const content::ShotgunBossData& b, Transform& parent) {
        GameObject* root = Object(b.name, &parent);
        Place(*root, b.pose);
        root->tag = "Enemy";
        root->layer = layers::kEnemy;
        // Kinematic, so the physics step does not push or drop the boss while its agent moves it.
        root->AddComponent<Rigidbody>()->isKinematic(true);
        root->AddComponent<NavMeshAgent>();
        auto* animator = root->AddComponent<Animator>();
        animator->AddParameter("Speed", AnimatorParameterType::Float);
        for (const char* p : {"IsDead", "IsInCover", "IsShooting"})
            animator->AddParameter(p, AnimatorParameterType::Bool);
        for (const char* p : {"Shoot", "Hit", "Die"}) animator->AddParameter(p, AnimatorParameterType::Trigger);
        auto* source = root->AddComponent<fl::AudioSource>();
        source->playOnAwake = false;
        auto* skin = Object("Body", &root->transform())->AddComponent<SkinnedMeshRenderer>();
        skin->sharedMesh = "enemy_boss";
        // Hit colliders: body and head, on the enemies' layer like every enemy's.
        GameObject* bodyHit = Object("Body Hit", &root->transform());
        bodyHit->layer = layers::kEnemy;
        bodyHit->tag = "Enemy";
        bodyHit->transform().localPosition({0, 1.1f, 0});
        // The box is 1.0 high around 1.1 and so covers 0.6 to 1.6. The head sphere covers 1.59 to
        // 1.91, so the two just overlap and leave no gap at the neck. Move one and the other has
        // to follow.
        bodyHit->AddComponent<BoxCollider>(Vector3{0.6f, 1.0f, 0.4f});
        GameObject* headHit = Object("Head Hit", &root->transform());
        headHit->layer = layers::kEnemy;
        headHit->tag = "Enemy";
        headHit->transform().localPosition({0, 1.75f, 0});
        headHit->AddComponent<SphereCollider>(0.16f);
        GameObject* muzzle = Object("Shotgun Muzzle", &root->transform());
        muzzle->transform().localPosition({0.25f, 1.4f, 0.6f});
        auto* boss = root->AddComponent<BossAI>();
        static_cast<BossAIDesign&>(*boss) = b.design;
        boss->waypoints = Points(b.waypoints, b.pointer + " waypoints");
        for (const std::string& spot : b.coverSpots) {
            // Unlike waypoints, cover spots keep their places: an empty or unknown name adds a
            // null entry instead of being dropped. With three names and the second one empty, the
            // third is still at index 2, so code that goes through the list has to expect nulls.
            GameObject* go = spot.empty() ? nullptr : Named(spot, b.pointer + " coverSpots");
            boss->coverSpots.emplace_back(go ? &go->transform() : nullptr);
        }
        boss->gunFirePoint = &muzzle->transform();
        // Shots and hits share one source, so a setting changed on it affects both sounds.
        boss->shootAudioSource = source;
        boss->hitAudioSource = source;
        boss->shootSound = assets_.Get<AudioClip>("sfx_enemy_shot");
        // Added after the brain it refers to has been set up.
        root->AddComponent<BossLink>()->boss = boss;
    }

    World& world_;
    const content::GameContent& base_;
    const content::SniperContent& sniper_;
    AssetCatalog& assets_;
    // Declared after assets_ because its constructor takes assets_, and members are initialised in
    // the order of declaration, whatever order the initialiser list shows.
    ui::Factory ui_;
    GameManagerDesign design_;
    // These point into the vectors of sniper_, which must not change while the builder is at work.
    std::vector<const content::SniperLevelContent*> levels_;
    int current_ = 0;
    VQ::SniperDirector* director_ = nullptr;
    VQ::GameManager* scene_ = nullptr;
    VQ::EnemyManager* enemies_ = nullptr;
    fl::AudioSource* music_ = nullptr;
    GameObject* hud_ = nullptr;
    GameObject* controls_ = nullptr;
    GameObject* levelsRoot_ = nullptr;
    Button* fire_ = nullptr;
    ThirdPersonController* controller_ = nullptr;
    std::vector<VQ::SniperPost::Post> posts_;
    // Holds the names of the level currently being built, geometry and points together.
    std::map<std::string, GameObject*> named_;
    Vector3 offset_;
};

}  // namespace

void BuildSniperScene(World& world, const content::GameContent& base, const content::SniperContent& sniper) {
    // The destructor ends the build on each way out, including the early return for content
    // without levels and an exception. The builder below is a temporary, destroyed at the end of
    // its own statement, so it is gone before EndBuild runs.
    struct Build {
        World& w;
        explicit Build(World& world) : w(world) { w.BeginBuild(); }
        ~Build() { w.EndBuild(); }
    } build(world);
    SniperBuilder(world, base, sniper).Build();
}

bool RegisterSniperScene(World& world, const ContentPaths& paths, std::shared_ptr<const content::GameContent> base) {
    std::error_code ec;
    // base is tested first because the load below dereferences it. Passing ec selects the form of
    // exists that reports file system errors without throwing; such an error counts as a missing
    // file. False tells the caller that no sniper scene was registered.
    if (!base || !std::filesystem::exists(paths.File("sniper/chapters.json"), ec)) return false;
    // Loaded once, at registration; each later build of the scene reuses the same records and does
    // not read the files again.
    auto sniper = std::make_shared<const content::SniperContent>(content::LoadSniperContent(paths, *base));
    if (!sniper->problems.empty())
        Log::Warning("sniper content: " + std::to_string(sniper->problems.size()) +
                     " problem(s) found (each logged above); the scene is built from what is valid");
    // The builder function holds both records by shared pointer, so they stay alive for as long as
    // the scene is registered, even after the caller has let go of base. Capturing them by
    // reference would leave it pointing at variables that end with this function.
    world.scenes().Register(kSniperSceneName, [base, sniper](World& w) { BuildSniperScene(w, *base, *sniper); });
    return true;
}

}  // namespace fl
