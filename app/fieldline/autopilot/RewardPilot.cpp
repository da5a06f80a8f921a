/*
 * Decides frame by frame what may be tapped on the after-level panels. Decide asks the key panel
 * first, then gun progression, then the spinner, and the first one that is up owns the frame. An
 * answer is a tap, a hold that keeps other buttons from being tapped, or neither, which leaves the
 * screen to the caller. What is remembered between frames is the panel last asked for an advert,
 * so a new panel can be asked again.
 */
#include "app/fieldline/autopilot/RewardPilot.h"

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/menus/GunProgressionManager.h"
#include "game/menus/KeyManager.h"
#include "game/menus/RewardBoxButton.h"
#include "game/menus/RewardedAds.h"
#include "game/menus/Spinner.h"
#include "game/mission/level/GameManager.h"

namespace fl::app {

namespace {

bool Shown(const GameObject* object) { return object && object->activeInHierarchy(); }

// Null, inactive, non-interactable and zero-sized objects all give nullopt, so callers can pass an
// optional scene object directly.
std::optional<SeenButton> Tappable(GameObject* object) {
    if (!Shown(object)) return std::nullopt;
    auto* button = object->GetComponent<Button>();
    auto* rect = dynamic_cast<RectTransform*>(&object->transform());
    if (!button || !button->IsInteractable() || !rect) return std::nullopt;
    const Rect r = rect->ScreenRect();
    if (r.width <= 0 || r.height <= 0) return std::nullopt;
    return SeenButton{object, r, ScreenView::Normalise(object->name)};
}

// Holds even when the object can't be tapped yet, so a button that is still appearing means wait,
// not carry on elsewhere.
RewardPilot::Decision Tap(GameObject* object) {
    RewardPilot::Decision d;
    d.tap = Tappable(object);
    d.hold = true;
    return d;
}

RewardPilot::Decision Hold() { return {std::nullopt, true}; }

template <class T>
T* ShownComponent(World& world) {
    for (T* c : world.FindObjectsOfType<T>())
        if (c->isActiveAndEnabled()) return c;
    return nullptr;
}

}  // namespace

RewardPilot::Decision RewardPilot::Decide() {
    if (KeyManager* keys = ShownComponent<KeyManager>(world_)) return KeyPanel(*keys);
    if (ShownComponent<GunProgressionManager>(world_)) return Progression();
    return Spinner();
}

RewardPilot::Decision RewardPilot::KeyPanel(KeyManager& keys) {
    if (keys.keyBoxObj.empty()) return Hold();  // the boxes are made on its first frame
    // Boxes are opened one per decision while keys last. A negative index means no closed box, and
    // control then falls through to the closing steps.
    if (keys.CanOpen()) {
        const int box = keys.FirstClosedBox();
        if (box >= 0)
            if (auto* b = keys.keyBoxObj[box]->GetComponent<RewardBoxButton>(); b && b->boxClose)
                return Tap(&b->boxClose->gameObject());
    }
    // Out of keys: an advert for more, once per panel, when the policy watches them.
    RewardedAds* ads = RewardedAds::Current();
    if (policy_.watchRewarded && ads && ads->Available() && askedForKeys_.get() != &keys &&
        Shown(keys.bottomObj.get())) {
        // Marked when the tap is named, so a later decision on the same panel skips the advert and
        // goes on to closing, whether or not the advert paid out.
        askedForKeys_ = &keys;
        // Returns on its first pass, taking the first button found; with no button there, control
        // falls through.
        for (Button* button : keys.bottomObj->GetComponentsInChildren<Button>()) return Tap(&button->gameObject());
    }
    // A person watches the coins land before closing.
    for (const auto& object : keys.keyBoxObj)
        if (auto* b = object ? object->GetComponent<RewardBoxButton>() : nullptr; b && b->pending() > 0) return Hold();
    // The continue button is preferred, and the close button is the fallback when it isn't shown.
    if (keys.btnContinue && Shown(keys.btnContinue.get())) return Tap(keys.btnContinue.get());
    for (Button* button : keys.gameObject().GetComponentsInChildren<Button>())
        if (button->gameObject().name == "Close Button") return Tap(&button->gameObject());
    return Hold();
}

RewardPilot::Decision RewardPilot::Progression() {
    GunProgressionManager* panel = ShownComponent<GunProgressionManager>(world_);
    if (!panel) return {};
    if (Shown(panel->claimSniper.get())) return Tap(panel->claimSniper.get());
    RewardedAds* ads = RewardedAds::Current();
    // One advert per panel: one that is not earned leaves the choices, and it carries on.
    const bool watch = policy_.watchRewarded && ads && ads->Available() && askedForGun_.get() != panel;
    // While an advert is still wanted the decline button is left alone, even if it shows first.
    // Once the advert has been asked for, watch is false for this panel and declining becomes
    // possible.
    if (watch && Shown(panel->rewardedBtn.get())) {
        askedForGun_ = panel;
        return Tap(panel->rewardedBtn.get());
    }
    if (!watch && Shown(panel->lostItBtn.get())) return Tap(panel->lostItBtn.get());
    return Hold();  // filling, or the choices are still coming
}

// Applies while the level-complete screen is up and no spin is done. After a finished spin it
// neither taps nor holds, which frees the screen's other buttons.
RewardPilot::Decision RewardPilot::Spinner() {
    GameManager* gm = GameManager::Instance.get();
    if (!gm || !gm->levelComplete || !gm->levelComplete->activeInHierarchy()) return {};
    // The fl:: is needed because a plain Spinner inside this class names the method.
    fl::Spinner* spinner = ShownComponent<fl::Spinner>(world_);
    if (!spinner || spinner->spinsDone > 0) return {};
    // The needle sweeps: stop it (the claim), then wait for it to come to rest.
    if (spinner->isSpinning && !spinner->shouldStopSpinning && spinner->claimButton)
        return Tap(&spinner->claimButton->gameObject());
    return Hold();
}

}  // namespace fl::app
