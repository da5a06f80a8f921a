#include "app/fieldline/play/FlowRoute.h"

#include "app/host/Host.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "scenes/sniper/SniperScene.h"

namespace fl::app {

bool FlowRoute::Start(Host& host, std::string& error) {
    if (!sniper_) {
        host.Start();
        return true;
    }
    World& world = host.world();
    if (world.scenes().IndexOf(kSniperSceneName) < 0) {
        error = "the content has no sniper scene (content/sniper) to play --flow sniper with";
        return false;
    }
    world.scenes().LoadNow(kSniperSceneName);
    return true;
}

void FlowRoute::AfterFrame(World& world, bool mayReturn) {
    if (!sniper_) return;
    const bool inMenu = world.scenes().GetActiveScene().name == "Menu";
    if (inMenu && !backFromMenu_ && mayReturn) {
        world.scenes().LoadScene(kSniperSceneName);
        backFromMenu_ = true;
    }
    if (!inMenu) backFromMenu_ = false;
}

}  // namespace fl::app
