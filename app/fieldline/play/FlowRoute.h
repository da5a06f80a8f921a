#pragma once
// How a run reaches its gameplay flow. The main flow starts at the build list's first scene
// (the splash). The sniper flow is reached by name, as the developer's scene menu reaches a
// scene, and each trip its level end makes to the menu comes back to it: its own progress
// ("UnlockedLevels") is what it plays on.
#include <string>

namespace fl {
class World;
}

namespace fl::app {

class Host;

class FlowRoute {
public:
    explicit FlowRoute(std::string flow) : sniper_(flow == "sniper") {}

    bool sniper() const { return sniper_; }
    // Opens the flow's first scene; false, with `error`, when the content has no sniper scene.
    bool Start(Host& host, std::string& error);
    // Call after every frame; `mayReturn` is false once the run wants no further level.
    void AfterFrame(World& world, bool mayReturn = true);

private:
    bool sniper_;
    bool backFromMenu_ = false;
};

}  // namespace fl::app
