/*
 * Presets start from the struct's own defaults, so the low one changes just its name and three
 * numbers; Named() matches case exactly and never falls back.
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

}  // namespace fl::app
