/*
 * Maps presets to and from their names and records plays. The static facade looks up the current
 * World on each call and forwards to its HapticsSystem; with no World, plays and switch changes
 * are dropped and haptics read as off.
 */
#include "engine/kits/Haptics.h"

#include <array>

#include "engine/core/World.h"

namespace fl {

namespace {
// Indexed by the enum's value, so the order must match HapticPreset: entry 4 is LightImpact.
constexpr std::array<std::string_view, 9> kNames{"Selection",   "Success",      "Warning",
                                                 "Failure",     "LightImpact",  "MediumImpact",
                                                 "HeavyImpact", "RigidImpact",  "SoftImpact"};
}  // namespace

std::string_view HapticPresetName(HapticPreset preset) {
    const auto i = static_cast<size_t>(preset);
    return i < kNames.size() ? kNames[i] : std::string_view("?");
}

std::optional<HapticPreset> ParseHapticPreset(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<HapticPreset>(i);
    return std::nullopt;
}

void HapticsSystem::Play(HapticPreset preset) {
    if (!enabled) return;
    // Recorded before the event is raised, so a listener already finds this play in played().
    played_.push_back(HapticRecord{preset, world_.time().unscaledTime, world_.frame()});
    onPlayed.Raise(preset);
}

void Haptics::Play(HapticPreset preset) {
    if (World* w = World::Current()) w->GetSystem<HapticsSystem>().Play(preset);
}

bool Haptics::enabled() {
    World* w = World::Current();
    return w && w->GetSystem<HapticsSystem>().enabled;
}

void Haptics::enabled(bool value) {
    if (World* w = World::Current()) w->GetSystem<HapticsSystem>().enabled = value;
}

}  // namespace fl
