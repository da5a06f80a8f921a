#pragma once
#include <cstdint>
// A part of the engine that the World drives at fixed points of the frame (physics,
// navigation, UI routing, tweens, the camera rig). Systems are created on first use and
// called in ascending Order().

namespace fl {

class World;
class GameObject;

class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual int Order() const { return 0; }

    // Step 2, after the input state is updated (UI pointer routing).
    virtual void OnInput(World&) {}
    // Step 5, once per fixed step on scaled time.
    virtual void OnFixedStep(World&, float fixedDelta) {}
    // Step 5, after the fixed steps, once per frame with the scaled delta (agents).
    virtual void OnSimulate(World&, float deltaTime) {}
    // Step 8, before LateUpdate (tweens, camera rig).
    virtual void OnLateAdvance(World&, float deltaTime, float unscaledDeltaTime) {}
    // After LateUpdate (the camera brain reads the cameras' final poses).
    virtual void OnAfterLateUpdate(World&, float deltaTime, float unscaledDeltaTime) {}
    // Before a scene load destroys the outgoing scene.
    virtual void OnSceneUnloading(World&) {}
    // After a scene was built and activated.
    virtual void OnSceneLoaded(World&) {}
    // Application pause, resume and quit, before the behaviours hear of them.
    virtual void OnApplicationPause(World&, bool paused) {}
    virtual void OnApplicationQuit(World&) {}
    // Contributes to the world's state hash (determinism checks).
    virtual void HashState(World&, uint64_t& hash) const {}
};

}  // namespace fl
