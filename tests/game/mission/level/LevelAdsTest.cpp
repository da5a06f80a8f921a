// The adverts at the end of a level, against a recording ads manager: the interstitials after
// the count-up, at Retry and at Home, the doubled reward and the medkit paid through rewarded
// adverts, and the settings-screen medium rectangle hidden on the way out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/analytics/RemoteData.h"
#include "tests/game/mission/level/FakeAdsManager.h"
#include "tests/game/mission/level/MissionTestScene.h"

namespace fl::mission_test {
namespace {

using MirelowMonetization::AdsManagement::AdsSetting;

// The level tests' recording ads manager, owning default settings as a real one does.
class RecordingAds : public FakeAdsManager {
public:
    AdsSetting settings;
    AdsSetting* OwnedAdsSettings() override { return &settings; }
};

class LevelAdsTest : public MissionScene {
protected:
    void BuildLevel(int reward) {
        auto* remote = Object("RemoteData")->AddComponent<RemoteData>();
        remote->AddOrUpdateValue("ShowMREC_SettingsPlace", std::make_shared<BooleanValue>(true));
        ads = Object("AdsManager")->AddComponent<RecordingAds>();
        Build([&](GameManager& gm) {
            GameManager::Chapters chapter;
            chapter.levels.push_back(Level("L0", 1, 1));
            chapter.levels.push_back(Level("L1", 1, 1));
            gm.chapters.push_back(chapter);
            gm.reward = reward;
        });
        world.Step();
    }
    void Win() {
        director->EnemyKilled();
        ASSERT_TRUE(director->levelCompleteStarted());
    }
    RecordingAds* ads = nullptr;
};

TEST_F(LevelAdsTest, TheInterstitialComesAfterTheCountUp) {
    BuildLevel(40);
    Win();
    world.StepSeconds(1);
    EXPECT_TRUE(ads->calls.empty());
    world.StepSeconds(1);
    EXPECT_EQ(ads->calls, std::vector<std::string>{"Interstitial:LevelComplete"});
}

TEST_F(LevelAdsTest, ADoubledRewardIsPaidTwiceTheRewardExactlyOnce) {
    GlobalValue::TotalCoins(100);
    BuildLevel(40);
    Win();
    world.StepSeconds(2);
    director->ClaimRewardAdButton();
    ASSERT_EQ(ads->calls.back(), "Rewarded:LevelComplete");
    ads->Answer(false);  // closed early: nothing
    EXPECT_EQ(GlobalValue::TotalCoins(), 100);
    director->ClaimRewardAdButton();
    ads->Answer(true);
    EXPECT_EQ(GlobalValue::TotalCoins(), 180);
    world.StepSeconds(10);  // the coin flight and the way out pay nothing more
    director->ClaimRewardAdButton();
    ads->Answer(true);
    EXPECT_EQ(GlobalValue::TotalCoins(), 180);
}

TEST_F(LevelAdsTest, RetryAndHomeAskForInterstitialsAndEveryExitHidesTheSettingsRectangle) {
    BuildLevel(0);
    director->Retry();
    EXPECT_EQ(ads->calls.back(), "Interstitial:Retry");
    ads->calls.clear();
    director->GoHome("Fail");
    EXPECT_EQ(ads->calls, (std::vector<std::string>{"Interstitial:Home", "HideMrec"}));
    ads->calls.clear();
    director->GoToShop("Complete");
    EXPECT_EQ(ads->calls, std::vector<std::string>{"HideMrec"});
    ads->calls.clear();
    ads->gapOver = false;  // before the interval, the rectangle was never shown
    director->GoToShopDirect("Complete");
    EXPECT_TRUE(ads->calls.empty());
}

TEST_F(LevelAdsTest, TheMedkitHealsBothPlayersOnlyForAWatchedAdvert) {
    BuildLevel(0);
    auto health = [&](GameObject* p) { return p->GetComponent<PlayerHealth>()->health; };
    const float before = health(player1);
    director->HealthRewardAdButton();
    ASSERT_EQ(ads->calls.back(), "Rewarded:LevelComplete");
    ads->Answer(false);
    EXPECT_EQ(health(player1), before);
    director->HealthRewardAdButton();
    ads->Answer(true);
    EXPECT_EQ(health(player1), before + 500);
    EXPECT_EQ(health(player2), before + 500);
}

}  // namespace
}  // namespace fl::mission_test
