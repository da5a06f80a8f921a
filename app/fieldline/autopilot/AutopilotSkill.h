#pragma once
// How well the autopilot plays: how quickly it reacts to what it sees, how far its hand is off
// the point it means, and how fast its finger slides.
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
    // How far the finger travels per frame at most.
    float slidePixelsPerFrame = 40;
    // Where on an enemy it aims: the chest, the head, or each in turn, press by press.
    enum class Aim { Chest, Head, Mixed };
    Aim aim = Aim::Chest;

    static AutopilotSkill Default();
    static AutopilotSkill Low();
    // "default" or "low"; nullopt for anything else.
    static std::optional<AutopilotSkill> Named(std::string_view name);
    // "chest", "head" or "mixed"; nullopt for anything else.
    static std::optional<Aim> AimNamed(std::string_view name);
    static const char* AimName(Aim aim);
};

}  // namespace fl::app
