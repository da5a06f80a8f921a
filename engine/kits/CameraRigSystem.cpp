/*
 * Keeps unowned pointers to the registered cameras and brains, and once a frame updates the
 * cameras, picks one live camera and hands it to the brains.
 */
#include "engine/kits/CameraRigSystem.h"

#include <algorithm>

#include "engine/core/Scratch.h"
#include "engine/kits/CameraBrain.h"
#include "engine/kits/VirtualCamera.h"

namespace fl {

void CameraRigSystem::Add(VirtualCamera& camera) {
    // A repeated Add keeps one entry, so the camera is not updated twice a frame.
    if (std::find(cameras_.begin(), cameras_.end(), &camera) == cameras_.end()) cameras_.push_back(&camera);
}

void CameraRigSystem::Remove(VirtualCamera& camera) { std::erase(cameras_, &camera); }

void CameraRigSystem::Add(CameraBrain& brain) {
    if (std::find(brains_.begin(), brains_.end(), &brain) == brains_.end()) brains_.push_back(&brain);
}

void CameraRigSystem::Remove(CameraBrain& brain) { std::erase(brains_, &brain); }

VirtualCamera* CameraRigSystem::Live() const {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* c : cameras_) {
        // With priorities 10, 10, 5 and stamps 3, 7, 9 the second wins: stamps count only between
        // equal priorities.
        if (!best || c->priority > best->priority ||
            (c->priority == best->priority && c->activationStamp() > best->activationStamp()))
            best = c;
    }
    return best;
}

void CameraRigSystem::OnAfterLateUpdate(World&, float deltaTime, float) {
    // Without a brain the candidates are not updated here either.
    if (brains_.empty()) return;
    // Snapshots: a camera-activated handler may switch cameras or brains on and off.
    // (Kept in members so the frame does not allocate.)
    CopyInto(cameraScratch_, cameras_.begin(), cameras_.end());
    for (VirtualCamera* c : cameraScratch_) c->UpdateState(deltaTime);
    VirtualCamera* live = Live();
    CopyInto(brainScratch_, brains_.begin(), brains_.end());
    // The pick is made once, so a handler's switch reaches the brains next frame.
    for (CameraBrain* b : brainScratch_) b->UpdateRig(live, deltaTime);
}

}  // namespace fl
