#pragma once
// Reads the tutorial's prompt off the screen, as a person reads it, so the autopilot can do
// what it says: press when told to press, keep sliding while told to swipe, and lift when told
// to release.
#include <string_view>

namespace fl {
class World;
}

namespace fl::app {

enum class TutorialPrompt { None, Press, Swipe, Release };

class TutorialPilot {
public:
    explicit TutorialPilot(World& world) : world_(world) {}

    // The prompt on screen now (None when no tutorial prompt shows).
    TutorialPrompt Shown() const;
    static TutorialPrompt Parse(std::string_view text);

private:
    World& world_;
};

}  // namespace fl::app
