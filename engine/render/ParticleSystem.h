#pragma once
// A particle effect, headless: it knows whether it is playing, for how long, and how often it
// was played. It plays for main.duration seconds of scaled time (unscaled with
// main.useUnscaledTime) unless main.loop; playOnAwake starts it whenever it is enabled.
// Deactivating its object stops and clears it.
#include <cstdint>

#include "engine/core/Component.h"

namespace fl {

class ParticleSystem : public Behaviour {
public:
    struct MainModule {
        float duration = 5;
        bool loop = true;
        bool playOnAwake = true;
        bool useUnscaledTime = false;
        float startLifetime = 5;  // for the front end
        float simulationSpeed = 1;
    };
    MainModule main;

    // withChildren: the particle systems of the subtree too, as the engine does by default.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    void Emit(int count);

    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    bool isStopped() const { return !playing_ && !paused_; }
    float time() const { return static_cast<float>(time_); }  // seconds into the current cycle
    int playCount() const { return playCount_; }
    int emitted() const { return emitted_; }

    // The render system advances it once a frame (not in the frame it started).
    void Advance(float scaledDelta, float unscaledDelta, int64_t frame);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void PlaySelf();
    bool playing_ = false;
    bool paused_ = false;
    double time_ = 0;
    int64_t startedFrame_ = -1;
    int playCount_ = 0;
    int emitted_ = 0;
};

}  // namespace fl
