#include "scenes/GameplayScene.h"

#include "engine/core/AssetCatalog.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "scenes/gameplay/SceneBuilder.h"
#include "scenes/menu/MenuScene.h"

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
    // The menu starts a level by loading the scene after its own, so the gameplay scene
    // follows it directly.
    world.scenes().Register(kMenuSceneName, [content, menu](World& w) { BuildMenuScene(w, *content, *menu); });
    world.scenes().Register(kGameplaySceneName, [content](World& w) { BuildGameplayScene(w, *content); });
    return content;
}

}  // namespace fl
