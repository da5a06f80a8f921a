#pragma once
// The World's audio: the global pause and volume, the sources that are playing, and a record
// of everything played, for tests.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/RecentLog.h"
#include "engine/core/System.h"
#include "engine/core/SystemOrder.h"
#include "engine/math/Vector3.h"

namespace fl {

class AudioSource;

enum class AudioPlayKind { Play, OneShot, ClipAtPoint };

struct AudioPlayRecord {
    std::string clip;  // clip name
    float volume = 0;  // volume of the play: source volume, times the one-shot's scale
    double time = 0;   // unscaled time of the play
    int64_t frame = 0;
    std::string source;  // name of the source's object
    AudioPlayKind kind = AudioPlayKind::Play;
    bool paused = false;  // AudioListener::pause was set: recorded but not heard
};

class AudioSystem : public WorldSystem {
public:
    // The record takes its full size at once: a fight's sounds fill it, and growing it on the
    // way would reach the heap mid-frame.
    explicit AudioSystem(World& world) : world_(world) { played_.reserve_full(); }
    // Early in the input step, so a frame's Update sees sources advanced by that frame's time.
    int Order() const override { return order::kAudio; }
    void OnInput(World& world) override;

    bool paused = false;
    float volume = 1;

    void Add(AudioSource& source);
    void Remove(AudioSource& source);
    void Record(const AudioSource& source, const std::string& clip, float volume, AudioPlayKind kind);

    // The most recent plays, in order (at most kMaxRecordedPlays; the oldest goes first).
    static constexpr size_t kMaxRecordedPlays = 1024;
    const RecentLog<AudioPlayRecord>& played() const { return played_; }
    // Plays of the named clip.
    int CountPlayed(std::string_view clip) const;
    void ClearRecord() { played_.clear(); }

private:
    World& world_;
    std::vector<AudioSource*> sources_;
    std::vector<AudioSource*> snapshot_;
    RecentLog<AudioPlayRecord> played_{kMaxRecordedPlays};
};

}  // namespace fl
