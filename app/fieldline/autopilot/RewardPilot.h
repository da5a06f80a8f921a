#pragma once
// What the autopilot does on the after-level screens, as a person would: it stops the lucky
// spinner's needle when it is offered, opens reward boxes while it has keys (and asks for more
// keys by advert when its advert policy says so), and on the gun-progression panel takes the
// gun when it is handed over, and watches or declines the advert for it by its policy. It
// only reads the screen; the autopilot taps what it names.
#include <optional>

#include "app/fieldline/autopilot/ScreenView.h"
#include "engine/core/Ref.h"

namespace fl {
class GunProgressionManager;
class KeyManager;
class World;
}  // namespace fl

namespace fl::app {

struct RewardPilotPolicy {
    // Rewarded adverts on these screens (more keys, the gun now), as the run's advert policy
    // says (--ads): declined when it skips adverts.
    bool watchRewarded = true;
};

class RewardPilot {
public:
    RewardPilot(World& world, RewardPilotPolicy policy = {}) : world_(world), policy_(policy) {}

    struct Decision {
        std::optional<SeenButton> tap;  // the button to tap now
        bool hold = false;              // wait: nothing else on screen may be tapped yet
    };
    // What to do this frame; neither a tap nor a hold when none of these screens is up.
    Decision Decide();

    RewardPilotPolicy& policy() { return policy_; }

private:
    Decision KeyPanel(KeyManager& keys);
    Decision Progression();
    Decision Spinner();

    World& world_;
    RewardPilotPolicy policy_;
    Ref<KeyManager> askedForKeys_;  // the panels it already asked an advert of
    Ref<GunProgressionManager> askedForGun_;
};

}  // namespace fl::app
