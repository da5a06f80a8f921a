/*
 * Tracks one source's playback as a position and a list of one-shots with time remaining. Enabling
 * registers the source with the AudioSystem, whose per-frame Advance moves both forward and ends
 * them; disabling stops and unregisters it. Accepted plays are reported to the system's record at
 * once, before any time has passed.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace fl {

void AudioSource::Play() { PlayAs(static_cast<int>(AudioPlayKind::Play)); }

// Restarts the clip from 0 even if it is already playing. The kind is an AudioPlayKind passed as
// int, as AudioSource.h does not include the header that defines the enumeration.
void AudioSource::PlayAs(int kind) {
    if (!clip) {
        Log::Warning("AudioSource.Play: '" + gameObject().name + "' has no clip", this);
        return;
    }
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource.Play: '" + gameObject().name + "' is disabled or inactive; nothing plays", this);
        return;
    }
    playing_ = true;
    // One flag pauses the clip and the one-shots together, so this also lets paused one-shots run
    // on.
    paused_ = false;
    position_ = 0;
    startedFrame_ = GetWorld()->frame();
    GetWorld()->GetSystem<AudioSystem>().Record(*this, clip->name, volume, static_cast<AudioPlayKind>(kind));
}

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    position_ = 0;
    oneShots_.clear();
}

void AudioSource::Pause() {
    // Ignored on an idle source. Otherwise the flag would stay set and hold back the next
    // one-shot, since PlayOneShot does not clear it.
    if (playing_ || !oneShots_.empty()) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot) {
        Log::Error("AudioSource.PlayOneShot: the clip is empty on '" + gameObject().name + "'; nothing plays", this);
        return;
    }
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource.PlayOneShot: '" + gameObject().name + "' is disabled or inactive; nothing plays",
                     this);
        return;
    }
    oneShots_.push_back({static_cast<double>(std::max(0.f, oneShot->length)), GetWorld()->frame()});
    GetWorld()->GetSystem<AudioSystem>().Record(*this, oneShot->name, volume * volumeScale, AudioPlayKind::OneShot);
}

void AudioSource::PlayClipAtPoint(const std::shared_ptr<AudioClip>& clip, const Vector3& position, float volume) {
    if (!clip) {
        Log::Error("AudioSource.PlayClipAtPoint: the clip is empty; nothing plays");
        return;
    }
    World* world = World::Current();
    if (!FL_EXPECT(world, "AudioSource.PlayClipAtPoint needs a World: create one first")) return;
    GameObject* go = world->CreateGameObject("One shot audio");
    go->transform().position(position);
    auto* source = go->AddComponent<AudioSource>();
    // Set after AddComponent, so an OnEnable that runs inside it finds no clip and playOnAwake
    // adds no extra play to the record.
    source->clip = clip;
    source->volume = volume;
    source->spatialBlend = 1;
    source->destroyWhenDone_ = true;
    source->PlayAs(static_cast<int>(AudioPlayKind::ClipAtPoint));
    if (!source->playing_) world->Destroy(go);  // could not play (built but not yet active)
}

void AudioSource::time(float seconds) {
    const float length = clip ? clip->length : 0.f;
    position_ = std::clamp(seconds, 0.f, length);
}

void AudioSource::Advance(double unscaledDelta, int64_t frame) {
    if (paused_) return;
    // The magnitude is used, so a pitch of -2 moves forward at double speed, and a pitch of 0
    // holds the position.
    const double step = unscaledDelta * std::abs(pitch);
    if (playing_ && frame != startedFrame_) {
        position_ += step;
        const double length = clip ? std::max(0.f, clip->length) : 0.0;
        if (loop) {
            // Keeps the overshoot: with a 4 second clip, 4.2 wraps to 0.2. The length test avoids
            // fmod by zero, which yields NaN.
            if (length > 0) position_ = std::fmod(position_, length);
        } else if (position_ + 1e-9 >= length) {
            playing_ = false;
            position_ = 0;
        }
    }
    for (auto& shot : oneShots_)
        if (shot.startedFrame != frame) shot.remaining -= step;
    // The small tolerance ends a shot whose remainder is only rounding error, instead of keeping
    // it one more frame.
    std::erase_if(oneShots_, [](const OneShot& s) { return s.remaining <= 1e-9; });
    if (destroyWhenDone_ && !playing_ && oneShots_.empty()) GetWorld()->Destroy(&gameObject());
}

void AudioSource::OnEnable() {
    GetWorld()->GetSystem<AudioSystem>().Add(*this);
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
    GetWorld()->GetSystem<AudioSystem>().Remove(*this);
}

void AudioSource::OnDestroy() {
    // FindSystem's result is tested because the system may not exist. Removing a source that
    // OnDisable already removed does nothing.
    if (auto* s = GetWorld()->FindSystem<AudioSystem>()) s->Remove(*this);
}

}  // namespace fl
