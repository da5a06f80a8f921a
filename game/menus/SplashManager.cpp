/*
 * Raises the stored session count before the wait begins, so a launch closed during the splash is
 * counted too.
 */
#include "game/menus/SplashManager.h"

#include "engine/scene/SceneManager.h"
#include "game/mission/GlobalValue.h"

namespace fl {

void SplashManager::Start() {
    GlobalValue::SessionCount(GlobalValue::SessionCount() + 1);
    StartRoutine(OpenNextScene());
}

Routine SplashManager::OpenNextScene() {
    co_await WaitForSeconds{kSplashSeconds};
    SceneManager::Get().LoadScene(sceneToLoad);
}

}  // namespace fl
