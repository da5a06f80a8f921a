#include "scenes/GameplayScene.h"

#include "engine/core/AssetCatalog.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "scenes/Persistent.h"
#include "scenes/gameplay/SceneBuilder.h"
#include "scenes/menu/MenuScene.h"
#include "scenes/splash/SplashScene.h"

namespace fl {

void BuildGameplayScene(World& world, const content::GameContent& content) {
    // Builds nest: inside a scene load this is the load's own build; called on its own it
    // still wakes everything together at the end.
    struct Build {
        World& w;
        explicit Build(World& world) : w(world) { w.BeginBuild(); }
        ~Build() { w.EndBuild(); }
    } build(world);
    gameplay::SceneBuilder(world, content).Build();
}

std::shared_ptr<const content::GameContent> RegisterGameScenes(World& world, const ContentPaths& paths) {
    auto content = std::make_shared<const content::GameContent>(content::LoadContent(paths));
    if (!content->problems.empty())
        Log::Warning("content: " + std::to_string(content->problems.size()) +
                     " problem(s) found (each logged above); the scenes are built from what is valid");
    world.GetSystem<AssetCatalog>().LoadFile(paths.assets());
    ContentProblems menuProblems;
    auto menu = std::make_shared<const content::MenuContent>(content::LoadMenuContent(paths, menuProblems));
    // Splash 0, Menu 1, the gameplay scene 2: the menu starts a level by loading the scene
    // after its own. Started on its own (a tool, a test) a scene brings up the services the
    // splash would have; after the splash they are there already and nothing is added.
    world.scenes().Register(kSplashSceneName, [paths](World& w) { BuildSplashScene(w, paths); });
    world.scenes().Register(kMenuSceneName, [content, menu, paths](World& w) {
        BuildPersistentObjects(w, PersistentObjects(), paths);
        BuildMenuScene(w, *content, *menu);
    });
    world.scenes().Register(kGameplaySceneName, [content, paths](World& w) {
        BuildPersistentObjects(w, PersistentObjects(), paths);
        BuildGameplayScene(w, *content);
    });
    return content;
}

}  // namespace fl
