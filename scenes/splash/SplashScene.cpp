#include "scenes/splash/SplashScene.h"

#include "engine/core/AssetCatalog.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "game/menus/DynamicFrameRateHandler.h"
#include "game/menus/SplashManager.h"
#include "game/menus/screen/ProgressBar.h"
#include "scenes/GameplayScene.h"
#include "scenes/Persistent.h"
#include "scenes/gameplay/UiFactory.h"

namespace fl {

std::string SceneAfterSplash(const SceneManager&) { return kMenuSceneName; }

void BuildSplashScene(World& world, const ContentPaths& content) {
    struct Build {
        World& w;
        explicit Build(World& world) : w(world) { w.BeginBuild(); }
        ~Build() { w.EndBuild(); }
    } build(world);

    // The service singletons first, so they wake before the splash's own components. The ads
    // manager is one of them: its entry goes at the head of PersistentObjects()
    // (scenes/Persistent.cpp), so a gameplay scene started on its own gets it too.
    BuildPersistentObjects(world, PersistentObjects(), content);

    // The governor lives on through the run: it answers low-memory warnings and clears
    // "FirstRun" when the game quits, whatever scene is up then.
    GameObject* governor = world.CreateGameObject("DynamicFrameRateHandler");
    governor->AddComponent<DynamicFrameRateHandler>();
    world.DontDestroyOnLoad(*governor);

    auto* splash = world.CreateGameObject("SplashManager")->AddComponent<SplashManager>();
    splash->sceneToLoad = SceneAfterSplash(world.scenes());

    ui::Factory ui(world, world.GetSystem<AssetCatalog>());
    GameObject* canvas = ui.MakeCanvas("Splash Canvas", 0);
    Transform& root = canvas->transform();
    ui.MakeImage("Background", root, ui::Fill(), "spr_panel", Color{0.08f, 0.09f, 0.11f, 1});
    ui.MakeLabel("Title", root, ui::At({0.5f, 0.6f}, {0, 0}, {1200, 200}), "FIELDLINE", 120);
    // Panel, frame, fill: the bar hides its panel once full.
    GameObject* loading = ui.MakeRect("Loading", root, ui::At({0.5f, 0.25f}, {0, 0}, {900, 120}));
    ui.MakeLabel("Loading Caption", loading->transform(), ui::At({0.5f, 1}, {0, 10}, {900, 60}), "LOADING", 40);
    Image* frame = ui.MakeImage("Loading Frame", loading->transform(), ui::At({0.5f, 0.3f}, {0, 0}, {900, 36}),
                                "spr_health_bar", Color{0.2f, 0.2f, 0.2f, 1});
    Image* fill =
        ui.MakeImage("Loading Fill", frame->transform(), ui::Fill(), "spr_health_bar", Color{0.95f, 0.75f, 0.2f, 1});
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    fill->gameObject().AddComponent<ProgressBar>()->progressTime = SplashManager::kSplashSeconds;
}

}  // namespace fl
