#include "app/fieldline/autopilot/TutorialPilot.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/mission/level/TutorialManager.h"

namespace fl::app {

TutorialPrompt TutorialPilot::Parse(std::string_view text) {
    if (text == TutorialManager::kPressPrompt) return TutorialPrompt::Press;
    if (text == TutorialManager::kSwipePrompt) return TutorialPrompt::Swipe;
    if (text == TutorialManager::kReleasePrompt) return TutorialPrompt::Release;
    return TutorialPrompt::None;
}

TutorialPrompt TutorialPilot::Shown() const {
    for (const TutorialManager* tutorial : world_.FindObjectsOfType<TutorialManager>()) {
        const Text* label = tutorial->instructions.get();
        if (label && label->IsShown()) return Parse(label->text);
    }
    return TutorialPrompt::None;
}

}  // namespace fl::app
