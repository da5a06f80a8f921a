#pragma once
// The person in front of the adverts, for the autopilot: it takes the ad viewer over, waits a
// moment when a full-screen advert opens, then closes it as its policy says (a rewarded advert
// watched to the end, or closed early; interstitials and app-open adverts closed once they can
// be), and asks once per won level for the doubled reward. While an advert covers the screen the
// autopilot does nothing else. The same policy and seed give the same closes, so a replay that
// runs it too ends in the same state.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/math/Random.h"

namespace fl {
class GameObject;
class World;
}  // namespace fl

namespace fl::app {

enum class AdPolicy { Watch, Skip, Mixed };
// "watch", "skip", "mixed".
std::optional<AdPolicy> ParseAdPolicy(std::string_view text);
std::string_view ToString(AdPolicy policy);

struct AdPilotStats {
    int rewardedWatched = 0;
    int rewardedClosedEarly = 0;
    int interstitialsClosed = 0;
    int appOpensClosed = 0;
    int claims = 0;  // doubled-reward buttons tapped
};

class AdPilot {
public:
    AdPilot(World& world, AdPolicy policy, uint64_t seed);

    // Once before each frame. True while a full-screen advert covers the screen.
    bool Act();
    // True, in a game with adverts, until the doubled reward of this level-complete screen has
    // been tapped: the autopilot taps it before moving on.
    bool WantsClaim(const GameObject* levelCompleteScreen) const;
    void Claimed(GameObject* levelCompleteScreen);

    AdPolicy policy() const { return policy_; }
    void SetPolicy(AdPolicy policy) { policy_ = policy; }
    const AdPilotStats& stats() const { return stats_; }

    // A person needs this long to find the close button.
    static constexpr double kReactionSeconds = 0.6;
    // How long a skipping person lets a rewarded advert play.
    static constexpr double kSkipAfterSeconds = 2.5;

private:
    World& world_;
    AdPolicy policy_;
    Random random_;
    AdPilotStats stats_;
    bool policySet_ = false;
    double currentShownAt_ = -1;  // the advert being handled
    double closeAt_ = -1;
    bool watch_ = true;
    bool closed_ = false;
    Ref<GameObject> claimedOn_;
};

}  // namespace fl::app
