/*
 * Each enabling starts one routine; after its wait it looks both references up again, because the
 * camera or manager may have gone in the meantime.
 */
#include "scenes/gameplay/CameraSequence.h"

#include "engine/kits/VirtualCamera.h"
#include "game/mission/level/VirtualCameraManager.h"

namespace fl {

void CameraSequence::OnEnable() { StartRoutine(Play()); }

Routine CameraSequence::Play() {
    if (VirtualCamera* camera = shot.get()) camera->enabled(true);
    co_await WaitForSeconds{seconds};
    if (VirtualCamera* camera = shot.get()) camera->enabled(false);
    if (VirtualCameraManager* manager = hook.get()) manager->ActiveCanvases();
}

}  // namespace fl
