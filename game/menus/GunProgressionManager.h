#pragma once
// The gun-progression panel shown after a level of the first playthrough: the next gun's
// silhouette fills up to the share of levels played since the previous gun unlocked. At 100 %
// the gun unlocks and the player gets it for an advert, goes to the shop, or carries on
// without it; the special rifle is handed over with a claim button.
//
// Sound behaviour where the design leaves holes: a span of 0 or less between two guns'
// unlock levels fills to 1, the fill is clamped to [0, 1], the gun handed over is the one this
// panel unlocked, and with no next gun the panel is skipped (the level completes as usual).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/Sprite.h"
#include "game/player/GunData.h"

namespace fl {

class Image;
class Text;

class GunProgressionManager : public Behaviour {
public:
    static constexpr std::string_view kSpecialRifle = "Desert Tech SRS";

    GunDataList guns;
    std::vector<std::shared_ptr<Sprite>> gunSilhouetteImg;
    std::vector<std::shared_ptr<Sprite>> gunFillImg;
    Ref<Text> gunTitle;
    Ref<Text> percentageText;
    Ref<Image> gunBg;
    Ref<Image> gunFill;
    Ref<GameObject> rewardedBtn;
    Ref<GameObject> shopBtn;
    Ref<GameObject> lostItBtn;
    Ref<GameObject> claimSniper;
    Ref<GameObject> particleEffects;
    std::vector<Ref<GameObject>> particlesIndividual;
    float fillSpeed = 0.5f;
    std::shared_ptr<GunData> currentGun;
    std::shared_ptr<GunData> previousGun;
    float maxLevel = 0;
    float startingLevel = 0;
    std::shared_ptr<AudioClip> progressionClip;
    std::shared_ptr<AudioClip> progressionCompleteClip;
    int selectedGunNumber = 0;

    // Saves one gun record; the default writes the player's state of the gun to its
    // "<gunName>_GunData.json" in the data folder.
    std::function<void(GunData&)> saveGun;

    void OnEnable() override;

    void GetGunAdButton();
    void ToShop();
    void LoseGun();
    void OnClaimClick();

    std::shared_ptr<GunData> GetCurrentGun();
    std::shared_ptr<GunData> GetPreviousGun() const;
    int GetPreviousGunUnlockLevel(const std::shared_ptr<GunData>& gun) const;
    // The share of the way to currentGun, in [0, 1].
    float TargetFill() const;
    bool completed() const { return completed_; }
    const std::shared_ptr<GunData>& unlockedGun() const { return unlockedGun_; }

private:
    void UpdateUI();
    Routine AnimateFill(float targetFill);
    void GiveReward();
    void GetGunOnAd(bool userReward);
    void Save(GunData& gun);
    void Equip(const std::shared_ptr<GunData>& gun);
    void Events(const std::string& what, bool shop);

    std::shared_ptr<GunData> unlockedGun_;  // what this panel unlocked, handed over on a claim
    bool completed_ = false;
    bool given_ = false;
};

// Writes the player's state of `gun` (level, bought, unlocked, selected) to its file.
void SaveGunRecord(GunData& gun);

}  // namespace fl
