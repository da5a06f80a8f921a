/*
 * Shows progress toward the next gun after a level and hands that gun out when the bar is full.
 * OnEnable picks the gun and works out the two numbers behind the bar, UpdateUI dresses the
 * screen, and the AnimateFill routine fills the bar, then either completes the level or unlocks
 * the gun and brings up the choices. These end in GiveReward, ToShop or LoseGun, each of which
 * passes control to the GameManager. The order of `guns` matters throughout: it sets which gun
 * comes next and which sprites and stored index belong to it.
 */
#include "game/menus/GunProgressionManager.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/storage/WorldStores.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menus/RewardedAds.h"
#include "game/mission/GlobalValue.h"
#include "game/mission/PrefsKeys.h"
#include "game/mission/level/GameManager.h"
#include "game/mission/level/MissionAnalytics.h"

namespace fl {

namespace {

void SetChoiceActive(const Ref<GameObject>& object, bool value) {
    if (object) object->SetActive(value);
}

// Nearest whole percent, an exact half to the even neighbour.
std::string Percent(float share) { return std::to_string(static_cast<int>(std::nearbyint(share * 100))) + "%"; }

float EffectsVolume() { return prefs::Get(prefs::kSfxVolume, prefs::kSfxVolumeDefaultGameplay); }

// Without a director, an audio source or a clip the sound is simply skipped.
void PlayOnDirector(const std::shared_ptr<AudioClip>& clip) {
    GameManager* director = GameManager::Instance.get();
    if (director && director->AudioSource && clip) director->AudioSource->PlayOneShot(clip, EffectsVolume());
}

}  // namespace

// Only the name and the player's progress are written. The file is named after gunName, so names
// have to differ between guns. A failed write is logged and the caller is not told.
void SaveGunRecord(GunData& gun) {
    const nlohmann::ordered_json state = {{"gunName", gun.gunName},
                                          {"gunUpgradedLevel", gun.gunUpgradedLevel},
                                          {"isBought", gun.isBought},
                                          {"isUnlocked", gun.isUnlocked},
                                          {"isSelected", gun.isSelected}};
    if (!WorldStores::Current().dataFiles().Write(gun.gunName + "_GunData.json", state.dump(2)))
        Log::Error("GunProgressionManager: could not save the record of " + gun.gunName);
}

// Searches from the back for the last unlocked gun and returns the one after it: with the first
// two of four unlocked, that is index 2. A null result means the last gun is unlocked already,
// while with none unlocked the first gun is the goal. selectedGunNumber is set along the way, and
// UpdateUI depends on it.
std::shared_ptr<GunData> GunProgressionManager::GetCurrentGun() {
    for (int i = static_cast<int>(guns.size()) - 1; i >= 0; --i) {
        if (!guns[i] || !guns[i]->isUnlocked) continue;
        if (i + 1 >= static_cast<int>(guns.size())) return nullptr;
        selectedGunNumber = i + 1;
        return guns[i + 1];
    }
    selectedGunNumber = 0;
    return guns.empty() ? nullptr : guns.front();
}

// Searches from the front and stops at the first locked gun, so only an unbroken run of unlocked
// guns counts.
std::shared_ptr<GunData> GunProgressionManager::GetPreviousGun() const {
    std::shared_ptr<GunData> last;
    for (const auto& gun : guns) {
        if (!gun || !gun->isUnlocked) break;
        last = gun;
    }
    return last;
}

// Goes by position in the list, whether or not the earlier gun is unlocked; a first, unknown or
// null-preceded gun gives 1.
int GunProgressionManager::GetPreviousGunUnlockLevel(const std::shared_ptr<GunData>& gun) const {
    const auto it = std::find(guns.begin(), guns.end(), gun);
    if (it == guns.end() || it == guns.begin() || !*(it - 1)) return 1;
    return (*(it - 1))->levelToUnlockAt;
}

float GunProgressionManager::TargetFill() const {
    if (maxLevel <= 0) return 1;  // two guns unlocked at the same level: nothing to fill
    return std::clamp(startingLevel / maxLevel, 0.f, 1.f);
}

void GunProgressionManager::OnEnable() {
    // Cleared on each showing, so that GiveReward can work once per showing and only after this
    // bar has filled.
    completed_ = false;
    given_ = false;
    unlockedGun_.reset();
    currentGun = GetCurrentGun();
    if (!currentGun) {
        // Every gun is unlocked: nothing to move toward, so the level completes as usual.
        gameObject().SetActive(false);
        if (GameManager::Instance) GameManager::Instance->LevelComplete();
        return;
    }
    previousGun = GetPreviousGun();
    const float c = static_cast<float>(GlobalValue::CurrentLevel());
    if (!previousGun) {
        startingLevel = c;
        maxLevel = static_cast<float>(currentGun->levelToUnlockAt) + 1;
    } else {
        // The bar is full one level after the gun's levelToUnlockAt. With the previous gun at 4
        // and this one at 9, level 7 gives 2 of 5, or 40%, and level 10 gives 5 of 5. Without a
        // previous gun the count starts from zero, so a gun at 3 shows 2 of 4 at level 2.
        startingLevel = c - static_cast<float>(previousGun->levelToUnlockAt) - 1;
        maxLevel = static_cast<float>(currentGun->levelToUnlockAt - previousGun->levelToUnlockAt);
    }
    for (auto& particle : particlesIndividual) SetChoiceActive(particle, false);
    UpdateUI();
}

void GunProgressionManager::UpdateUI() {
    if (gunTitle) gunTitle->text = currentGun->gunName;
    const size_t index = static_cast<size_t>(selectedGunNumber);
    // The sprite lists run parallel to `guns`; where one is too short, the sprite already set
    // stays.
    if (gunBg && index < gunSilhouetteImg.size()) gunBg->sprite = gunSilhouetteImg[index];
    if (gunFill && index < gunFillImg.size()) gunFill->sprite = gunFillImg[index];
    for (auto* choice : {&rewardedBtn, &shopBtn, &lostItBtn, &claimSniper}) SetChoiceActive(*choice, false);
    if (percentageText) percentageText->gameObject().SetActive(false);
    StartRoutine(AnimateFill(TargetFill()));
}

Routine GunProgressionManager::AnimateFill(float targetFill) {
    if (percentageText) percentageText->gameObject().SetActive(true);
    float t = 0;
    PlayOnDirector(progressionClip);
    // The share shown stops growing once t reaches 1, so the stretch up to 1.3 holds the full
    // value on screen for a moment.
    while (t < 1.3f) {
        t += Time::deltaTime() * fillSpeed;
        const float shown = std::clamp(t, 0.f, 1.f) * targetFill;
        if (gunFill) gunFill->fillAmount(shown);
        if (percentageText) percentageText->text = Percent(shown);
        co_await NextFrame{};
    }
    if (gunFill) gunFill->fillAmount(targetFill);
    co_await WaitForSeconds{0.15f};
    if (percentageText) percentageText->text = Percent(targetFill);
    // Not there yet: the level completes as usual and the routine ends with no choices on offer.
    if (targetFill < 1) {
        for (auto* choice : {&rewardedBtn, &shopBtn, &lostItBtn, &claimSniper}) SetChoiceActive(*choice, false);
        SetChoiceActive(particleEffects, false);
        if (GameManager::Instance) GameManager::Instance->LevelComplete();
        co_return;
    }
    PlayOnDirector(progressionCompleteClip);
    SetChoiceActive(particleEffects, true);
    for (auto& particle : particlesIndividual) {
        co_await WaitForSeconds{0.25f};
        SetChoiceActive(particle, true);
    }
    // From here on GetCurrentGun counts this gun as unlocked, and unlockedGun_ is what lets
    // GiveReward act.
    currentGun->isUnlocked = true;
    unlockedGun_ = currentGun;
    completed_ = true;
    // This rifle is given without an ad: it is equipped at once, which also saves it, and the
    // claim button is the only choice shown.
    if (currentGun->gunName == kSpecialRifle) {
        currentGun->isBought = true;
        Equip(currentGun);
        SetChoiceActive(rewardedBtn, false);
        SetChoiceActive(shopBtn, false);
        SetChoiceActive(lostItBtn, false);
        co_await WaitForSeconds{1};
        SetChoiceActive(claimSniper, true);
        SetChoiceActive(particleEffects, false);
        co_return;
    }
    // The unlock is saved before the choices appear, so it does not depend on which one the player
    // takes.
    Save(*currentGun);
    SetChoiceActive(claimSniper, false);
    SetChoiceActive(rewardedBtn, true);
    // The choices arrive in turn: the ad at once, the shop after two seconds and the refusal a
    // second later.
    co_await WaitForSeconds{2};
    SetChoiceActive(shopBtn, true);
    co_await WaitForSeconds{1};
    SetChoiceActive(lostItBtn, true);
    SetChoiceActive(particleEffects, false);
}

// A saveGun callback, when set, replaces the default file write entirely.
void GunProgressionManager::Save(GunData& gun) {
    if (saveGun)
        saveGun(gun);
    else
        SaveGunRecord(gun);
}

// Equipping as the shop does: the family's records lose their selection, this one is
// selected and its index is stored as the family's equipped gun.
// The records are the ones the players' weapons hold, so the level's weapons see it too.
void GunProgressionManager::Equip(const std::shared_ptr<GunData>& gun) {
    // A family is the guns that agree on both isPistol and isSniper. Clearing the whole family
    // before setting this gun leaves one selected in it, and the other families are not touched.
    GunDataList family;
    for (const auto& g : guns)
        if (g && g->isPistol == gun->isPistol && g->isSniper == gun->isSniper) family.push_back(g);
    for (const auto& g : family) g->isSelected = false;
    gun->isSelected = true;
    gun->isBought = true;
    gun->isUnlocked = true;
    // The stored index counts within the family, not the whole list: in pistol, sniper, pistol,
    // sniper, the last gun gets index 1.
    int index = 0;
    for (const auto& g : guns) {
        if (g == gun) break;
        if (g && g->isPistol == gun->isPistol && g->isSniper == gun->isSniper) ++index;
    }
    if (gun->isPistol) {
        GlobalValue::CurrentPistol(index);
        prefs::Set(prefs::kPistolSelected, 1);
        prefs::Set(prefs::kSniperSelected, 0);
    } else {
        GlobalValue::CurrentSniper(index);
        prefs::Set(prefs::kPistolSelected, 0);
        prefs::Set(prefs::kSniperSelected, 1);
    }
    // The entire family is written because the gun that lost its selection changed too.
    for (const auto& g : family) Save(*g);
}

// Sends the same facts in two forms: for level 3, wave 2 and the shop, the event ends in
// "Level3:Wave2:Progression Complete:Shop" and the path holds those four parts. Without a director
// both numbers are 0.
void GunProgressionManager::Events(const std::string& what, bool shop) {
    GameManager* director = GameManager::Instance.get();
    const int level = director ? director->currentLevel : 0;
    const int wave = director ? director->currentWave : 0;
    const std::string levelTag = "Level" + std::to_string(level);
    const std::string waveTag = "Wave" + std::to_string(wave);
    mission_analytics::DesignEvent("MainMenu:Play:" + levelTag + ":" + waveTag + ":" + what + (shop ? ":Shop" : ""));
    std::vector<std::string> path = {levelTag, waveTag, what};
    if (shop) path.emplace_back("Shop");
    mission_analytics::GameDataPath(path);
}

void GunProgressionManager::GetGunAdButton() {
    RewardedAds* ads = RewardedAds::Current();
    if (!ads) return;
    // The ad answers later, perhaps when this screen is gone, so the callback holds a Ref and
    // tests it.
    Ref<GunProgressionManager> self(this);
    ads->Play([self](bool userReward) {
        if (self) self->GetGunOnAd(userReward);
    });
}

void GunProgressionManager::GetGunOnAd(bool userReward) {
    if (userReward) GiveReward();
}

void GunProgressionManager::OnClaimClick() { GiveReward(); }

void GunProgressionManager::GiveReward() {
    // The ad and the claim button both lead here, so a second press or a late ad result has no
    // further effect. Before the bar has filled there is no gun to give.
    if (given_ || !unlockedGun_) return;
    given_ = true;
    Equip(unlockedGun_);
    prefs::Set(prefs::kGoToShop, 1);
    prefs::Set(prefs::kForcedUpgrade, 0);
    Events("Progression Complete", true);
    if (GameManager::Instance) GameManager::Instance->GoToShopDirect("Complete");
}

// Leads to the shop without equipping or buying the gun, and raises kForcedUpgrade where
// GiveReward clears it. The weapon tab follows the current gun; with none, the sniper side is
// chosen.
void GunProgressionManager::ToShop() {
    prefs::Set(prefs::kGoToShop, 1);
    prefs::Set(prefs::kForcedUpgrade, 1);
    const bool pistol = currentGun && currentGun->isPistol;
    prefs::Set(prefs::kPistolSelected, pistol ? 1 : 0);
    prefs::Set(prefs::kSniperSelected, pistol ? 0 : 1);
    Events("Progression Complete", true);
    if (GameManager::Instance) GameManager::Instance->GoToShop("Complete");
}

// Turning the offer down does not lock the gun again: its record keeps isUnlocked, so the next
// showing moves on to the gun after it.
void GunProgressionManager::LoseGun() {
    for (const auto& gun : guns)
        if (gun) Save(*gun);
    Events("Progression Lost", false);
    if (GameManager::Instance) GameManager::Instance->LevelComplete();
}

}  // namespace fl
