/*
 * Turns names into skill presets and aim choices, and aim choices back into names. The lookups
 * match whole names exactly, case included, so "Head" or an empty string gives nullopt.
 */
#include "app/fieldline/autopilot/AutopilotSkill.h"

namespace fl::app {

AutopilotSkill AutopilotSkill::Default() { return AutopilotSkill{}; }

AutopilotSkill AutopilotSkill::Low() {
    AutopilotSkill s;
    s.name = "low";
    s.reactionSeconds = 1.2f;
    s.aimErrorPixels = 60;
    s.slidePixelsPerFrame = 12;
    return s;
}

std::optional<AutopilotSkill> AutopilotSkill::Named(std::string_view name) {
    if (name == "default") return Default();
    if (name == "low") return Low();
    return std::nullopt;
}

std::optional<AutopilotSkill::Aim> AutopilotSkill::AimNamed(std::string_view name) {
    if (name == "chest") return Aim::Chest;
    if (name == "head") return Aim::Head;
    if (name == "mixed") return Aim::Mixed;
    return std::nullopt;
}

// Chest breaks out to the shared last return, so a value outside the enum also yields "chest" and
// the function can't end without a result.
const char* AutopilotSkill::AimName(Aim aim) {
    switch (aim) {
        case Aim::Head: return "head";
        case Aim::Mixed: return "mixed";
        case Aim::Chest: break;
    }
    return "chest";
}

}  // namespace fl::app
