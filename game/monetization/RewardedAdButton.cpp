/*
 * Start saves the icon's original look and hooks the button; the first press then turns on polling
 * through EnableAdLoadingIcon. From there Update counts down to each availability check and spins
 * the icon while the last answer was no. ShowLoading and Restore switch between the two looks, and
 * Restore relies on what Start saved.
 */
#include "game/monetization/RewardedAdButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/monetization/AdsSettingsRegistry.h"
#include "game/monetization/MW_Extensions.h"
#include "game/monetization/api/IAdsManager.h"

namespace fl::MirelowMonetization::AdsManagement {

void RewardedAdButton::Start() {
    _myButton = GetComponent<Button>();
    Ref<RewardedAdButton> self(this);
    if (Button* button = _myButton.get()) {
        // The listener holds a Ref and tests it, so a click that outlives this component does
        // nothing.
        button->onClick.AddListener([self] {
            if (self) self->EnableAdLoadingIcon();
        });
        // One colour for every state, pressed a little see-through.
        ColorBlock c = button->colors;
        c.highlightedColor = c.selectedColor = c.disabledColor = c.normalColor;
        c.pressedColor = c.normalColor;
        c.pressedColor.a *= 0.8f;
        c.colorMultiplier = 1;
        c.fadeDuration = 0.1f;
        button->colors = c;
    }
    if (Image* icon = adIconImage.get()) {
        // Must be read before anything alters the icon, since Restore puts exactly these values
        // back.
        _myDefaultAdIconColor = icon->color;
        _myDefaultAdIconSprite = icon->sprite;
        _adIconDefaultRotation = icon->transform().localRotation();
        icon->preserveAspect = true;
    }
    _recheckingTimer = recheckingTime;
    if (auto* registry = AdsSettingsRegistry::Current())
        if (AdsSetting* settings = registry->Settings()) _loadingAdIconSprite = settings->adLoadingIcon;
    CheckAdAvailability();
    // Has to follow the saving of the icon's colour above.
    if (useSameColor) loadingIconColor = _myDefaultAdIconColor;
    // A positive turn about the forward axis is counter-clockwise on screen, so the default 10
    // becomes -10.
    if (clockWiseLoadingIconRotation) loadingAdRotationAngle = -loadingAdRotationAngle;
}

void RewardedAdButton::CheckAdAvailability() {
    IAdsManager* ads = IAdsManager::Instance();
    // While the manager has polling paused, the previous answer and look stay. A missing manager
    // passes this test and counts as no advert below.
    if (!_canShowLoadingIcon || (ads && !ads->CanCheckAdButtonAdAvailability())) return;
    _adAvailable = MW_Extensions::InternetAvailable() && ads && ads->RewardedAdAvailable();
    if (_adAvailable)
        Restore();
    else
        ShowLoading();
}

void RewardedAdButton::EnableAdLoadingIcon() {
    _canShowLoadingIcon = true;
    CheckAdAvailability();
}

void RewardedAdButton::Update() {
    if (!_canShowLoadingIcon) return;
    _recheckingTimer -= Time::deltaTime();
    if (_recheckingTimer <= 0) {
        _recheckingTimer = recheckingTime;
        CheckAdAvailability();
    }
    if (!_adAvailable) {
        // Applied again each frame, so the loading look holds between checks.
        ShowLoading();
        if (Image* icon = adIconImage.get()) icon->transform().Rotate(Vector3::forward, loadingAdRotationAngle);
    }
}

void RewardedAdButton::ShowLoading() {
    Image* icon = adIconImage.get();
    if (!icon) return;
    if (_loadingAdIconSprite) icon->sprite = _loadingAdIconSprite;
    icon->color = loadingIconColor;
}

void RewardedAdButton::Restore() {
    Image* icon = adIconImage.get();
    if (!icon) return;
    icon->sprite = _myDefaultAdIconSprite;
    icon->color = _myDefaultAdIconColor;
    // Undoes the turns Update has accumulated, leaving the icon upright as it started.
    icon->transform().localRotation(_adIconDefaultRotation);
}

bool RewardedAdButton::showingLoadingIcon() const {
    const Image* icon = adIconImage.get();
    // With useSameColor both looks share a colour, so the two flags decide.
    return icon && _canShowLoadingIcon && !_adAvailable && icon->color == loadingIconColor;
}

}  // namespace fl::MirelowMonetization::AdsManagement
