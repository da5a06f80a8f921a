// Keys and reward boxes: a lock gives a key, a box opens only with a key and pays its coins
// once, adverts grant keys, the sniper box pays nothing, and closing the panel goes back to
// the level or completes it depending on where the level is.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/menus/KeyManager.h"
#include "game/menus/RewardBoxButton.h"
#include "game/menus/RewardedAds.h"
#include "game/mission/PrefsKeys.h"
#include "game/mission/level/KeyDestroy.h"
#include "game/mission/level/RewardLedger.h"
#include "tests/game/mission/level/MissionTestScene.h"

namespace fl::mission_test {
namespace {

// The suites below set the stored counts first and then call BuildPanel, so the panel and lock
// wake up with those counts in place.
class KeyPanelTest : public MissionScene {
protected:
    // A one-level scene of `waves` waves with the key panel (hidden until a lock opens it).
    void BuildPanel(int waves = 2) {
        Build([&](GameManager& gm) {
            GameManager::Chapters chapter;
            chapter.levels.push_back(Level("L0", waves, 1));
            gm.chapters.push_back(chapter);
            // Built inactive, so a later check that the panel is active proves that a lock hit
            // opened it.
            GameObject* panelObject = Object("KeyPanel", false);
            panel = panelObject->AddComponent<KeyManager>();
            gm.keyPanel = panelObject;
            for (int i = 0; i < 3; ++i) panel->keys.emplace_back(Object("Key" + std::to_string(i)));
            panel->keyBoxParent = &Object("Boxes")->transform();
            // The scene supplies one template and a parent; the first test expects nine boxes in
            // keyBoxObj once the panel has been opened.
            panel->keyBoxTemplate = Prefab("Box", [](World& w) {
                GameObject* root = w.CreateGameObjectWith<RectTransform>("Box");
                auto* box = root->AddComponent<RewardBoxButton>();
                box->boxClose =
                    w.CreateGameObjectWith<RectTransform>("Closed", &root->transform())->AddComponent<Button>();
                box->boxOpen = w.CreateGameObject("Open", &root->transform());
                // The Open child starts off, so a new box shows its closed face.
                box->boxOpen->SetActive(false);
                box->txtReward =
                    w.CreateGameObjectWith<RectTransform>("Amount", &root->transform())->AddComponent<Text>();
                return root;
            });
            GameObject* lockObject = Object("Lock");
            lock = lockObject->AddComponent<KeyDestroy>();
        });
        world.Step();
    }
    void OpenPanel() {
        panel->gameObject().SetActive(true);
        world.Step();
    }
    int Keys() { return GlobalValue::TotalKeysCollected(); }
    // Coins promised by an opened box but not yet added to TotalCoins. The tests read it to see
    // that an opening is on record before its coins land.
    int Owed() { return PlayerPrefs::GetInt(RewardLedger::kOwedKey); }

