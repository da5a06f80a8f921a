#include "app/fieldline/autopilot/SniperPilot.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "game/mission/sniper/EnemyManager.h"
#include "game/mission/sniper/GameManager.h"
#include "game/monetization/api/IAdsManager.h"
#include "game/player/PlayerHealth.h"
#include "game/player/ThirdPersonController.h"

namespace fl::app {

namespace {

// A person opens the settings a while into a level, then now and again.
constexpr double kFirstVisitSeconds = 6;
constexpr double kVisitEverySeconds = 45;
// How long the open screen is looked at before a button is pressed, real seconds.
constexpr double kLookAtScreenSeconds = 0.8;
// Below this share of full health the medkit is worth an advert.
constexpr float kLowHealthShare = 0.35f;

}  // namespace

bool SniperPilot::LowOnHealth() const {
    ThirdPersonController* player = view_.Player();
    auto* health = player ? player->GetComponent<PlayerHealth>() : nullptr;
    return health && health->maxHealth > 0 && health->health < kLowHealthShare * health->maxHealth;
}

// The medkit costs a rewarded advert: worth asking only when one can be shown.
bool SniperPilot::AdvertAvailable() const {
    auto* ads = MirelowMonetization::AdsManagement::IAdsManager::Instance();
    return ads && ads->RewardedAdAvailable() && !ads->RewardedAdPending();
}

bool SniperPilot::Act(double now, const Tap& tap) {
    VQ::EnemyManager* flow = VQ::EnemyManager::Instance.get();
    VQ::GameManager* scene = VQ::GameManager::Instance.get();
    if (!flow || !scene) return false;
    GameObject* settings = flow->settingsScreen.get();
    const bool open = settings && settings->activeInHierarchy();
    // A new level (a new scene) starts the clock again.
    if (flow->levelComplete.get() != levelSeen_.get()) {
        levelSeen_ = flow->levelComplete;
        nextVisitAt_ = now + kFirstVisitSeconds;
        step_ = Step::Playing;
    }
    switch (step_) {
        case Step::Playing: {
            const bool wantKit = LowOnHealth() && AdvertAvailable() && !kitAsked_;
            if (!view_.ControlsShown() || (now < nextVisitAt_ && !wantKit)) return false;
            auto button = view_.ButtonIn(flow->uiElements.get(), {"settings"});
            if (!button) return false;
            tap(*button);
            step_ = Step::Opening;
            stepAt_ = now;
            return true;
        }
        case Step::Opening:
            if (!open) {
                if (now - stepAt_ > 2) step_ = Step::Playing;  // the tap missed; try later
                return now - stepAt_ <= 2;
            }
            step_ = Step::Open;
            stepAt_ = now;
            visits_ += 1;
            return true;
        case Step::Open: {
            if (!open) {
                step_ = Step::Playing;
                return false;
            }
            if (now - stepAt_ < kLookAtScreenSeconds) return true;
            if (!kitAsked_ && LowOnHealth() && AdvertAvailable() && scene->medKitButton &&
                scene->medKitButton->gameObject().activeInHierarchy()) {
                if (auto kit = view_.ButtonIn(settings, {"medkit"})) {
                    kitAsked_ = true;
                    medkits_ += 1;
                    tap(*kit);
                    stepAt_ = now;
                    return true;
                }
            }
            if (auto resume = view_.ButtonIn(settings, {"resume"})) tap(*resume);
            step_ = Step::Closing;
            stepAt_ = now;
            return true;
        }
        case Step::Closing:
            if (open && now - stepAt_ < 2) return true;
            step_ = Step::Playing;
            nextVisitAt_ = now + kVisitEverySeconds;
            if (!LowOnHealth()) kitAsked_ = false;
            return false;
    }
    return false;
}

}  // namespace fl::app
