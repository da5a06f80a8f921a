#pragma once
// The World's camera rig: the candidate virtual cameras (enabled, on active objects) and the
// brains. After LateUpdate it updates every candidate, then every brain.
#include <cstdint>
#include <vector>

#include "engine/core/System.h"
#include "engine/core/SystemOrder.h"

namespace fl {

class VirtualCamera;
class CameraBrain;

class CameraRigSystem : public WorldSystem {
public:
    explicit CameraRigSystem(World&) {}
    int Order() const override { return order::kCameraRig; }
    void OnAfterLateUpdate(World& world, float deltaTime, float unscaledDeltaTime) override;

    void Add(VirtualCamera& camera);
    void Remove(VirtualCamera& camera);
    void Add(CameraBrain& brain);
    void Remove(CameraBrain& brain);
    uint64_t NextActivationStamp() { return ++activations_; }

    // Highest priority; of equals, the one activated last. Null when there is none.
    VirtualCamera* Live() const;
    const std::vector<VirtualCamera*>& cameras() const { return cameras_; }

private:
    std::vector<VirtualCamera*> cameras_;
    std::vector<CameraBrain*> brains_;
    std::vector<VirtualCamera*> cameraScratch_;
    std::vector<CameraBrain*> brainScratch_;
    uint64_t activations_ = 0;
};

}  // namespace fl
