/*
 * Draws the weapon shop and carries out its equip, upgrade and advert actions. Two preference
 * flags say which family is shown, and selectedGun, mirrored in a preference, is the index inside
 * that family. A tab switch sets the flags, AnyGunSelected finds the equipped gun, and UpdateUI
 * redraws buttons, bars and cards from the gun records. The actions change a record first and then
 * call UpdateUI, so the screen follows the data. Adverts answer later, through HandleRewardResult.
 */
#include "game/menus/WeaponManager.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Format.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menus/MainMenuManager.h"
#include "game/mission/GlobalValue.h"
#include "game/mission/PrefsKeys.h"
#include "game/mission/level/RewardLedger.h"
#include "game/monetization/api/IAdsManager.h"

namespace fl {

namespace {

// An unassigned reference is skipped, so a scene may leave out any object passed here.
void ShowIf(const Ref<GameObject>& object, bool value) {
    if (object) object->SetActive(value);
}

void Label(const Ref<Text>& label, std::string text) {
    if (label) label->text = std::move(text);
}

std::string Upper(std::string s) {
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char may hold.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The platform's default float text: no trailing zeros (37.9, 8).
std::string Number(float v) {
    // %g keeps six significant digits: 999999 prints in full, but 1000000 prints as 1e+06.
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
}

std::string OneDecimal(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(v));
    return text;
}

// The last entry of a stat table serves as the full length of its bar. An empty table gives 0,
// which SmoothFill shows as an empty bar.
float Last(const std::vector<float>& table) { return table.empty() ? 0.f : table.back(); }

// Null stands both for an index outside the list and for an empty slot, so callers need a single
// check.
GunData* At(const GunDataList& guns, int index) {
    if (index < 0 || index >= static_cast<int>(guns.size())) return nullptr;
    return guns[static_cast<size_t>(index)].get();
}

}  // namespace

void WeaponManager::Awake() {
    // The first shop to wake keeps the slot; OnDestroy clears it only for that same object, so
    // destroying a second shop leaves the first one registered.
    if (!Instance) Instance = this;
}

void WeaponManager::OnDestroy() {
    if (Instance.get() == this) Instance.Reset();
}

bool WeaponManager::PistolsShown() const {
    return prefs::Get(prefs::kPistolSelected, prefs::kPistolSelectedDefaultOn) == 1;
}

// The pistol flag wins when both are set, and pistols are also the fallback when neither is. The
// default passed in matters only while the sniper flag has never been stored.
GunDataList& WeaponManager::Shown(int sniperDefault) {
    if (PistolsShown()) return pistols;
    if (prefs::Get(prefs::kSniperSelected, sniperDefault) == 1) return snipers;
    return pistols;
}

void WeaponManager::MenuCoins() {
    // Zero coins are added, so the call leaves the balance alone. Without a menu nothing happens.
    if (MainMenuManager* menu = MainMenuManager::Instance.get()) menu->UpdateCoins(0);
}

void WeaponManager::RefreshAndSaveAll() {
    for (GunDataList* family : {&pistols, &snipers})
        for (auto& gun : *family)
            if (gun) gun->SetCurrentStats();
}

// ---------------------------------------------------------------- opening and tabs

void WeaponManager::OnEnable() {
    RefreshAndSaveAll();
    AnyGunSelected();
    // Switching to pistols stores 0 in the sniper flag, so the next line then reads 0 and at most
    // one family is opened.
    if (prefs::Get(prefs::kPistolSelected, prefs::kPistolSelectedDefaultOn) == 1) SwitchGunTypes("Pistol");
    if (prefs::Get(prefs::kSniperSelected, prefs::kSniperSelectedDefaultOn) == 1) SwitchGunTypes("Sniper");
}

void WeaponManager::AnyGunSelected() {
    const GunDataList* family = nullptr;
    if (prefs::Get(prefs::kPistolSelected, prefs::kPistolSelectedDefaultOn) == 1)
        family = &pistols;
    else if (prefs::Get(prefs::kSniperSelected, prefs::kSniperSelectedDefaultOn) == 1)
        family = &snipers;
    // With neither family flagged the choice falls back to index 0, in the field and in the
    // preference alike.
    if (!family) {
        selectedGun = 0;
        prefs::Set(prefs::kSelectedGun, 0);
        return;
    }
    // The first gun marked as selected wins. If none is marked, selectedGun and its preference
    // stay as they were.
    for (size_t i = 0; i < family->size(); ++i) {
        if ((*family)[i] && (*family)[i]->isSelected) {
            selectedGun = static_cast<int>(i);
            prefs::Set(prefs::kSelectedGun, selectedGun);
            return;
        }
    }
}

void WeaponManager::SwitchGunTypes(std::string_view gunType) {
    const bool pistol = gunType == "Pistol";
    // An unknown name is turned away before any preference changes, so the shown family stays
    // valid.
    if (!pistol && gunType != "Sniper") {
        Log::Warning("WeaponManager: no gun family \"" + std::string(gunType) + "\"", this);
        return;
    }
    prefs::Set(prefs::kPistolSelected, pistol ? 1 : 0);
    prefs::Set(prefs::kSniperSelected, pistol ? 0 : 1);
    if (Image* tab = pistolHeader.get()) tab->sprite = pistol ? selectedHeader : unSelectedHeader;
    if (Image* tab = sniperHeader.get()) tab->sprite = pistol ? unSelectedHeader : selectedHeader;
    // Mutes the sound of the one refresh below; UpdateUI clears the flag again, so the next tap is
    // heard.
    blockSwitchSound = true;
    // Must follow the two flag writes above, since it reads them to choose the family to search.
    AnyGunSelected();
    UpdateUI(prefs::Get(prefs::kSelectedGun));
}

// ---------------------------------------------------------------- the refresh

void WeaponManager::UpdateUI(int selectedGunFunc) {
    // Redraws the whole shop for a tapped index. It settles the choice first, then the notice or
    // the chosen gun's panel, and last the cards of the shown family.
    GunDataList& family = Shown(prefs::kSniperSelectedDefaultOff);
    const bool pistolFamily = &family == &pistols;
    if (Image* hand = tutorialHand.get()) hand->gameObject().SetActive(false);

    // A tap on a locked card, or an index outside the family, keeps the previous choice.
    if (GunData* tapped = At(family, selectedGunFunc); tapped && tapped->isUnlocked)
        selectedGun = selectedGunFunc;
    else
        selectedGunFunc = selectedGun;
    prefs::Set(prefs::kSelectedGun, selectedGun);
    GunData* chosen = At(family, selectedGun);
    // The hint shows while the forced-upgrade preference is 1 and the gun's level is below its
    // level count.
    if (chosen && chosen->gunUpgradedLevel < chosen->LevelCount() && prefs::Get(prefs::kForcedUpgrade) == 1) {
        if (Image* hand = tutorialHand.get()) {
            hand->gameObject().SetActive(true);
            // HandAnimation never ends by itself, so the running one is stopped before another
            // starts; otherwise each refresh would add a loop writing to the same image.
            StopRoutine(hand_);
            if (gameObject().activeInHierarchy()) hand_ = StartRoutine(HandAnimation());
        }
    }

    // Past the end (any out-of-range choice) or coming soon: the notice only.
    if (!chosen || chosen->comingSoon) {
        ShowIf(comingSoon, true);
        if (!blockSwitchSound && chosen)
            if (AudioSource* clip = comingSoonClip.get()) clip->Play();
        // This early return must clear the mute too, or the next tap would be silent. The cards
        // keep their last drawing here.
        blockSwitchSound = false;
        return;
    }
    ShowIf(comingSoon, false);

    const int level = chosen->ClampedLevel();
    const bool atLast = chosen->AtLastLevel();
    if (chosen->isUnlocked) {
        const bool owned = chosen->isBought;
        const bool equipped = owned && chosen->isSelected;
        const bool canPay = static_cast<float>(GlobalValue::TotalCoins()) >= chosen->currentCostToUpgrade;
        // For an unlocked gun exactly one of these five buttons is on. An equipped gun below its
        // last level, costing 500 with 300 coins in hand, gets the video upgrade button. A locked
        // gun never gets here, so the buttons keep their state.
        ShowIf(equipBtn, owned && !equipped);
        ShowIf(gunMaxedBtn, equipped && atLast);
        ShowIf(upgradeButton, equipped && !atLast && canPay);
        ShowIf(upgradeWithVideoADButton, equipped && !atLast && !canPay);
        ShowIf(purchaseWithVideoAdButton, !owned);
        if (equipped && !atLast && canPay) Label(upgradeOrBuyText, "UPGRADE");

        Label(gunTitleText, Upper(chosen->gunName));
        // Levels count from 0 in the record and from 1 on screen, so level 2 reads "Level 3".
        Label(gunLevelText, "Level " + std::to_string(level + 1));
        // Models of both families are hidden first, so one left over from the other tab cannot
        // stay beside the new one.
        for (const auto* models : {&pistolGunModels, &sniperGunModels})
            for (const auto& model : *models) ShowIf(model, false);
        const auto& models = pistolFamily ? pistolGunModels : sniperGunModels;
        if (selectedGun < static_cast<int>(models.size())) ShowIf(models[static_cast<size_t>(selectedGun)], true);

        // The fills need an active object to run on; the texts below are written either way.
        if (gameObject().activeInHierarchy()) {
            StartRoutine(SmoothFill(damageFill, chosen->At(chosen->gunDamage), Last(chosen->gunDamage)));
            StartRoutine(SmoothFill(ammoFill, chosen->At(chosen->magazineSize), Last(chosen->magazineSize)));
            StartRoutine(SmoothFill(fireRateFill, chosen->At(chosen->accuracyAndZoom), Last(chosen->accuracyAndZoom)));
            // The level bar uses the number as shown: level 2 of 5 fills 3/5, or 0.6.
            StartRoutine(
                SmoothFill(levelFill, static_cast<float>(level + 1), static_cast<float>(chosen->LevelCount())));
        }
        Label(damageText, Number(chosen->At(chosen->gunDamage)));
        Label(ammoText, Number(chosen->At(chosen->magazineSize)));
        Label(accuracyOrZoom, "ACCURACY: ");
        Label(fireRateText, OneDecimal(chosen->At(chosen->accuracyAndZoom)));
        Label(levelText, std::to_string(level + 1));
    }

    // The cards.
    for (const GunDetails& card : gunDetails)
        if (Image* panel = card.panelObj.get()) panel->gameObject().SetActive(false);
    // Guns and cards pair up by index. Surplus guns get no card, and panels of surplus cards stay
    // hidden from the loop above.
    for (size_t i = 0; i < family.size() && i < gunDetails.size(); ++i) {
        const GunData* gun = family[i].get();
        const GunDetails& card = gunDetails[i];
        if (!gun) continue;
        Image* panel = card.panelObj.get();
        if (panel) {
            panel->gameObject().SetActive(true);
            // Each panel starts with the locked background, owned guns included; the chosen gun's
            // panel gets the unlocked one after the loop, which marks it out.
            panel->sprite = lockedBG;
        }
        // A gun still to come counts as locked on its card even when its record says unlocked.
        const bool locked = !gun->isUnlocked || gun->comingSoon;
        if (Image* picture = card.gunType.get(); picture && spriteNamed)
            picture->sprite = spriteNamed(locked ? gun->lockedImg : gun->unlockedImg);
        ShowIf(card.unlockedStatusObj, locked);
        if (locked) {
            Label(card.unlockConditionText, gun->comingSoon ? "Coming Soon" : gun->unlockCondition);
            ShowIf(card.priceObject, false);
            ShowIf(card.equippedObject, false);
            // A card without a status background yields an empty Ref, which ShowIf ignores.
            ShowIf(card.statusBG ? Ref<GameObject>(&card.statusBG->gameObject()) : Ref<GameObject>(), true);
        } else if (!gun->isBought) {
            ShowIf(card.priceObject, false);
            ShowIf(card.equippedObject, false);
            ShowIf(card.statusBG ? Ref<GameObject>(&card.statusBG->gameObject()) : Ref<GameObject>(), false);
            if (!gun->AtLastLevel()) Label(card.gunPriceText, Number(gun->gunPriceToUnlock));
        } else if (!gun->isSelected) {
            ShowIf(card.priceObject, true);
            ShowIf(card.equippedObject, false);
            ShowIf(card.statusBG ? Ref<GameObject>(&card.statusBG->gameObject()) : Ref<GameObject>(), true);
            Label(card.gunPriceText, gun->AtLastLevel() ? "MAXED!" : Number(gun->At(gun->costToUpgrade)));
        } else {
            ShowIf(card.priceObject, false);
            ShowIf(card.equippedObject, true);
            ShowIf(card.statusBG ? Ref<GameObject>(&card.statusBG->gameObject()) : Ref<GameObject>(), false);
        }
        // Sizes are taken after the sprites are set, because the native size comes from the sprite
        // in place.
        if (panel) panel->SetNativeSize();
        if (Image* picture = card.gunType.get()) picture->SetNativeSize();
    }
    // An owned gun shows the cost of its next upgrade, any other its unlock price.
    if (chosen->isBought)
        Label(gunPriceOnBtn, Number(chosen->At(chosen->costToUpgrade)));
    else
        Label(gunPriceOnBtn, Number(chosen->gunPriceToUnlock));
    if (chosen->isUnlocked && selectedGun < static_cast<int>(gunDetails.size()))
        if (Image* panel = gunDetails[static_cast<size_t>(selectedGun)].panelObj.get()) panel->sprite = unlockedBG;
    if (!blockSwitchSound) {
        const bool locked = !chosen->isUnlocked || chosen->comingSoon;
        if (AudioSource* clip = (locked ? comingSoonClip : gunSelectedClip).get()) clip->Play();
    }

    RefreshAndSaveAll();
    blockSwitchSound = false;
    MenuCoins();
}

// ---------------------------------------------------------------- actions

void WeaponManager::EquipGun() {
    GunDataList& family = Shown(prefs::kSniperSelectedDefaultOff);
    GunData* chosen = At(family, selectedGun);
    if (!chosen || !chosen->isBought) {
        Log::Warning("WeaponManager: the chosen gun cannot be equipped (not owned, or no gun)", this);
        return;
    }
    // Clearing the family first leaves one gun selected in it. The other family is untouched and
    // keeps its own equipped gun.
    for (auto& gun : family)
        if (gun) gun->isSelected = false;
    chosen->isSelected = true;
    if (&family == &pistols)
        GlobalValue::CurrentPistol(selectedGun);
    else
        GlobalValue::CurrentSniper(selectedGun);
    UpdateUI(selectedGun);
}

void WeaponManager::UpgradeGun() {
    if (prefs::Get(prefs::kPistolSelected, prefs::kPistolSelectedDefaultOn) == 1)
        UpgradeSelectedGun(pistols);
    else if (prefs::Get(prefs::kSniperSelected, prefs::kSniperSelectedDefaultOn) == 1)
        UpgradeSelectedGun(snipers);
}

void WeaponManager::UpgradeSelectedGun(GunDataList& guns) {
    if (GunData* gun = At(guns, selectedGun); gun && gun->isUnlocked) {
        if (!gun->isBought) {
            ShowRewardedAd();
        } else if (!gun->AtLastLevel()) {
            // A cost with a fraction is charged its whole part.
            const int cost = static_cast<int>(gun->At(gun->costToUpgrade));
            if (GlobalValue::TotalCoins() < cost) {
                ShowRewardedAd();
            } else {
                RewardLedger::Spend(cost);
                gun->gunUpgradedLevel += 1;
                gun->SetCurrentStats();
            }
        }
    }
    // Cleared whatever happened above, even when an advert was asked for, and before UpdateUI,
    // which would otherwise bring the hand back.
    prefs::Set(prefs::kForcedUpgrade, 0);
    MenuCoins();
    UpdateUI(selectedGun);
}

void WeaponManager::ShowRewardedAd() {
    using namespace MirelowMonetization::AdsManagement;
    IAdsManager* ads = IAdsManager::Instance();
    // Without an ads manager the request ends here and nothing is granted.
    if (!ads) return;
    // The reward goes to the gun chosen now, whatever the shop shows when the advert ends.
    const bool pistolFamily =
        PistolsShown() || prefs::Get(prefs::kSniperSelected, prefs::kSniperSelectedDefaultOn) != 1;
    const int index = selectedGun;
    // The advert may outlast the shop, so the callback holds a Ref and does nothing once the shop
    // is gone.
    Ref<WeaponManager> self(this);
    ads->PlayRewardedAd(AdCallLocation::Home, [self, pistolFamily, index](bool earned) {
        if (WeaponManager* shop = self.get()) shop->HandleRewardResult(earned, pistolFamily, index);
    });
}

void WeaponManager::HandleRewardResult(bool userReward, bool pistolFamily, int index) {
    if (!userReward) return;
    // The lookup is repeated because the lists may have changed while the advert played.
    GunData* gun = At(pistolFamily ? pistols : snipers, index);
    if (!gun) {
        Log::Warning("WeaponManager: the rewarded gun is no longer in the catalogue; nothing granted", this);
        return;
    }
    // Through the bounded operations, so a reward can never push a gun past its last level.
    if (gun->isBought)
        gun->UpgradeGun();
    else
        gun->BuyGun();
    UpdateUI(index);
}

// ---------------------------------------------------------------- bars and the hint

Routine WeaponManager::SmoothFill(Ref<Image> fillImage, float currentValue, float maxValue) {
    // A bar without a range shows empty rather than dividing by nothing.
    const float goal = maxValue > 0 && std::isfinite(currentValue) ? currentValue / maxValue : 0.f;
    constexpr float kSeconds = 0.25f;
    if (Image* bar = fillImage.get()) bar->fillAmount(0);
    for (float t = 0; t < kSeconds;) {
        // Yields before the first step, so the bar is seen empty for a frame. The image is looked
        // up again after each wait, since it may be destroyed meanwhile.
        co_await NextFrame{};
        t += Time::deltaTime();
        // Growth is linear: with goal 0.4, after 0.1 s the bar stands at 0.4 * 0.4 = 0.16. The cap
        // keeps a long frame from overshooting.
        if (Image* bar = fillImage.get()) bar->fillAmount(goal * std::min(1.f, t / kSeconds));
    }
    if (Image* bar = fillImage.get()) bar->fillAmount(goal);
}

Routine WeaponManager::HandAnimation() {
    while (true) {
        // Ten frames take about 0.25 s, followed by a second's pause. The loop runs until UpdateUI
        // stops it.
        for (const auto& frame : handAnimation) {
            co_await WaitForSecondsRealtime{0.025f};
            if (Image* hand = tutorialHand.get()) hand->sprite = frame;
        }
        co_await WaitForSeconds{1.f};
        if (handAnimation.empty()) co_await NextFrame{};
    }
}

// Draws the cards from a given list, without touching the selection, the buttons or the stat bars.
void WeaponManager::UpdateGunDetailsUI(const GunDataList& guns, const std::shared_ptr<Sprite>& gunTypeSprite) {
    for (const auto& gun : guns)
        if (gun) gun->SetCurrentStats();
    for (const GunDetails& card : gunDetails)
        if (Image* panel = card.panelObj.get()) panel->gameObject().SetActive(false);
    for (size_t i = 0; i < guns.size() && i < gunDetails.size(); ++i) {
        const GunData* gun = guns[i].get();
        const GunDetails& card = gunDetails[i];
        if (!gun) continue;
        if (Image* panel = card.panelObj.get()) {
            panel->gameObject().SetActive(true);
            panel->sprite = gun->isUnlocked ? unlockedBG : lockedBG;
        }
        if (Image* picture = card.gunType.get()) {
            // The family's common sprite is a fallback, replaced when a lookup by name is
            // connected.
            picture->sprite = gunTypeSprite;
            if (spriteNamed) picture->sprite = spriteNamed(gun->isUnlocked ? gun->unlockedImg : gun->lockedImg);
            picture->SetNativeSize();
        }
        if (Image* panel = card.panelObj.get()) panel->SetNativeSize();
        ShowIf(card.unlockedStatusObj, !gun->isUnlocked);
        if (!gun->isUnlocked) Label(card.unlockConditionText, gun->unlockCondition);
        // At the last level there is no next cost to show, so the label is left as it was.
        if (gun->isUnlocked && !gun->AtLastLevel())
            Label(card.gunPriceText, Number(gun->isBought ? gun->At(gun->costToUpgrade) : gun->gunPriceToUnlock));
    }
    MenuCoins();
}

}  // namespace fl
