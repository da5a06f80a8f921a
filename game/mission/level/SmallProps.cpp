// The props with a single line of behaviour.
#include "engine/scene/SceneManager.h"
#include "game/mission/level/MissionDirector.h"
#include "game/mission/level/RemoveHat.h"
#include "game/mission/level/TestMenu.h"
#include "game/mission/level/VirtualCameraManager.h"

namespace fl {

// Runs at every enable, so a hat shown again in between is hidden the next time. Nothing here
// turns it back on.
void RemoveHat::OnEnable() {
    if (hat) hat->SetActive(false);
}

void VirtualCameraManager::ActiveCanvases() {
    // The request goes through the director, whose rule about the wave's controls still applies.
    if (MissionDirector::Instance) MissionDirector::Instance->ActiveCanvases(true);
}

void TestMenu::OnPlayButtonClick() { SceneManager::Get().LoadScene(kGameplayScene); }

}  // namespace fl
