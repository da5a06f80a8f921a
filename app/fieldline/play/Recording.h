#pragma once
// A recorded run: everything needed to play it again exactly. The seed, the device, the
// service backend as text, the autopilot's skill and the number of levels; the preferences
// and data files the run started from (a replay starts from the same progress, whatever the
// data folder holds by then); a fingerprint of the content; then every input event applied,
// stamped with its frame; each frame's step where the frames were not all 1/60 s (a window
// steps by the wall clock, as a phone does); and at the end the frame the run stopped at and
// its hashes.
//
// The file is text, one record per line, written as the run goes (a crashed run keeps the
// events up to the crash):
//   fieldline-recording 1
//   header {...JSON...}
//   event <frame> <kind> <id> <x> <y>
//   step <frame> <seconds>       (seconds as the shortest text that reads back the same double)
//   ...
//   end {"frame": N, "worldHash": "0x...", "prefsHash": "0x..."}
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/DeviceProfile.h"
#include "engine/core/Time.h"
#include "engine/input/InputEvent.h"

namespace fl {
class PreferencesStore;
}

namespace fl::app {

struct RecordedBackend {
    std::string defaultName;                 // as messages name it
    std::optional<std::string> defaultText;  // empty: the file could not be read
    std::optional<std::string> overrideName;
    std::optional<std::string> overrideText;
    bool offline = false;
};

struct Recording {
    uint64_t seed = 1;
    int levels = 3;
    std::string skill = "default";
    std::string flow = "main";  // or "sniper": the scene the run starts in and comes back to
    DeviceProfile device;
    RecordedBackend backend;
    std::vector<std::pair<std::string, std::string>> prefs;  // PreferencesStore::Snapshot form
    std::map<std::string, std::string> files;                // data files by name
    std::string contentHash;
    std::vector<InputEvent> events;
    std::vector<double> steps;  // frame i's unscaled step; empty: fixed 60 Hz frames
    // From the end line; absent when the recorded run did not finish.
    std::optional<int64_t> endFrame;
    std::string worldHash;
    std::string prefsHash;

    // Nullopt with `error` naming the file, the line and what was wrong.
    static std::optional<Recording> Read(const std::filesystem::path& file, std::string& error);
};

// Writes a recording line by line.
class RecordingWriter {
public:
    // False with `error` set when the file cannot be created.
    bool Open(const std::filesystem::path& file, const Recording& header, std::string& error);
    void Event(const InputEvent& e);
    void Step(int64_t frame, double seconds);
    void End(int64_t frame, const std::string& worldHash, const std::string& prefsHash);
    bool isOpen() const { return out_.is_open(); }
    const std::filesystem::path& file() const { return file_; }

private:
    std::ofstream out_;
    std::filesystem::path file_;
};

// Passes another clock's frame steps on and reports each, numbered from 0, so a recording can
// keep them.
class StepRecorder : public Clock {
public:
    using Sink = std::function<void(int64_t frame, double seconds)>;
    StepRecorder(std::unique_ptr<Clock> inner, Sink sink) : inner_(std::move(inner)), sink_(std::move(sink)) {}
    double NextFrameSeconds() override;

private:
    std::unique_ptr<Clock> inner_;
    Sink sink_;
    int64_t frame_ = 0;
};

// A recording's steps again, in order; fixed 60 Hz frames past the last one.
class RecordedClock : public Clock {
public:
    explicit RecordedClock(std::vector<double> steps) : steps_(std::move(steps)) {}
    double NextFrameSeconds() override { return next_ < steps_.size() ? steps_[next_++] : 1.0 / 60.0; }

private:
    std::vector<double> steps_;
    size_t next_ = 0;
};

// "int:3" -> the store's SetInt and so on; false for a value in no known form.
bool RestorePreference(PreferencesStore& store, const std::string& key, const std::string& typedValue);

}  // namespace fl::app
