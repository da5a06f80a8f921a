#pragma once
// The phone's haptic presets. Plays are recorded per World (tests and the desktop front end,
// which may flash or ignore them); a per-World switch turns them all off, as the settings'
// haptics toggle does on a phone.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/System.h"

namespace fl {

enum class HapticPreset {
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact,
};

std::string_view HapticPresetName(HapticPreset preset);
// Exact names as in the enumeration ("Success", "RigidImpact").
std::optional<HapticPreset> ParseHapticPreset(std::string_view name);

struct HapticRecord {
    HapticPreset preset;
    double unscaledTime = 0;
    int64_t frame = 0;
};

class HapticsSystem : public WorldSystem {
public:
    explicit HapticsSystem(World& world) : world_(world) {}

    bool enabled = true;
    // Plays (records and announces) unless switched off.
    void Play(HapticPreset preset);
    const std::vector<HapticRecord>& played() const { return played_; }
    void ClearRecords() { played_.clear(); }
    Event<HapticPreset> onPlayed;

private:
    World& world_;
    std::vector<HapticRecord> played_;
};

// Facade on the current World's haptics.
class Haptics {
public:
    static void Play(HapticPreset preset);
    static bool enabled();
    static void enabled(bool value);
};

}  // namespace fl
