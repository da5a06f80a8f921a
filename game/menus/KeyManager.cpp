/*
 * Runs the reward-box panel from building the boxes to handing control back to the level. Start
 * creates the boxes and ties their close buttons to OpenBox with the box's index. OpenBox checks
 * CanOpen, commits the spent key and the reward to the ledger, and then updates the icons, bars
 * and coin animation. An advert refills keys and openings through GetMoreKeys. OnCloseClick
 * credits the coins and, when the waves are cleared, resumes the level's completion.
 */
#include "game/menus/KeyManager.h"

#include <algorithm>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/menus/RewardBoxButton.h"
#include "game/menus/RewardedAds.h"
#include "game/mission/GlobalValue.h"
#include "game/mission/level/GameManager.h"
#include "game/mission/level/RewardLedger.h"

namespace fl {

namespace {

void SetPartActive(const Ref<GameObject>& object, bool value) {
    if (object) object->SetActive(value);
}

int KeysHeld() { return GlobalValue::TotalKeysCollected(); }

}  // namespace

void KeyManager::Start() {
    adCounter = 0;
    ShowKeyIcons(std::min({KeysHeld(), kHeldCap, maxCounter}));
    keyBoxObj.clear();
    if (keyBoxTemplate) {
        for (int i = 0; i < totalRewardBoxes; ++i) {
            GameObject* box = Instantiate(keyBoxTemplate, keyBoxParent.get());
            keyBoxObj.emplace_back(box);
            // Rows of three, centred in the container, as the panel's grid lays them out.
            if (auto* rect = box ? dynamic_cast<RectTransform*>(&box->transform()) : nullptr) {
                const Vector2 cell = rect->sizeDelta() + Vector2{20, 20};
                const int column = i % kColumns, row = i / kColumns;
                // For a 180 by 180 box the cell is 200 by 200: box 0 goes to (-200, 200), box 4 to
                // (0, 0) and box 8 to (200, -200).
                rect->anchoredPosition(
                    {(static_cast<float>(column) - 1) * cell.x, (1 - static_cast<float>(row)) * cell.y});
            }
            auto* button = box ? box->GetComponent<RewardBoxButton>() : nullptr;
            // A box without a usable button still keeps its slot in keyBoxObj, so index i means
            // the same box everywhere.
            if (!button || !button->boxClose) continue;
            Ref<KeyManager> self(this);
            button->boxClose->onClick.AddPersistentListener(
                [self, i] {
                    if (self) self->OpenBox(i);
                },
                this, "OpenBox");
        }
    } else if (totalRewardBoxes > 0) {
        Log::Warning("KeyManager: no box template; the panel has no boxes to open", this);
    }
    ShowBottomBars();
}

void KeyManager::LateUpdate() {
    if (txtCoins) txtCoins->text = std::to_string(GlobalValue::TotalCoins());
}

RewardBoxButton* KeyManager::Box(int index) const {
    if (index < 0 || index >= static_cast<int>(keyBoxObj.size()) || !keyBoxObj[index]) return nullptr;
    return keyBoxObj[index]->GetComponent<RewardBoxButton>();
}

// Openings are counted apart from keys: with 5 keys held and maxCounter at 3, three boxes open and
// the other 2 keys wait until GetMoreKeys sets maxCounter again.
bool KeyManager::CanOpen() const { return maxCounter > 0 && totalRewardBoxes > 0 && KeysHeld() >= 1; }

int KeyManager::FirstClosedBox() const {
    for (int i = 0; i < static_cast<int>(keyBoxObj.size()); ++i)
        if (RewardBoxButton* box = Box(i); box && !box->opened) return i;
    return -1;
}

void KeyManager::ShowKeyIcons(int count) {
    for (auto& key : keys) SetPartActive(key, false);
    const int shown = std::clamp(count, 0, static_cast<int>(keys.size()));
    for (int i = 0; i < shown; ++i) SetPartActive(keys[i], true);
}

void KeyManager::ShowBottomBars() {
    const bool held = KeysHeld() >= 1;
    SetPartActive(keysObj, held);
    SetPartActive(bottomObj, !held);
    // With no boxes left, both bars go, whatever the key count, and the continue button appears.
    if (totalRewardBoxes <= 0) {
        SetPartActive(keysObj, false);
        SetPartActive(bottomObj, false);
        SetPartActive(btnContinue, true);
    }
}

void KeyManager::OpenBox(int index) {
    RewardBoxButton* box = Box(index);
    if (!box || box->opened || !CanOpen()) return;
    box->opened = true;
    maxCounter -= 1;
    totalRewardBoxes -= 1;
    const int keysLeft = KeysHeld() - 1;
    // The stored count runs from 0 to 9, ten values: 7 becomes 8 and shows the sniper, 9 becomes
    // 10 and wraps to 0.
    int collected = GlobalValue::TotalKeysRewardCollected() + 1;
    if (collected > kBoxesInCycle) collected = 0;
    const bool sniper = collected == kSniperBox;
    World* world = World::Current();
    const int reward = world ? world->random().Range(20, 50) : 20;

    // The key, the box count and (for coins) the amount owed in one transaction.
    PreferencesStore::Entries write = {{std::string(GlobalValue::TotalKeysCollectedString), keysLeft},
                                       {std::string(GlobalValue::TotalKeysRewardCollectedString), collected}};
    RewardLedger::Commit(sniper ? 0 : reward, 0, std::move(write));

    if (maxCounter >= 0 && maxCounter < static_cast<int>(keys.size())) SetPartActive(keys[maxCounter], false);
    if (box->boxClose) box->boxClose->gameObject().SetActive(false);
    if (auto* source = gameObject().GetComponent<AudioSource>()) source->Play();
    SetPartActive(box->boxOpen, true);
    if (box->txtReward) box->txtReward->text = std::to_string(reward);
    // Called after the commit because the bars are chosen from the stored key count and the boxes
    // left.
    ShowBottomBars();
    if (sniper) {
        SetPartActive(box->rewardObject, false);
        if (box->rewardIcon) box->rewardIcon->sprite = sniperIcon;
    } else {
        SetPartActive(box->rewardObject, true);
        if (box->rewardIcon) box->rewardIcon->sprite = coinIcon;
        box->StartCoinsAnim(reward, coinPos.get());
    }
    openedLog.push_back({index, sniper ? 0 : reward, sniper, keysLeft});
}

void KeyManager::OnGetMoreKeysWithAdClick() {
    RewardedAds* ads = RewardedAds::Current();
    if (!ads) return;
    Ref<KeyManager> self(this);
    // The answer may come after the panel is gone, so the callback tests its handle first.
    ads->Play([self](bool userReward) {
        if (self) self->GetMoreKeys(userReward);
    });
}

void KeyManager::GetMoreKeys(bool userReward) {
    if (!userReward) return;
    // The first advert gives 3 keys, later ones 1 each. maxCounter is set to the grant, not raised
    // by it, so openings left over do not add up.
    const int n = adCounter == 0 ? 3 : 1;
    adCounter += 1;
    // Summed in 64 bits so that a count near the int limit cannot overflow before Saturate handles
    // it.
    GlobalValue::TotalKeysCollected(RewardLedger::Saturate(int64_t{KeysHeld()} + n));
    keysFromAdverts += n;
    maxCounter = n;
    ShowKeyIcons(n);
    ShowBottomBars();
}

void KeyManager::OnCloseClick() {
    // Coins still in flight are credited now: closing the panel ends their routines.
    for (int i = 0; i < static_cast<int>(keyBoxObj.size()); ++i)
        if (RewardBoxButton* box = Box(i)) box->Credit();
    gameObject().SetActive(false);
    // Without a director, closing only credits and hides. The levelEnded test keeps completion
    // from being started for a level that has already ended.
    GameManager* director = GameManager::Instance.get();
    // Opened mid-wave (a lock shot during a wave), the panel goes back to the level; only
    // after the level's last wave does it continue to the level's completion.
    if (director && director->WavesCleared() && !director->levelEnded()) director->LevelCompleteAfterKeyPanel();
}

}  // namespace fl
