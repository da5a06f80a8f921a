// The ads manager's gates against scripted networks: intervals, the banner and the medium
// rectangle kept apart, app-open on resume, the network order per format, and rewarded settling.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "engine/storage/PlayerPrefs.h"
#include "game/analytics/RemoteConfigManager.h"
#include "tests/game/monetization/AdsManagerFixture.h"

namespace fl {
namespace {

using namespace testing_support;

// Adds nothing to the shared world; it gives these tests a suite name of their own.
class AdsManagerGates : public AdsManagerWorld {};

TEST_F(AdsManagerGates, StartUpSeedsRemoteValuesThenStartsAdmobThenApplovinBehindTheMemoryGate) {
    // Built without waking, because the network state has to be offline before the manager first
    // runs.
    Build();
    world.application().internetReachability = NetworkReachability::NotReachable;
    Wake();
    world.StepSeconds(5);
    // Seeded before the network wait; nothing started while offline.
    EXPECT_TRUE(RemoteData::Instance->GetValue<DoubleValue>("ShowInterstitialAdAfter"));
    EXPECT_EQ(admob->Count("Initialize") + applovin->Count("Initialize"), 0);
    world.application().internetReachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    // 200 frames are about 3.3 s, enough to cover one 2 s check. The loop stops on the frame in
    // which AdMob starts, so the waits below are measured from that moment.
    for (int frame = 0; frame < 200 && admob->Count("Initialize") == 0; ++frame) world.Step();  // the next 2 s check
    ASSERT_EQ(admob->Count("Initialize"), 1);
    world.StepSeconds(0.9);
    EXPECT_EQ(applovin->Count("Initialize"), 0);  // AdMob gets its second first
    // With the 0.9 s before, this makes 1.1 s, so the two checks pin AppLovin's start to about one
    // second after AdMob's.
    world.StepSeconds(0.2);
    EXPECT_EQ(applovin->Count("Initialize"), 1);
    EXPECT_TRUE(ads->sdksInitialized());
}

// Each case gets a World of its own, since the memory size must be set before the manager wakes
// and start-up can rewrite the priorities in the settings.
TEST(AdsManagerMemoryGate, LowMemoryLeavesApplovinOffAndHandsEveryFormatToAdmob) {
    struct Case {
        int memoryMB;
        bool showMediationOn2Gb;
        bool applovinStarts;
    };
    // 3072 MB starts AppLovin without the option, while 2048 MB starts it only with the option on.
    // With the option on, 1024 MB is still enough and 900 MB is not.
    for (Case c : {Case{3072, false, true}, Case{2048, false, false}, Case{2048, true, true}, Case{1024, true, true},
                   Case{900, true, false}}) {
        World w;
        w.application().device.systemMemoryMB = c.memoryMB;
        auto s = std::make_shared<AdsSetting>();
        s->showMediationOn2Gb = c.showMediationOn2Gb;
        w.CreateGameObject("RemoteData")->AddComponent<RemoteData>();
        GameObject* go = w.CreateGameObject("AdsManager");
        go->SetActive(false);
        auto* a = w.CreateGameObject("Admob", &go->transform())->AddComponent<ScriptedNetwork>();
        auto* b = w.CreateGameObject("Applovin", &go->transform())->AddComponent<ScriptedNetwork>();
        auto* m = go->AddComponent<AdsManager>();
        m->adsSettings = s;
        m->admob = a;
        m->applovin = b;
        go->SetActive(true);
        w.StepSeconds(1.5);
        EXPECT_EQ(b->isInitialized, c.applovinStarts) << c.memoryMB;
        // Compares two truths, so it checks both directions: the format moves to AdMob when
        // AppLovin stays off, and keeps a different priority when AppLovin starts.
        EXPECT_EQ(s->interstitialAdPriority == AdSdkType::Admob, !c.applovinStarts) << c.memoryMB;
        EXPECT_EQ(s->bannerAdSdkType == AdSdkType::Admob, !c.applovinStarts) << c.memoryMB;
    }
}

TEST_F(AdsManagerGates, AnIntervalEndsEvenWhenOneFrameCarriesItPastMinusOne) {
    auto s = std::make_shared<AdsSetting>();
    s->mrecGap = 5;
    s->bannerGap = -3;  // a negative interval means never
    Started(s);
    // Raised so that the 4.5 s and 2 s frames below count in full instead of being cut to the
    // usual maximum.
    Time::maximumDeltaTime(10);
    // Start-up has already used part of the interval; the reset puts the full 5 s back, so the
    // arithmetic below starts from a known value.
    ads->ResetMRECAdTimer();
    ads->ResetBannerAdTimer();
    world.Step(4.5);  // 0.5 left
    EXPECT_FALSE(ads->mrecGapOver());
    // 0.5 - 2.0 = -1.5, so no frame ever sees the timer between 0 and -1. An end test that looked
    // for that range would miss it and the rectangle would stay blocked.
    world.Step(2.0);  // to -1.5 in one frame
    EXPECT_TRUE(ads->mrecGapOver());
    EXPECT_EQ(ads->MrecGapTimer, -2.f);  // the sentinel: counting has stopped
    EXPECT_FALSE(ads->bannerGapOver);
    EXPECT_EQ(applovin->Count("ShowBanner"), 0);
}

TEST_F(AdsManagerGates, TheInterstitialWaitsForItsIntervalOnlyUntilItHasOnceRunOut) {
    auto s = std::make_shared<AdsSetting>();
    s->interstitialGap = 5;
    Started(s);
    applovin->interstitialReady = true;
    // The refused request leaves the ad ready, so the next call, about 5.5 s into the run, can
    // show it without setting the flag again.
    ads->PlayInterstitialAd(AdCallLocation::LevelComplete);
    EXPECT_EQ(applovin->Count("ShowInterstitial"), 0);  // 1.5 s into a 5 s interval
    world.StepSeconds(4);
    ads->PlayInterstitialAd(AdCallLocation::LevelComplete);
    EXPECT_EQ(applovin->Count("ShowInterstitial"), 1);
    // The end of the interval is kept in PlayerPrefs, not just in the manager, and later requests
    // go by that stored flag.
    EXPECT_EQ(PlayerPrefs::GetInt("InterGapOver", 0), 1);
    ads->InterstitialDismissed();
    applovin->interstitialReady = true;
    ads->PlayInterstitialAd(AdCallLocation::Retry);  // right after: the stored flag lets it through
    EXPECT_EQ(applovin->Count("ShowInterstitial"), 2);
    EXPECT_EQ(ads->GetLastCallLocation(AdType::Interstitial), AdCallLocation::Retry);
}

TEST_F(AdsManagerGates, EachFormatGoesToItsPriorityNetworkFirstAndFallsBackToTheOther) {
    struct Case {
        AdSdkType priority;
        bool admobHas, applovinHas;
        const char* shownOn;  // nullptr: nothing shown
    };
    const Case cases[] = {
        {AdSdkType::Admob, true, true, "Admob"},      {AdSdkType::Applovin, true, true, "Applovin"},
        {AdSdkType::Admob, false, true, "Applovin"},  {AdSdkType::Applovin, true, false, "Admob"},
        {AdSdkType::Applovin, false, false, nullptr},
    };
    Started();
    // Marks the interval as already run out; otherwise the interstitial cases would be refused for
    // timing and say nothing about the network order.
    PlayerPrefs::SetInt("InterGapOver", 1);
    for (const Case& c : cases) {
        for (bool rewarded : {false, true}) {
            admob->calls.clear();
            applovin->calls.clear();
            (rewarded ? settings->rewardedAdPriority : settings->interstitialAdPriority) = c.priority;
            (rewarded ? admob->rewardedReady : admob->interstitialReady) = c.admobHas;
            (rewarded ? applovin->rewardedReady : applovin->interstitialReady) = c.applovinHas;
            // Starts empty so that "never answered" can be told apart from an answer of false.
            std::optional<bool> result;
            if (rewarded)
                ads->PlayRewardedAd(AdCallLocation::Home, [&](bool r) { result = r; });
            else
                ads->PlayInterstitialAd(AdCallLocation::Home);
            const char* show = rewarded ? "ShowRewardedAd" : "ShowInterstitial";
            // In the third case AdMob has the priority but no ad, so the expected counts are 0
            // here and 1 for AppLovin.
            EXPECT_EQ(admob->Count(show), c.shownOn && std::string(c.shownOn) == "Admob" ? 1 : 0);
            EXPECT_EQ(applovin->Count(show), c.shownOn && std::string(c.shownOn) == "Applovin" ? 1 : 0);
            // Settles the request before the next case. Left pending, it would make the manager
            // refuse the next rewarded request.
            if (rewarded && c.shownOn) ads->OnRewardedAdDismissed(true);
            if (rewarded) {
                // When nothing was shown, the false must have arrived during the call itself, as
                // no dismissal or frame comes in between.
                EXPECT_EQ(result, std::optional<bool>(c.shownOn != nullptr));
            }
        }
    }
    // With nothing on either network, the person is told and the rewarded callback gets false.
    EXPECT_EQ(world.application().androidToasts.back(), "Sorry, No Ad is available right now");
}

TEST_F(AdsManagerGates, BannerAndMediumRectangleAreNeverOnScreenTogether) {
    auto s = std::make_shared<AdsSetting>();
    s->bannerAdSdkType = AdSdkType::Applovin;
    s->mrecAdSdkType = AdSdkType::Admob;
    // No interval to wait for, so the request below is decided by what is on screen.
    s->mrecGap = 0;
    Started(s);
    // Looks across both networks, because the banner is on AppLovin and the rectangle on AdMob;
    // checking one network alone could not catch an overlap.
    auto together = [&] {
        return (admob->bannerShown || applovin->bannerShown) && (admob->mrecShown || applovin->mrecShown);
    };
    ads->ShowBanner(AdCallLocation::Banner);
    ASSERT_TRUE(applovin->bannerShown);
    // The rectangle wins over a visible banner, which is hidden to make room.
    ads->ShowMrec(AdCallLocation::Settings);
    EXPECT_TRUE(admob->mrecShown);
    EXPECT_FALSE(together());
    ads->ShowBanner(AdCallLocation::Banner);  // refused while the MREC is up
    EXPECT_FALSE(together());
    ads->HideMrec();
    EXPECT_FALSE(admob->mrecShown);
    EXPECT_TRUE(applovin->bannerShown);  // it was visible before, so it comes back
}

TEST_F(AdsManagerGates, AppOpenOnResumeButNotRightAfterAnInterstitialNorInTheFirstSeconds) {
    // Set before start-up. Without it the first request would be swallowed, as the next test
    // shows, and the counts below would be one short.
    PlayerPrefs::SetInt("ShowAppOpenAfterwards", 1);  // not the first launch
    auto s = std::make_shared<AdsSetting>();
    s->appOpenGap = 0;
    Started(s);
    // A pause notification with false is a resume. This one comes too early in the run, and the
    // same call at about 3.5 s shows the ad.
    world.NotifyApplicationPause(false);  // 1.5 s after the start
    EXPECT_EQ(applovin->Count("ShowAppOpen"), 0);
    world.StepSeconds(2);
    world.NotifyApplicationPause(false);
    EXPECT_EQ(applovin->Count("ShowAppOpen"), 1);

    PlayerPrefs::SetInt("InterGapOver", 1);
    applovin->interstitialReady = true;
    ads->PlayInterstitialAd(AdCallLocation::LevelComplete);
    ASSERT_EQ(applovin->Count("ShowInterstitial"), 1);
    // Leaving and returning stands for the interstitial covering the game. Only the return is held
    // back, and it clears the block, so the plain resume after it shows an ad again.
    world.NotifyApplicationPause(true);
    world.NotifyApplicationPause(false);  // coming back from the interstitial
    EXPECT_EQ(applovin->Count("ShowAppOpen"), 1);
    world.NotifyApplicationPause(false);  // the block was used up
    EXPECT_EQ(applovin->Count("ShowAppOpen"), 2);
}

// Nothing sets ShowAppOpenAfterwards here, so the manager treats the run as a first launch:
// request one shows nothing and request two goes through.
TEST_F(AdsManagerGates, TheFirstLaunchsFirstAppOpenRequestOnlyReleasesTheNext) {
    Started();
    ads->ShowAppOpen(AdCallLocation::LoadingScreen);
    EXPECT_EQ(applovin->Count("ShowAppOpen"), 0);
    ads->ShowAppOpen(AdCallLocation::LoadingScreen);
    EXPECT_EQ(applovin->Count("ShowAppOpen"), 1);
}

class RewardedSettling : public AdsManagerWorld {
protected:
    void SetUp() override {
        Started();
        applovin->rewardedReady = true;
    }
    // Keeps each answer in order, so a callback called twice would show up as an extra entry.
    std::vector<bool> results;
    void Play() {
        ads->PlayRewardedAd(AdCallLocation::LevelComplete, [this](bool r) { results.push_back(r); });
    }
};

TEST_F(RewardedSettling, ARewardJustAfterTheCloseStillCountsAndAPlainCloseSettlesAfterTheGrace) {
    Play();
    // A close without a reward is not answered at once; it opens a short grace in which a late
    // reward can still turn the result to true.
    ads->OnRewardedAdDismissed(false);
    world.Step();
    ads->OnRewardedAdDismissed(true);  // the next frame
    // One entry, not two: the close and the reward settle the request together.
    EXPECT_EQ(results, std::vector<bool>{true});

    applovin->rewardedReady = true;
    Play();
    ads->OnRewardedAdDismissed(false);
    // Five frames are about 0.08 s. The single result is still the one from the first ad, while
    // the second waits.
    world.StepFrames(5);
    EXPECT_TRUE(results.size() == 1 && ads->RewardedAdPending());  // still within the grace
    // About 0.68 s after the close the grace has run out, and the request settles as false with no
    // further call from the network.
    world.StepSeconds(0.6);
    EXPECT_EQ(results, (std::vector<bool>{true, false}));
    ads->OnRewardedAdDismissed(true);  // far too late: changes nothing
    EXPECT_EQ(results.size(), 2u);
}

TEST_F(RewardedSettling, ALongWatchWithoutARewardCountsAsWatched) {
    // Both ads close without a reward, so the time on screen alone decides: 26 s counts as watched
    // and 10 s does not.
    for (auto [seconds, watched] : {std::pair{26.0, true}, std::pair{10.0, false}}) {
        applovin->rewardedReady = true;
        results.clear();
        Play();
        world.StepSeconds(seconds);
        ads->OnRewardedAdDismissed(false);
        // Outlasts the grace, so the unrewarded 10 s case has its answer before the check.
        world.StepSeconds(1);
        EXPECT_EQ(results, std::vector<bool>{watched}) << seconds;
    }
}

TEST_F(RewardedSettling, NoNetworkAnswersOnlyTheNewRequestAndASecondRequestWhilePendingIsRefused) {
    Play();
    ASSERT_TRUE(ads->RewardedAdPending());
    std::vector<bool> second;
    // A refused request gets no answer at all, not even false, so a caller must not wait on its
    // callback while another ad is pending.
    ads->PlayRewardedAd(AdCallLocation::Home, [&](bool r) { second.push_back(r); });
    EXPECT_TRUE(second.empty());  // "Already in a rewarded ad": never called

    // Going offline changes the outcome of the same call: the missing connection is now what the
    // manager reports, and the new callback gets false although an ad is still pending.
    world.application().internetReachability = NetworkReachability::NotReachable;
    ads->PlayRewardedAd(AdCallLocation::Home, [&](bool r) { second.push_back(r); });
    EXPECT_EQ(second, std::vector<bool>{false});
    EXPECT_EQ(world.application().androidToasts.back(), "No Internet Connection!");
    EXPECT_TRUE(ads->RewardedAdPending());  // the advert on screen keeps its callback
    // The first request still settles with its own result, which shows that the offline answer did
    // not use up or replace its callback.
    ads->OnRewardedAdDismissed(true);
    EXPECT_EQ(results, std::vector<bool>{true});
}

TEST_F(AdsManagerGates, RemoteIntervalsAreWholeSecondsAndNotANumberKeepsTheCurrentOne) {
    Started();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double remote;
        int expected;
    };
    // The order matters: the not-a-number row follows 12.9, which was cut to 12, so 12 is the
    // value it must leave in place. The infinities land on the limits of a 32-bit integer instead
    // of overflowing.
    const Case cases[] = {{12.9, 12},
                          {std::nan(""), 12},
                          {inf, std::numeric_limits<int32_t>::max()},
                          {-inf, std::numeric_limits<int32_t>::min()},
                          {7, 7}};
    for (const Case& c : cases) {
        for (const char* key : {"ShowBannerAdAfter", "ShowMRECAdAfter", "ShowInterstitialAdAfter"})
            RemoteData::Instance->AddOrUpdateValue(key, std::make_shared<DoubleValue>(c.remote));
        // Copies the remote numbers into the shared settings, where the checks read them.
        ads->ChangeAdTime();
        EXPECT_EQ(settings->bannerGap, c.expected) << c.remote;
        EXPECT_EQ(settings->mrecGap, c.expected) << c.remote;
        EXPECT_EQ(settings->interstitialGap, c.expected) << c.remote;
    }
}

TEST_F(AdsManagerGates, ASecondManagerRemovesItselfAndTheFirstStaysInstance) {
    Started();
    // This object is active, so the second manager wakes as soon as it is added, while the first
    // already holds the instance.
    GameObject* copy = world.CreateGameObject("AdsManager (2)");
    copy->AddComponent<AdsManager>()->adsSettings = std::make_shared<AdsSetting>();
    // Gives the removal a frame to finish before looking the object up by name.
    world.Step();
    EXPECT_EQ(AdsManager::Instance.get(), ads);
    EXPECT_EQ(MirelowMonetization::AdsManagement::IAdsManager::Instance(), ads);
    // The whole object has to be gone, not just the manager component on it.
    EXPECT_FALSE(world.Find("AdsManager (2)"));
}

}  // namespace
}  // namespace fl
