/*
 * Sources sit in a list of raw, non-owning pointers that the input step walks, while plays go into
 * a separate bounded record that never touches that list.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scratch.h"
#include "engine/core/World.h"

namespace fl {

void AudioSystem::OnInput(World& world) {
    if (paused) return;  // the listener is paused: nothing advances
    const double dt = world.time().unscaledDeltaTime;
    const int64_t frame = world.frame();
    // Walks a copy, so Add or Remove called during Advance cannot invalidate this loop.
    CopyInto(snapshot_, sources_.begin(), sources_.end());
    for (AudioSource* s : snapshot_) s->Advance(dt, frame);
}

// Adding twice keeps one entry, so a source advances once per step.
void AudioSystem::Add(AudioSource& source) {
    if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) sources_.push_back(&source);
}

void AudioSystem::Remove(AudioSource& source) { std::erase(sources_, &source); }

// Stores names, not pointers, so entries outlive their source; the global volume is not applied.
void AudioSystem::Record(const AudioSource& source, const std::string& clip, float playVolume, AudioPlayKind kind) {
    // A long run keeps the most recent plays, not all of them.
    played_.push_back(
        {clip, playVolume, world_.time().unscaledTime, world_.frame(), source.gameObject().name, kind, paused});
}

// Counts only retained plays: after 1500 plays of one clip the result is 1024.
int AudioSystem::CountPlayed(std::string_view clip) const {
    return static_cast<int>(
        std::count_if(played_.begin(), played_.end(), [&](const AudioPlayRecord& r) { return r.clip == clip; }));
}

}  // namespace fl
