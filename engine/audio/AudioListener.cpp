/*
 * Forwards the static pause and volume calls to the current World's AudioSystem. With no World,
 * reads give the defaults, not paused and volume 1, and writes are dropped.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace fl {

namespace {
AudioSystem* System() {
    World* w = World::Current();
    return w ? &w->GetSystem<AudioSystem>() : nullptr;
}
}  // namespace

bool AudioListener::pause() {
    AudioSystem* s = System();
    return s && s->paused;
}

void AudioListener::pause(bool paused) {
    if (AudioSystem* s = System()) s->paused = paused;
}

float AudioListener::volume() {
    AudioSystem* s = System();
    return s ? s->volume : 1.f;
}

void AudioListener::volume(float v) {
    // std::clamp would let a NaN through, so it is stopped here. Infinity is refused too, while a
    // finite 1.5 becomes 1.
    if (!std::isfinite(v)) {
        Log::Error("AudioListener.volume: not a number; kept");
        return;
    }
    if (AudioSystem* s = System()) s->volume = std::clamp(v, 0.f, 1.f);
}

}  // namespace fl
