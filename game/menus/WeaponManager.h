#pragma once
// The gun shop of the menu: one family at a time (pistols or rifles) as a list of cards, a
// details panel for the chosen gun with animated stat bars and its 3D model, and one main
// action: equip, upgrade for coins, upgrade for a rewarded advert when coins are short, or get
// the gun for a rewarded advert.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/player/GunData.h"

namespace fl {

class AudioSource;
class Image;
class Sprite;
class Text;

// The references of one gun card.
struct GunDetails {
    Ref<Image> panelObj;
    Ref<Image> gunType;
    Ref<GameObject> unlockedStatusObj;
    Ref<GameObject> priceObject;
    Ref<GameObject> equippedObject;
    Ref<Text> gunPriceText;
    Ref<Text> unlockConditionText;
    Ref<Image> statusBG;
};

class WeaponManager : public Behaviour {
public:
    inline static Ref<WeaponManager> Instance;

    GunDataList pistols, snipers;
    Ref<Text> gunTitleText, gunLevelText, upgradeOrBuyText, damageText, ammoText, fireRateText, levelText,
        gunPriceOnBtn, accuracyOrZoom;
    std::shared_ptr<Sprite> lockedBG, unlockedBG, selectedHeader, unSelectedHeader;
    Ref<Image> pistolHeader, sniperHeader;
    Ref<Image> damageFill, ammoFill, fireRateFill, levelFill;
    int selectedGun = 0;
    Ref<GameObject> equipBtn, gunMaxedBtn, upgradeButton, upgradeWithVideoADButton, purchaseWithVideoAdButton,
        comingSoon;
    std::vector<Ref<GameObject>> pistolGunModels, sniperGunModels;
    std::vector<GunDetails> gunDetails;
    Ref<AudioSource> gunSelectedClip, comingSoonClip;
    bool blockSwitchSound = false;
    std::vector<std::shared_ptr<Sprite>> handAnimation;
    Ref<Image> tutorialHand;
    // The card pictures by the sprite names of the gun records (the scene's asset catalogue).
    std::function<std::shared_ptr<Sprite>(const std::string&)> spriteNamed;

    // ---- the shop's controls ----
    void SwitchGunTypes(std::string_view gunType);
    void UpdateUI(int selectedGunFunc);
    void EquipGun();
    void UpgradeGun();
    void ForcedUpgrade() {}
    void UpdateGunDetailsUI(const GunDataList& guns, const std::shared_ptr<Sprite>& gunTypeSprite);

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void AnyGunSelected();
    void UpgradeSelectedGun(GunDataList& guns);
    void ShowRewardedAd();
    void HandleRewardResult(bool userReward, bool pistolFamily, int index);
    Routine SmoothFill(Ref<Image> fillImage, float currentValue, float maxValue);
    Routine HandAnimation();
    // The family shown, and whether it is the pistols.
    GunDataList& Shown(int sniperDefault);
    bool PistolsShown() const;
    void RefreshAndSaveAll();
    void MenuCoins();

    RoutineHandle hand_;
};

}  // namespace fl
