#pragma once
// Plays clips, headless: it knows what it plays and for how long, and every play lands in the
// World's audio record. A clip plays for its length in real (unscaled) time, divided by
// |pitch|, unless it loops; nothing advances while AudioListener::pause() is set. One-shots
// overlap the source's own clip; Stop and Pause act on both. Playing a disabled source is
// refused with a warning. Disabling the source or deactivating its object stops it;
// playOnAwake plays the clip whenever it is enabled.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace fl {

class AudioSource : public Behaviour {
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;
    float spatialBlend = 0;

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // The clip once at volume x volumeScale, over whatever this source plays. A null clip is
    // logged and skipped.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1);
    // A temporary object at `position` plays the clip and is destroyed when it ends.
    static void PlayClipAtPoint(const std::shared_ptr<AudioClip>& clip, const Vector3& position, float volume = 1);

    // The source's own clip is playing (paused counts as not playing).
    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    // Seconds into the clip.
    float time() const { return static_cast<float>(position_); }
    void time(float seconds);
    // One-shots still sounding.
    int oneShotsPlaying() const { return static_cast<int>(oneShots_.size()); }

    // The audio system advances every source once a frame (not in the frame a play began).
    void Advance(double unscaledDelta, int64_t frame);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioSystem;
    struct OneShot {
        double remaining;
        int64_t startedFrame;
    };
    void PlayAs(int kind);
    bool playing_ = false;
    bool paused_ = false;
    double position_ = 0;
    int64_t startedFrame_ = -1;
    std::vector<OneShot> oneShots_;
    bool destroyWhenDone_ = false;  // the temporary object of PlayClipAtPoint
};

}  // namespace fl
