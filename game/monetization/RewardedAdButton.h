#pragma once
// The companion of a rewarded-ad button: once the button has been pressed, it polls whether a
// rewarded advert is ready and, while none is, swaps the ad icon for the settings' spinning
// loading icon. Before the first press it never shows the loading icon.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"

namespace fl {
class Button;
class Image;
class Sprite;
}  // namespace fl

namespace fl::MirelowMonetization::AdsManagement {

class RewardedAdButton : public Behaviour {
public:
    Ref<Image> adIconImage;
    bool useSameColor = false;
    Color loadingIconColor = Color::white;
    bool clockWiseLoadingIconRotation = true;
    float recheckingTime = 1;
    float loadingAdRotationAngle = 10;  // degrees per frame, so the spin follows the frame rate

    void Start() override;
    void Update() override;
    void CheckAdAvailability();
    void EnableAdLoadingIcon();

    bool adAvailable() const { return _adAvailable; }
    bool showingLoadingIcon() const;

private:
    void ShowLoading();
    void Restore();

    Ref<Button> _myButton;
    std::shared_ptr<Sprite> _myDefaultAdIconSprite;
    Color _myDefaultAdIconColor = Color::white;
    std::shared_ptr<Sprite> _loadingAdIconSprite;
    float _recheckingTimer = 3;
    Quaternion _adIconDefaultRotation = Quaternion::identity;
    bool _adAvailable = false;
    bool _canShowLoadingIcon = false;
};

}  // namespace fl::MirelowMonetization::AdsManagement
