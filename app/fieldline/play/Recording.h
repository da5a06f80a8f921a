#pragma once
// A recorded run: everything needed to play it again exactly. The seed, the device, the
// service backend as text, the autopilot's skill and the number of levels; the preferences
// and data files the run started from (a replay starts from the same progress, whatever the
// data folder holds by then); a fingerprint of the content; then every input event applied,
// stamped with its frame; and at the end the frame the run stopped at and its hashes.
//
// The file is text, one record per line, written as the run goes (a crashed run keeps the
// events up to the crash):
//   fieldline-recording 1
//   header {...JSON...}
//   event <frame> <kind> <id> <x> <y>
//   ...
//   end {"frame": N, "worldHash": "0x...", "prefsHash": "0x..."}
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/DeviceProfile.h"
#include "engine/input/InputEvent.h"

namespace fl {
class PreferencesStore;
}

namespace fl::app {

struct RecordedBackend {
    std::string defaultName;  // as messages name it
    std::optional<std::string> defaultText;  // empty: the file could not be read
    std::optional<std::string> overrideName;
    std::optional<std::string> overrideText;
    bool offline = false;
};

struct Recording {
    uint64_t seed = 1;
    int levels = 3;
    std::string skill = "default";
    DeviceProfile device;
    RecordedBackend backend;
    std::vector<std::pair<std::string, std::string>> prefs;  // PreferencesStore::Snapshot form
    std::map<std::string, std::string> files;                // data files by name
    std::string contentHash;
    std::vector<InputEvent> events;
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
    void End(int64_t frame, const std::string& worldHash, const std::string& prefsHash);
    bool isOpen() const { return out_.is_open(); }
    const std::filesystem::path& file() const { return file_; }

private:
    std::ofstream out_;
    std::filesystem::path file_;
};

// "int:3" -> the store's SetInt and so on; false for a value in no known form.
bool RestorePreference(PreferencesStore& store, const std::string& key, const std::string& typedValue);

}  // namespace fl::app
