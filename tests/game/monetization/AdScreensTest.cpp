// The splash bar, the loading screen with its medium rectangle and the rewarded-ad button.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/monetization/MrecLoadingScreen.h"
#include "game/monetization/RewardedAdButton.h"
#include "game/monetization/SplashScreenManager.h"
#include "tests/game/monetization/AdsManagerFixture.h"

namespace fl {
namespace {

using namespace testing_support;
using MirelowMonetization::AdsManagement::MrecLoadingScreen;
using MirelowMonetization::AdsManagement::RewardedAdButton;
using MirelowMonetization::AdsManagement::SplashScreenManager;

// The loading-screen and button tests run in the inherited world. The splash test builds a World
// for each pass instead, so no splash screen from one pass lives on into the next.
class AdScreens : public AdsManagerWorld {
protected:
    // Creating the object with a RectTransform is what makes the cast valid. The fill starts at x
    // = -600, the empty end of the bar; the splash test expects a full bar to stand at x = 0.
    RectTransform* Fill() {
        GameObject* go = world.CreateGameObjectWith<RectTransform>("Fill");
        auto* rt = static_cast<RectTransform*>(&go->transform());
        rt->anchoredPosition({-600, 0});
        return rt;
    }
    // Seconds of 60 Hz frames until `done`, at most `limit`.
    double SecondsUntil(const std::function<bool()>& done, double limit = 20) {
        double t = 0;
        // The condition is checked before the first step, so one that already holds gives 0.
        // Running out of time fails nothing here, so a caller has to assert the state it was
        // waiting for.
        while (!done() && t < limit) {
            world.Step();
            t += 1.0 / 60;
        }
        return t;
    }
};

TEST_F(AdScreens, TheSplashBarFillsInAboutItsTimeAndFasterWhenHurried) {
    for (bool hurry : {false, true}) {
        World w;
        GameObject* go = w.CreateGameObjectWith<RectTransform>("Fill");
        auto* fill = static_cast<RectTransform*>(&go->transform());
        fill->anchoredPosition({-600, 0});
        GameObject* screen = w.CreateGameObject("Splash", nullptr);
        // The object stays inactive until its fill and listener are in place, so nothing the
        // screen does on activation can be missed.
        screen->SetActive(false);
        auto* splash = screen->AddComponent<SplashScreenManager>();
        splash->bar.loadingFillRT = fill;
        int ended = 0;
        ScopedConnection c = splash->onSplashScreenEnded.Subscribe([&] { ++ended; });
        screen->SetActive(true);
        double t = 0;
        bool hurried = false;
        while (SplashScreenManager::isLoading() && t < 20) {
            // The hurry is asked for once, from the first frame on which the bar is at least half
            // full. The first half therefore runs at normal speed, and the saving that brings 6.65
            // s below 5 s comes from the second half.
            if (hurry && !hurried && splash->bar._lastFill >= 0.5f) {
                SplashScreenManager::FillImmediately();
                hurried = true;
            }
            w.Step();
            t += 1.0 / 60;
        }
        EXPECT_EQ(ended, 1);
        EXPECT_FLOAT_EQ(fill->anchoredPosition().x, 0);
        if (hurry)
            EXPECT_LT(t, 5.0);
        else
            EXPECT_NEAR(t, 6.65, 0.1);
    }
    // Both worlds went out of scope with their passes, so this call finds no screen. The capture
    // must exist before the call to catch its message.
    LogCapture log;
    SplashScreenManager::FillImmediately();  // none live
    EXPECT_TRUE(log.Contains("Splash Screen Instance was not found"));
}

TEST_F(AdScreens, TheLoadingScreenEndsAtOnceOnTheFirstLoadAndShowsTheRectangleLater) {
    auto s = std::make_shared<AdsSetting>();
    // A zero gap keeps the interval from holding the rectangle back, which leaves the first-load
    // rule as the reason it does not show in the loop below.
    s->mrecGap = 0;
    Started(s);
    // Returns the screen still inactive, so that each caller can subscribe before activating it.
    auto make = [&](bool invokeFirst) {
        GameObject* go = world.CreateGameObject("Loading");
        go->SetActive(false);
        auto* screen = go->AddComponent<MrecLoadingScreen>();
        screen->bar.loadingFillRT = Fill();
        screen->showMrec = true;
        screen->invokeScreenEndFirstTime = invokeFirst;
        return std::pair{go, screen};
    };
    // 1.5 s into the run: a first load.
    for (bool invokeFirst : {false, true}) {
        auto [go, screen] = make(invokeFirst);
        int ended = 0;
        ScopedConnection c = screen->onLoadingScreenEnded.Subscribe([&] { ++ended; });
        go->SetActive(true);
        world.Step();
        // Either way the screen is finished after one frame; invokeScreenEndFirstTime decides just
        // whether listeners hear of it.
        EXPECT_FALSE(MrecLoadingScreen::isLoading());
        EXPECT_EQ(ended, invokeFirst ? 1 : 0);
    }
    // Both screens asked for the rectangle through showMrec, yet a first load does not show it.
    EXPECT_EQ(admob->Count("ShowMrec"), 0);
    // Takes the run to about 3.5 s, after which a screen built the same way loads in full.
    world.StepSeconds(2);
    auto [go, screen] = make(false);
    int ended = 0;
    ScopedConnection c = screen->onLoadingScreenEnded.Subscribe([&] { ++ended; });
    go->SetActive(true);
    world.Step();
    EXPECT_TRUE(admob->mrecShown);
    // The returned time is ignored; a screen that never finished would show up as a missing end
    // event below.
    SecondsUntil([] { return !MrecLoadingScreen::isLoading(); });
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(admob->mrecShown);
}

TEST_F(AdScreens, TheRewardedButtonSpinsItsLoadingIconOnlyAfterAPressWhileNoAdIsReady) {
    Started();
    GameObject* go = world.CreateGameObjectWith<RectTransform>("Claim");
    auto* button = go->AddComponent<Button>();
    GameObject* iconObject = world.CreateGameObjectWith<RectTransform>("Icon", &go->transform());
    auto* icon = iconObject->AddComponent<Image>();
    icon->color = Color::green;
    auto* companion = go->AddComponent<RewardedAdButton>();
    companion->adIconImage = icon;
    companion->loadingIconColor = Color::gray;
    world.StepFrames(3);
    EXPECT_FALSE(companion->showingLoadingIcon());  // no ad, but never pressed
    EXPECT_EQ(icon->color, Color::green);
    // No network has a rewarded ad at this point, so the press is the one thing that changes
    // between the two checks.
    button->Press();
    world.StepFrames(3);
    EXPECT_TRUE(companion->showingLoadingIcon());
    EXPECT_NE(icon->transform().localRotation(), Quaternion::identity);
    // An ad on one network is enough to stop the spinning. Colour and rotation must both return to
    // their starting values, or the icon would stay grey or tilted.
    applovin->rewardedReady = true;
    world.StepSeconds(1.2);  // the next poll
    EXPECT_FALSE(companion->showingLoadingIcon());
    EXPECT_EQ(icon->color, Color::green);
    EXPECT_EQ(icon->transform().localRotation(), Quaternion::identity);
}

}  // namespace
}  // namespace fl
