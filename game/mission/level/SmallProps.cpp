// The props with a single line of behaviour.
#include "engine/scene/SceneManager.h"
#include "game/mission/level/GameManager.h"
#include "game/mission/level/RemoveHat.h"
#include "game/mission/level/TestMenu.h"
#include "game/mission/level/VirtualCameraManager.h"

namespace fl {

void RemoveHat::OnEnable() {
    if (hat) hat->SetActive(false);
}

void VirtualCameraManager::ActiveCanvases() {
    if (GameManager::Instance) GameManager::Instance->ActiveCanvases(true);
}

void TestMenu::OnPlayButtonClick() { SceneManager::Get().LoadScene(kGameplayScene); }

}  // namespace fl
