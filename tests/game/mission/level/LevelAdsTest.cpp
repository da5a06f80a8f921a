// The adverts at the end of a level, against a recording ads manager: the interstitials after
// the count-up, at Retry and at Home, the doubled reward and the medkit paid through rewarded
// adverts, and the settings-screen medium rectangle hidden on the way out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/analytics/RemoteData.h"
#include "game/monetization/AdsSettingsRegistry.h"
#include "game/monetization/api/IAdsManager.h"
#include "tests/game/mission/level/MissionTestScene.h"

namespace fl::mission_test {
namespace {

using MirelowMonetization::AdsManagement::AdCallLocation;
using MirelowMonetization::AdsManagement::AdsSetting;
using MirelowMonetization::AdsManagement::AdsSettingsOwner;
using MirelowMonetization::AdsManagement::AdsSettingsRegistry;
using MirelowMonetization::AdsManagement::IAdsManager;
using MirelowMonetization::AdsManagement::RewardCallback;

// Records what the level asks for; a rewarded request waits for the test to answer it.
class RecordingAds : public Behaviour, public IAdsManager, public AdsSettingsOwner {
public:
    std::vector<std::string> asked;
    RewardCallback pending;
    bool gapOver = true;

    void PlayInterstitialAd(AdCallLocation l) override { asked.push_back("Interstitial:" + EnumName(l)); }
    void PlayRewardedAd(AdCallLocation l, RewardCallback cb) override {
        asked.push_back("Rewarded:" + EnumName(l));
        pending = std::move(cb);
    }
    void Answer(bool watched) {
        auto cb = std::move(pending);
        pending = nullptr;
        if (cb) cb(watched);
    }
    void ShowAppOpen(AdCallLocation) override {}
    void BlockNextAppOpen() override {}
    bool InterstitialAdAvailable() override { return true; }
    bool RewardedAdAvailable() override { return true; }
    bool InterstitialAdAvailableIfNotDoRequest() override { return true; }
    bool RewardedAdAvailableIfNotDoRequest() override { return true; }
    bool RewardedAdPending() const override { return static_cast<bool>(pending); }
    void ShowBanner(AdCallLocation) override {}
    void HideBanner() override {}
    void HideAndBlockBanner() override {}
    void DestroyBanner() override {}
    void ShowMrec(AdCallLocation l) override { asked.push_back("ShowMrec:" + EnumName(l)); }
    void HideMrec() override { asked.push_back("HideMrec"); }
    void DestroyMrec() override {}
    bool mrecGapOver() const override { return gapOver; }
    bool BannerIsVisible() const override { return false; }
    bool MrecIsVisible() const override { return false; }
    bool CanCheckAdButtonAdAvailability() const override { return true; }
    void PauseAdButtonCheck(float) override {}
    AdsSetting* OwnedAdsSettings() override { return &settings; }
    bool OwnShowAppOpenOnLoad() const override { return false; }
    AdsSetting settings;
};

class LevelAdsTest : public MissionScene {
protected:
    void BuildLevel(int reward) {
        auto* remote = Object("RemoteData")->AddComponent<RemoteData>();
        remote->AddOrUpdateValue("ShowMREC_SettingsPlace", std::make_shared<BooleanValue>(true));
        ads = Object("AdsManager")->AddComponent<RecordingAds>();
        world.GetSystem<AdsSettingsRegistry>().Register(*ads);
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
    EXPECT_TRUE(ads->asked.empty());
    world.StepSeconds(1);
    EXPECT_EQ(ads->asked, std::vector<std::string>{"Interstitial:LevelComplete"});
}

TEST_F(LevelAdsTest, ADoubledRewardIsPaidTwiceTheRewardExactlyOnce) {
    GlobalValue::TotalCoins(100);
    BuildLevel(40);
    Win();
    world.StepSeconds(2);
    director->ClaimRewardAdButton();
    ASSERT_EQ(ads->asked.back(), "Rewarded:LevelComplete");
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
    EXPECT_EQ(ads->asked.back(), "Interstitial:Retry");
    ads->asked.clear();
    director->GoHome("Fail");
    EXPECT_EQ(ads->asked, (std::vector<std::string>{"Interstitial:Home", "HideMrec"}));
    ads->asked.clear();
    director->GoToShop("Complete");
    EXPECT_EQ(ads->asked, std::vector<std::string>{"HideMrec"});
    ads->asked.clear();
    ads->gapOver = false;  // before the interval, the rectangle was never shown
    director->GoToShopDirect("Complete");
    EXPECT_TRUE(ads->asked.empty());
}

TEST_F(LevelAdsTest, TheMedkitHealsBothPlayersOnlyForAWatchedAdvert) {
    BuildLevel(0);
    auto health = [&](GameObject* p) { return p->GetComponent<PlayerHealth>()->health; };
    const float before = health(player1);
    director->HealthRewardAdButton();
    ASSERT_EQ(ads->asked.back(), "Rewarded:LevelComplete");
    ads->Answer(false);
    EXPECT_EQ(health(player1), before);
    director->HealthRewardAdButton();
    ads->Answer(true);
    EXPECT_EQ(health(player1), before + 500);
    EXPECT_EQ(health(player2), before + 500);
}

}  // namespace
}  // namespace fl::mission_test