    KeyManager* panel = nullptr;
    // A Ref rather than a raw pointer like panel, because the lock is destroyed while KeyLockTest
    // still holds it: the Ref then tests false, where a raw pointer would dangle.
    Ref<KeyDestroy> lock;
};

TEST_F(KeyPanelTest, ABoxOpensOnlyWithAKeyAndItsCoinsArriveOnceWhenTheyLand) {
    GlobalValue::TotalCoins(100);
    GlobalValue::TotalKeysCollected(1);
    BuildPanel();
    OpenPanel();
    ASSERT_EQ(panel->keyBoxObj.size(), 9u);
    panel->OpenBox(0);
    panel->OpenBox(1);  // the panel allows three openings, but no key is left
    // An ASSERT, because the next lines index openedLog[0] and must not run on an empty log.
    ASSERT_EQ(panel->openedLog.size(), 1u);
    EXPECT_EQ(Keys(), 0) << "never below 0";
    const int coins = panel->openedLog[0].coins;
    // The amount varies from box to box, so the test checks its range of 20 to 49 and uses the
    // logged amount in the sums that follow.
    EXPECT_GE(coins, 20);
    EXPECT_LE(coins, 49);
    EXPECT_EQ(Owed(), coins) << "owed in the store from the opening";
    // 3.9 s and then 0.2 s more put one check on each side of the 4 s landing: the total is still
    // 100 at 3.9 s and 100 + coins at 4.1 s.
    world.StepSeconds(3.9);
    EXPECT_EQ(GlobalValue::TotalCoins(), 100) << "credited when the coins land, 4 s after the opening";
    world.StepSeconds(0.2);
    EXPECT_EQ(GlobalValue::TotalCoins(), 100 + coins);
    // The coins have landed by now, so closing must find nothing owed; the 5 s after it would
    // expose a second payment that came late.
    panel->OnCloseClick();
    world.StepSeconds(5);
    EXPECT_EQ(GlobalValue::TotalCoins(), 100 + coins);
    EXPECT_EQ(Owed(), 0);
}

TEST_F(KeyPanelTest, ClosingBeforeTheCoinsLandCreditsThemOnce) {
    GlobalValue::TotalKeysCollected(2);
    BuildPanel();
    OpenPanel();
    panel->OpenBox(3);
    panel->OpenBox(4);
    const int coins = panel->openedLog[0].coins + panel->openedLog[1].coins;
    // One second is short of the 4 s landing, so the coins of both boxes are still owed when the
    // panel closes.
    world.StepSeconds(1);
    panel->OnCloseClick();
    // No frame runs between the click and this check, so OnCloseClick itself has to pay what is
    // owed.
    EXPECT_EQ(GlobalValue::TotalCoins(), coins);
    // This runs past the moment the coins would have landed; a landing that still paid after the
    // close would double the total.
    world.StepSeconds(6);
    EXPECT_EQ(GlobalValue::TotalCoins(), coins);
    EXPECT_EQ(PlayerPrefs::GetInt(RewardLedger::kEarnedKey), coins);
}

TEST_F(KeyPanelTest, AdvertsGrantThreeKeysFirstThenOneAndAFailedOneNothing) {
    bool earn = true;
    // The handler answers at once, inside the click, so the key count can be checked without a
    // step. It holds earn by reference, and setting earn to false later turns the next advert into
    // a failed one.
    world.GetSystem<RewardedAds>().handler = [&](RewardedAds::Callback done) { done(earn); };
    BuildPanel();
    OpenPanel();
    panel->OnGetMoreKeysWithAdClick();
    EXPECT_EQ(Keys(), 3);
    // The first advert adds 3 keys and sets maxCounter to 3; the second adds 1, giving 4 keys, and
    // sets it to 1.
    EXPECT_EQ(panel->maxCounter, 3);
    panel->OnGetMoreKeysWithAdClick();
    EXPECT_EQ(Keys(), 4) << "the stored count is not capped";
    EXPECT_EQ(panel->maxCounter, 1);
    earn = false;
    panel->OnGetMoreKeysWithAdClick();
    EXPECT_EQ(Keys(), 4);
    EXPECT_EQ(panel->maxCounter, 1);
}

struct BoxCount {
    int stored;  // boxes opened before
    int after;
    bool sniper;
};

class BoxCountTest : public KeyPanelTest, public ::testing::WithParamInterface<BoxCount> {};

TEST_P(BoxCountTest, TheCountRunsToNineAndTheEighthBoxShowsTheSniper) {
    GlobalValue::TotalKeysCollected(1);
    GlobalValue::TotalKeysRewardCollected(GetParam().stored);
    BuildPanel();
    OpenPanel();
    panel->OpenBox(0);
    // Five seconds is past the 4 s landing, so the coins of an ordinary box are in the total
    // before the checks below.
    world.StepSeconds(5);
    EXPECT_EQ(GlobalValue::TotalKeysRewardCollected(), GetParam().after);
    ASSERT_EQ(panel->openedLog.size(), 1u);
    EXPECT_EQ(panel->openedLog[0].sniper, GetParam().sniper);
    // Coins start at zero here, so the total is above zero exactly when the box was not the
    // sniper's.
    EXPECT_EQ(GlobalValue::TotalCoins() > 0, !GetParam().sniper);
    EXPECT_EQ(PlayerPrefs::GetInt(RewardLedger::kEarnedKey), GlobalValue::TotalCoins());
}

// From 0 the count goes to 1 and the box pays; from 7 it goes to 8 and shows the sniper; from 9 it
// wraps to 0 instead of reaching 10, and that box pays again.
INSTANTIATE_TEST_SUITE_P(Counts, BoxCountTest,
                         ::testing::Values(BoxCount{0, 1, false}, BoxCount{7, 8, true}, BoxCount{9, 0, false}));

// Keys held before the lock is hit, and after it.
struct Held {
    int before;
    int after;
};

class KeyLockTest : public KeyPanelTest, public ::testing::WithParamInterface<Held> {};

TEST_P(KeyLockTest, ALockGivesAKeyUpToThreeAndBreaksOnce) {
    GlobalValue::TotalKeysCollected(GetParam().before);
    BuildPanel();
    lock->OnHit();
    lock->OnHit();  // a second shot at the broken lock
    EXPECT_EQ(Keys(), GetParam().after);
    EXPECT_EQ(prefs::Read(prefs::LockKey(0, 0), 0), 1);
    // The panel opens even when the lock added no key, as in the rows that start with 3 or 5.
    EXPECT_TRUE(panel->gameObject().activeSelf());
    world.StepSeconds(2);
    EXPECT_FALSE(lock) << "the lock goes 1.5 s after it broke";
}

// 2 to 3 reaches the cap and 3 stays at 3. A count of 5, which adverts can build up, stays at 5:
// the cap stops the lock from adding but does not cut down what is held.
INSTANTIATE_TEST_SUITE_P(Keys, KeyLockTest, ::testing::Values(Held{0, 1}, Held{2, 3}, Held{3, 3}, Held{5, 5}));

TEST_F(KeyPanelTest, ClosingMidWaveGoesBackToTheLevelAndAfterTheLastWaveCompletesIt) {
    GlobalValue::TotalKeysCollected(1);
    BuildPanel(2);
    lock->OnHit();
    world.Step();
    panel->OnCloseClick();
    world.StepSeconds(1);
    EXPECT_FALSE(director->levelCompleteStarted()) << "a lock shot mid-wave must not win the level";
    EXPECT_EQ(GlobalValue::CurrentLevel(), 0);

    // Where the panel opens after the last wave (the second flow's level end), it completes.
    director->currentWave = director->waveCount;
    // The panel is shown directly this time, and the level end is checked with no step after the
    // close, so OnCloseClick must start it in the same call.
    panel->gameObject().SetActive(true);
    panel->OnCloseClick();
    EXPECT_TRUE(director->levelCompleteStarted());
}

}  // namespace
}  // namespace fl::mission_test
