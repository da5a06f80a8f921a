// The camera, the HUD and control canvases, the crosshair and the result and settings screens.
#include <cmath>
#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/kits/CameraBrain.h"
#include "engine/kits/DamageIndicatorManager.h"
#include "engine/kits/VirtualCamera.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/menus/screen/FadeInOutUI.h"
#include "scenes/GameLayers.h"
#include "scenes/gameplay/Crosshair.h"
#include "scenes/gameplay/SceneBuilder.h"

namespace fl::gameplay {

using ui::At;
using ui::Fill;

namespace {

// The director outlives every button of its scene, so bindings hold it by handle.
template <class F>
void Bind(UIEvent<>& event, GameManager* director, const char* method, F call) {
    // The listener copies this handle and asks it for the director at every event, so an event
    // that finds no director does nothing. The method name travels beside the lambda as plain
    // text, so a changed call needs its name changed by hand as well.
    Ref<GameManager> target(director);
    event.AddPersistentListener(
        [target, call] {
            if (GameManager* g = target.get()) call(*g);
        },
        director, method);
}

}  // namespace

// Keeps the camera object in cameraObject_ because BuildCutScene later hands it to the cut scene
// as its main camera. This therefore has to run before BuildLevel for a level with a cut scene.
// The director gets the brain rather than the camera.
void SceneBuilder::BuildCamera() {
    cameraObject_ = Object("Main Camera");
    cameraObject_->tag = "MainCamera";
    cameraObject_->transform().SetPositionAndRotation({0, 2, -25}, Quaternion::identity);
    cameraObject_->AddComponent<Camera>();
    cameraObject_->AddComponent<AudioListener>();
    auto* brain = cameraObject_->AddComponent<CameraBrain>();
    brain->defaultBlend = {CameraBlendStyle::EaseInOut, 2};
    director_->cameraBrain = brain;
}

// Builds one bar and hands back three things: the fill and the label through the reference
// parameters, and the dark back image's object as the result. Fill and label are children of the
// back, so switching the returned object off takes the whole bar with it. The anchor is the top
// left corner, so a negative y moves the bar down.
GameObject* SceneBuilder::BuildHealthBar(const std::string& owner, Transform& hud, float y, Image*& bar, Text*& label) {
    Image* back = ui_.MakeImage("Health Bar (" + owner + ")", hud, At({0, 1}, {250, y}, {400, 40}), "spr_health_bar",
                                Color{0.15f, 0.15f, 0.15f, 0.8f});
    bar = ui_.MakeImage("Health Fill", back->transform(), Fill(), "spr_health_bar", Color{0.2f, 0.85f, 0.3f, 1});
    // A filled image is shortened through its fill amount while its rect keeps the full size, so
    // the sprite is cut off from one side instead of being squeezed.
    bar->type = Image::Type::Filled;
    bar->fillMethod = Image::FillMethod::Horizontal;
    label = ui_.MakeLabel("Health Text", back->transform(), Fill(), "100", 28);
    return &back->gameObject();
}

// Makes the HUD canvas first, since everything below hangs on it, and stores the widgets in the
// director's fields as it goes. The starting texts are placeholders until the director writes to
// them. The canvases of this file are numbered 0 for the HUD, 1 for the controls and 2 for the
// screens, which have to cover the game.
void SceneBuilder::BuildHud() {
    GameManager& g = *director_;
    mainCanvas_ = ui_.MakeCanvas("HUD Canvas", 0);
    Transform& hud = mainCanvas_->transform();
    g.mainCanvas = mainCanvas_;

    g.txtLevelNo =
        ui_.MakeLabel("Level No", hud, At({0, 1}, {160, -50}, {300, 60}), "Level 1", 40, TextAnchor::MiddleLeft);
    // The icon count comes from the content data. Icons stand 70 apart and are 56 wide, which
    // leaves a gap of 14: the first is at x 60, the second at 130, the third at 200. They enter
    // g.keys from left to right, so an index in that list is also a place in the row.
    for (int i = 0; i < content_.gameplay.directorHud.keyIcons; ++i)
        g.keys.emplace_back(&ui_.MakeImage("Key " + std::to_string(i + 1), hud,
                                           At({0, 1}, {60.0f + 70.0f * i, -120}, {56, 56}), "spr_key")
                                 ->gameObject());

    g.targetImage = ui_.MakeImage("Target Icon", hud, At({0.5f, 1}, {-110, -50}, {64, 64}), "spr_enemy_target");
    g.txtTotalTarget = ui_.MakeLabel("Total Target", hud, At({0.5f, 1}, {40, -50}, {200, 60}), "0/0", 44);
    GameObject* miniBossMarker =
        &ui_.MakeImage("Mini Boss Target", hud, At({0.5f, 1}, {-190, -50}, {64, 64}), "spr_miniboss_target")
             ->gameObject();
    // The marker starts hidden, and the director still gets the object, so it can show it in a
    // level that needs it.
    miniBossMarker->SetActive(false);
    g.miniBossTargetImage = miniBossMarker;

    Image* coinIcon = ui_.MakeImage("Coin Icon", hud, At({1, 1}, {-260, -50}, {56, 56}), "spr_coin");
    g.coinsTarget = &coinIcon->transform();
    g.txtCoins = ui_.MakeLabel("Coins", hud, At({1, 1}, {-120, -50}, {200, 60}), "0", 40, TextAnchor::MiddleLeft);
    // BuildScreens adds the coin labels of the complete and fail screens to this same list, so
    // code that walks it reaches those counters together with this one.
    g.coins.emplace_back(g.txtCoins.get());

    Button* settings = ui_.MakeButton("Settings Button", hud, At({1, 1}, {-60, -140}, {90, 90}), "", "spr_settings");
    Bind(settings->onClick, director_, "SettingsScreen", [](GameManager& d) { d.SettingsScreen(); });

    g.ammoText = ui_.MakeLabel("Ammo", hud, At({1, 0}, {-230, 340}, {200, 60}), "0", 40);

    // Shown on a head shot, then faded out and hidden by its fade (which also hides it at start).
    GameObject* headshot =
        &ui_.MakeImage("Headshot", hud, At({0.5f, 0.75f}, {0, 0}, {420, 120}), "spr_headshot")->gameObject();
    // The picture lies over the play area, so its group lets touches through; otherwise a head
    // shot could block aiming for as long as the picture shows.
    headshot->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    auto* headshotFade = headshot->AddComponent<FadeInOutUI>();
    // One showing takes 1.65 in all: 0.15 to fade in, 1 at full strength and 0.5 to fade out.
    headshotFade->fadeInDuration = 0.15f;
    headshotFade->displayDuration = 1;
    headshotFade->fadeOutDuration = 0.5f;
    g.headshotFeedback = headshot;
    GameObject* defused =
        &ui_.MakeLabel("Bomb Defused", hud, At({0.5f, 0.65f}, {0, 0}, {800, 100}), "BOMB DEFUSED", 72)->gameObject();
    // This label has no fade component to hide it, unlike the headshot picture, so it has to be
    // switched off here.
    defused->SetActive(false);
    g.bombDiffuseText = defused;

    GameObject* indicators = ui_.MakeRect("Damage Indicators", hud, Fill());
    g.damageIndicatorManager = indicators->AddComponent<DamageIndicatorManager>();

    gameplay::BuildCrosshair(ui_, hud, content_.gameplay.crosshair);
}

// The controls get a canvas of their own, so the director can hide them through controlsCanvas
// while the HUD stays up, or the other way round.
void SceneBuilder::BuildControls() {
    GameManager& g = *director_;
    GameObject* canvas = ui_.MakeCanvas("Controls Canvas", 1);
    g.controlsCanvas = canvas;
    Transform& root = canvas->transform();
    // Press, slide and release: the press raises the weapon, the same finger then steers the
    // look, and the release fires.
    Button* fire = ui_.MakeButton("Fire Button", root, At({1, 0}, {-230, 200}, {220, 220}), "", "spr_fire_button");
    // Press and release do different work, so the button is bound to the two pointer events and
    // not to onClick, which would report a finished tap just once.
    Bind(fire->onPointerDown, director_, "OnShootButtonDown", [](GameManager& d) { d.OnShootButtonDown(); });
    Bind(fire->onPointerUp, director_, "OnShootButtonUp", [](GameManager& d) { d.OnShootButtonUp(); });
    g.shootBtn = &fire->gameObject();
    g.shootBtnChildImage = &ui_.MakeImage("Fire Button Inner", fire->transform(), At({0.5f, 0.5f}, {0, 0}, {140, 140}),
                                          "spr_fire_button_inner")
                                ->gameObject();
    // Uses the same anchor, offset and size as the fire button, so the two cover the same spot. It
    // starts hidden, and the director holds both objects to show one in place of the other. If the
    // fire button moves, this has to move with it.
    GameObject* reload =
        &ui_.MakeImage("Reload Button", root, At({1, 0}, {-230, 200}, {220, 220}), "spr_reload_button")->gameObject();
    reload->SetActive(false);
    g.reloadBtn = reload;
}

// Builds the full-screen panels in their hidden state and gives the director a handle to each. The
// canvas is kept in screensCanvas_ because BuildCutScene later puts its title card and black bars
// there, so this has to run before BuildLevel when a level has a cut scene.
void SceneBuilder::BuildScreens() {
    GameManager& g = *director_;
    screensCanvas_ = ui_.MakeCanvas("Screens Canvas", 2);
    Transform& root = screensCanvas_->transform();

    // Level complete: figures, the chapter bar, the doubled reward and the exits.
    Image* complete = ui_.MakeImage("Level Complete", root, Fill(), "spr_panel", Color{0, 0, 0, 0.85f});
    complete->raycastTarget = true;  // a screen over the game takes every touch
    Transform& c = complete->transform();
    ui_.MakeLabel("Title", c, At({0.5f, 0.85f}, {0, 0}, {900, 120}), "MISSION COMPLETE", 80);
    g.rewardText = ui_.MakeLabel("Reward", c, At({0.5f, 0.68f}, {0, 0}, {400, 80}), "", 64);
    g.killsText = ui_.MakeLabel("Kills", c, At({0.5f, 0.58f}, {-150, 0}, {260, 60}), "0", 44);
    g.headShotsText = ui_.MakeLabel("Headshots", c, At({0.5f, 0.58f}, {150, 0}, {260, 60}), "0", 44);
    g.coins.emplace_back(
        ui_.MakeLabel("Coins", c, At({1, 1}, {-120, -50}, {200, 60}), "0", 40, TextAnchor::MiddleLeft));
    g.levelProgressParent = &ui_.MakeRect("Level Progress", c, At({0.5f, 0.45f}, {0, 0}, {900, 80}))->transform();
    // One mark of the chapter bar: child 0 is the done tick, child 1 the highlight. The recipe
    // outlives this builder, so it takes everything from the World it builds in.
    g.levelProgressTemplate = Prefab("Level Progress Mark", [](World& world) -> GameObject* {
        ui::Factory factory(world, world.GetSystem<AssetCatalog>());
        GameObject* mark = world.CreateGameObjectWith<RectTransform>("Level Progress Mark");
        mark->layer = layers::kUI;
        // transform() returns the base type, so the size can be set only after a cast to
        // RectTransform. CreateGameObjectWith above asks for that type, which is what lets the
        // cast succeed.
        if (auto* rect = dynamic_cast<RectTransform*>(&mark->transform())) rect->sizeDelta({60, 60});
        auto* image = mark->AddComponent<Image>();
        image->sprite = factory.assets().Get<Sprite>("spr_progress_mark");
        image->raycastTarget = false;
        // The order of these two calls fixes the child indices: the tick must come first to be
        // child 0. A new child belongs after the highlight, or both indices shift.
        factory.MakeImage("Tick", mark->transform(), At({0.5f, 0.5f}, {0, 0}, {40, 40}), "spr_progress_tick");
        factory.MakeImage("Highlight", mark->transform(), At({0.5f, 0.5f}, {0, 0}, {70, 70}), "spr_progress_highlight");
        return mark;
    });
    Button* claim = ui_.MakeButton("Claim Button", c, At({0.5f, 0.22f}, {0, 0}, {420, 100}), "CLAIM x2");
    Bind(claim->onClick, director_, "ClaimRewardAdButton", [](GameManager& d) { d.ClaimRewardAdButton(); });
    Button* noThanks = ui_.MakeButton("No Thanks Button", c, At({0.5f, 0.12f}, {0, 0}, {320, 90}), "No thanks");
    Bind(noThanks->onClick, director_, "NextLevel", [](GameManager& d) { d.NextLevel(true); });
    Button* home = ui_.MakeButton("Home Button", c, At({0, 0}, {140, 100}, {200, 90}), "HOME");
    // The text tells the director which screen the player leaves from. The home buttons pass
    // "Complete", "Fail" or "Settings", and the shop buttons of the two result screens do the
    // same, so a renamed word must also change where the director reads it.
    Bind(home->onClick, director_, "GoHome", [](GameManager& d) { d.GoHome("Complete"); });
    Button* shop = ui_.MakeButton("Shop Button", c, At({1, 0}, {-140, 100}, {200, 90}), "SHOP");
    Bind(shop->onClick, director_, "GoToShop", [](GameManager& d) { d.GoToShop("Complete"); });
    BuildSpinner(c);
    complete->gameObject().SetActive(false);
    g.levelComplete = &complete->gameObject();

    // Level failed: retry, home and shop.
    Image* fail = ui_.MakeImage("Level Fail", root, Fill(), "spr_panel", Color{0.2f, 0, 0, 0.85f});
    fail->raycastTarget = true;
    Transform& f = fail->transform();
    ui_.MakeLabel("Title", f, At({0.5f, 0.8f}, {0, 0}, {900, 120}), "MISSION FAILED", 80);
    g.coins.emplace_back(
        ui_.MakeLabel("Coins", f, At({1, 1}, {-120, -50}, {200, 60}), "0", 40, TextAnchor::MiddleLeft));
    Button* retry = ui_.MakeButton("Retry Button", f, At({0.5f, 0.4f}, {0, 0}, {420, 120}), "RETRY");
    Bind(retry->onClick, director_, "Retry", [](GameManager& d) { d.Retry(); });
    Button* failHome = ui_.MakeButton("Home Button", f, At({0, 0}, {140, 100}, {200, 90}), "HOME");
    Bind(failHome->onClick, director_, "GoHome", [](GameManager& d) { d.GoHome("Fail"); });
    Button* failShop = ui_.MakeButton("Shop Button", f, At({1, 0}, {-140, 100}, {200, 90}), "SHOP");
    Bind(failShop->onClick, director_, "GoToShop", [](GameManager& d) { d.GoToShop("Fail"); });
    fail->gameObject().SetActive(false);
    g.levelFail = &fail->gameObject();

    // The gun-progression panel and the reward-box panel a key lock opens.
    GameObject* progression = ui_.MakeRect("Progression Panel", root, Fill());
    // This panel and the key panel are switched off before their contents are built, while the
    // result screens are switched off afterwards. What the two builder calls add therefore starts
    // under an inactive parent.
    progression->SetActive(false);
    BuildProgressionPanel(*progression);
    g.progressionPanel = progression;
    GameObject* keyPanel = ui_.MakeRect("Key Panel", root, Fill());
    keyPanel->SetActive(false);
    BuildKeyPanel(*keyPanel);
    g.keyPanel = keyPanel;

    // The coin flight: icons that fly from the middle of the screen into the coin counter.
    GameObject* flight = ui_.MakeRect("Coin Flight", root, At({0.5f, 0.5f}, {-22, -125}, {300, 300}));
    for (int i = 0; i < content_.gameplay.directorHud.coinIcons; ++i) {
        // The step is a tenth of a full turn in radians, 36 degrees, on a circle of radius 60.
        // Icon 0 lies at (60, 0) and icon 5 at about (-60, 0). Ten icons close the ring; an
        // eleventh would land on the first, and fewer leave part of it empty.
        const float angle = 0.6283185f * static_cast<float>(i);
        Image* icon =
            ui_.MakeImage("Coin " + std::to_string(i + 1), flight->transform(),
                          At({0.5f, 0.5f}, {60 * std::cos(angle), 60 * std::sin(angle)}, {56, 56}), "spr_coin");
        // The flight object itself stays active, so zero scale is what keeps the icons out of
        // sight until something scales them up.
        icon->transform().localScale(Vector3::zero);
    }
    g.coinParent = flight;

    BuildSettings(root);

    // Alpha is 1 here, where the other panels are partly see-through, so the game does not show
    // behind it. It also takes touches, which keeps the player from pressing what lies below while
    // it is up.
    Image* loading = ui_.MakeImage("Loading Panel", root, Fill(), "spr_panel", Color{0, 0, 0, 1});
    loading->raycastTarget = true;
    ui_.MakeLabel("Loading", loading->transform(), At({0.5f, 0.5f}, {0, 0}, {600, 100}), "LOADING...", 60);
    loading->gameObject().SetActive(false);
    g.loadingPanel = &loading->gameObject();
}

// Fills one panel on the given canvas and hides it at the end. The slider positions set here are
// starting values; the director holds the music and sound sliders and can move them to the stored
// settings.
void SceneBuilder::BuildSettings(Transform& canvas) {
    GameManager& g = *director_;
    Image* panel = ui_.MakeImage("Settings Screen", canvas, Fill(), "spr_panel", Color{0, 0, 0, 0.8f});
    panel->raycastTarget = true;
    Transform& s = panel->transform();
    ui_.MakeLabel("Title", s, At({0.5f, 0.88f}, {0, 0}, {600, 100}), "SETTINGS", 70);
    ui_.MakeLabel("Music Label", s, At({0.5f, 0.72f}, {-380, 0}, {300, 60}), "Music", 40);
    g.soundSlider = ui_.MakeSlider("Music Slider", s, At({0.5f, 0.72f}, {120, 0}, {600, 40}), 0, 1, 0.5f);
    // Bind accepts events without an argument, and a slider event carries a float, so the listener
    // is written out here with the same check on the handle. The value is dropped:
    // ChangeSoundSettings takes none, so the new volume has to be read from g.soundSlider. The
    // sound slider below works the same way.
    g.soundSlider->onValueChanged.AddPersistentListener(
        [target = Ref<GameManager>(director_)](float) {
            if (target) target->ChangeSoundSettings();
        },
        director_, "ChangeSoundSettings");
    ui_.MakeLabel("SFX Label", s, At({0.5f, 0.62f}, {-380, 0}, {300, 60}), "Sound", 40);
    g.sfxSlider = ui_.MakeSlider("SFX Slider", s, At({0.5f, 0.62f}, {120, 0}, {600, 40}), 0, 1, 0.5f);
    g.sfxSlider->onValueChanged.AddPersistentListener(
        [target = Ref<GameManager>(director_)](float) {
            if (target) target->ChangeSFX();
        },
        director_, "ChangeSFX");
    ui_.MakeLabel("Sensitivity Label", s, At({0.5f, 0.52f}, {-380, 0}, {300, 60}), "Aim speed", 40);
    // Runs from 1 to 10 and starts at 4. This slider is not stored in the director, so its handler
    // passes the value on. The label beside it starts with the text "4" and has to be changed
    // together with this starting value.
    Slider* sensitivity = ui_.MakeSlider("Sensitivity Slider", s, At({0.5f, 0.52f}, {120, 0}, {600, 40}), 1, 10, 4);
    sensitivity->onValueChanged.AddPersistentListener(
        [target = Ref<GameManager>(director_)](float value) {
            if (target) target->OnSliderValueChange(value);
        },
        director_, "OnSliderValueChange");
    g.sliderValueText = ui_.MakeLabel("Sensitivity Value", s, At({0.5f, 0.52f}, {480, 0}, {120, 60}), "4", 40);

    Button* hapticsOn = ui_.MakeButton("Haptics On", s, At({0.5f, 0.4f}, {-120, 0}, {200, 90}), "ON");
    // Both buttons call the same method and differ in the number: 1 for on, 0 for off. The
    // director also gets the image of each, so it can mark which of the two is chosen.
    Bind(hapticsOn->onClick, director_, "ToggleHaptics", [](GameManager& d) { d.ToggleHaptics(1); });
    g.onBtnImg = hapticsOn->gameObject().GetComponent<Image>();
    Button* hapticsOff = ui_.MakeButton("Haptics Off", s, At({0.5f, 0.4f}, {120, 0}, {200, 90}), "OFF");
    Bind(hapticsOff->onClick, director_, "ToggleHaptics", [](GameManager& d) { d.ToggleHaptics(0); });
    g.offBtnImg = hapticsOff->gameObject().GetComponent<Image>();
    // The position in this array is the number handed to ChangeQualitySettings: 0 for LOW, 1 for
    // MID, 2 for HIGH. Reordering the names changes what each button selects. The buttons are
    // centred at -240, 0 and 240 and are 200 wide, so 40 stays free between them.
    const char* qualities[] = {"LOW", "MID", "HIGH"};
    for (int q = 0; q < 3; ++q) {
        Button* quality = ui_.MakeButton(std::string("Quality ") + qualities[q], s,
                                         At({0.5f, 0.29f}, {-240.0f + 240.0f * q, 0}, {200, 90}), qualities[q]);
        // The lambda copies q. A reference would point at a loop variable that is gone by the time
        // the button is pressed.
        quality->onClick.AddPersistentListener(
            [target = Ref<GameManager>(director_), q] {
                if (target) target->ChangeQualitySettings(q);
            },
            director_, "ChangeQualitySettings");
    }
    // Kept in the director as well as bound, unlike the resume and home buttons, so the director
    // can reach the button itself and not just receive its clicks.
    g.medKitButton = ui_.MakeButton("Med Kit Button", s, At({0.5f, 0.17f}, {-230, 0}, {340, 100}), "MED KIT");
    Bind(g.medKitButton->onClick, director_, "HealthRewardAdButton", [](GameManager& d) { d.HealthRewardAdButton(); });
    Button* resume = ui_.MakeButton("Resume Button", s, At({0.5f, 0.17f}, {230, 0}, {340, 100}), "RESUME");
    Bind(resume->onClick, director_, "CloseSettingsScreen", [](GameManager& d) { d.CloseSettingsScreen(); });
    Button* home = ui_.MakeButton("Home Button", s, At({0, 0}, {140, 100}, {200, 90}), "HOME");
    Bind(home->onClick, director_, "GoHome", [](GameManager& d) { d.GoHome("Settings"); });
    panel->gameObject().SetActive(false);
    g.settingsScreen = &panel->gameObject();
}

}  // namespace fl::gameplay
