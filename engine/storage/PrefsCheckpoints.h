#pragma once
// Checkpoints the World's preferences store at moments of our choosing, never inside a
// frame's writes: before a scene load replaces the scene, when the application pauses and
// when it quits. Install with world.GetSystem<PrefsCheckpoints>().
#include "engine/core/System.h"

namespace fl {

class PrefsCheckpoints : public WorldSystem {
public:
    explicit PrefsCheckpoints(World& world) : world_(world) {}
    void OnSceneUnloading(World&) override { Checkpoint(); }
    void OnApplicationPause(World&, bool paused) override {
        if (paused) Checkpoint();
    }
    void OnApplicationQuit(World&) override { Checkpoint(); }
    int checkpoints() const { return checkpoints_; }

private:
    void Checkpoint();
    World& world_;
    int checkpoints_ = 0;
};

}  // namespace fl
