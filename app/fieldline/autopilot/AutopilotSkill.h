#pragma once
// How well the autopilot plays: how quickly it reacts to what it sees, how far its slides land
// from where it meant them, and how long it holds for a green crosshair before firing anyway.
// "default" wins the content levels; "low" is slow and shaky enough to lose them.
#include <optional>
#include <string>
#include <string_view>

namespace fl::app {

struct AutopilotSkill {
    std::string name = "default";
    // From a change on screen (controls shown, crosshair green, a screen with buttons) to the
    // finger acting on it.
    float reactionSeconds = 0.2f;
    // Each slide lands this many pixels (at most, uniformly in a disc) off the point it aims at.
    float aimErrorPixels = 3;
    // How far the finger travels per frame while sliding.
    float slidePixelsPerFrame = 40;
    // Held on target this long without the crosshair turning green, the finger lifts anyway.
    float patienceSeconds = 1.5f;
    // Aims at the head rather than the chest.
    bool aimForHead = false;

    static AutopilotSkill Default();
    static AutopilotSkill Low();
    // "default" or "low"; nullopt for anything else.
    static std::optional<AutopilotSkill> Named(std::string_view name);
};

}  // namespace fl::app
