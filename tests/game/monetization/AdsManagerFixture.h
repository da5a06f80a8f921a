/*
 * Replaces the real ad networks with recorders, so a test decides which ads exist and then reads
 * back what the manager asked for. A test goes through Build and Wake, or Started for both plus
 * the start-up time, then sets the ready flags and steps the world. Requests travel from the
 * manager to a network, which logs the call and, for banners and rectangles, writes the visibility
 * back to the manager. Closing an ad is not simulated: the test itself calls the manager's
 * dismissal methods.
 */
#pragma once
// An ads manager wired to two scripted networks, in a world with the services and RemoteData,
// so its gates, priorities and settling can be driven frame by frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "game/analytics/RemoteData.h"
#include "game/monetization/AdsManager.h"
#include "tests/game/analytics/ServicesTestSupport.h"

namespace fl::testing_support {

using MirelowMonetization::AdsManagement::AdNetworkBase;
using MirelowMonetization::AdsManagement::AdSdkType;
using MirelowMonetization::AdsManagement::AdsManager;
using MirelowMonetization::EventsTracking::AdCallLocation;

// A network that has what the test says and records what it was asked to do.
class ScriptedNetwork : public AdNetworkBase {
public:
    std::string name;
    bool interstitialReady = false;
    bool rewardedReady = false;
    bool appOpenReady = false;
    bool bannerShown = false;
    bool mrecShown = false;
    std::vector<std::string> calls;

    // Looked up on each call, so showing or hiding a banner or rectangle needs a live manager
    // instance.
    AdsManager& manager() const { return *AdsManager::Instance; }

    void Initialize() override {
        isInitialized = true;
        calls.push_back("Initialize");
    }
    bool HasInterstitial(bool doRequest) override {
        // A load request is only logged. Nothing becomes ready until the test sets the flag, and
        // even then the answer is false before Initialize has run.
        if (!interstitialReady && doRequest) calls.push_back("LoadInterstitial");
        return isInitialized && interstitialReady;
    }
    bool HasRewarded(bool doRequest) override {
        if (!rewardedReady && doRequest) calls.push_back("LoadRewarded");
        return isInitialized && rewardedReady;
    }
    void ShowInterstitial() override {
        calls.push_back("ShowInterstitial");
        // Showing uses the ad up, so a test that wants a second one must set the flag again.
        interstitialReady = false;
    }
    void ShowRewardedAd() override {
        calls.push_back("ShowRewardedAd");
        rewardedReady = false;
    }
    void ShowBanner() override {
        calls.push_back("ShowBanner");
        bannerShown = true;
        // The manager learns from this flag that a banner is up, so the fake has to set it just as
        // it records its own state.
        manager().bannerIsVisible = true;
    }
    void HideBanner() override {
        bannerShown = false;
        manager().bannerIsVisible = false;
    }
    void DestroyBanner() override { bannerShown = false; }
    void ShowMrec() override {
        calls.push_back("ShowMrec");
        mrecShown = true;
        manager().mrecIsVisible = true;
    }
    void HideMrec() override {
        mrecShown = false;
        manager().mrecIsVisible = false;
    }
    void DestroyMrec() override { mrecShown = false; }
    void ShowAppOpen() override { calls.push_back("ShowAppOpen"); }

    // Matches the whole logged name. Hiding and destroying are not logged, so tests check those
    // through the shown flags.
    int Count(std::string_view call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }
};

class AdsManagerWorld : public ServicesWorld {
protected:
    // Builds the manager (not yet woken) with `settings`; Wake() activates it.
    void Build(std::shared_ptr<AdsSetting> s = std::make_shared<AdsSetting>()) {
        settings = std::move(s);
        world.CreateGameObject("RemoteData")->AddComponent<RemoteData>();
        root = world.CreateGameObject("AdsManager");
        // Deactivated before the manager is added, so it cannot wake until its settings and both
        // networks are assigned.
        root->SetActive(false);
        GameObject* a = world.CreateGameObject("Admob", &root->transform());
        GameObject* b = world.CreateGameObject("Applovin", &root->transform());
        admob = a->AddComponent<ScriptedNetwork>();
        admob->name = "Admob";
        applovin = b->AddComponent<ScriptedNetwork>();
        applovin->name = "Applovin";
        ads = root->AddComponent<AdsManager>();
        // The test and the manager share one settings object: a priority changed by a test after
        // start-up reaches the manager, and intervals the manager writes can be read back.
        ads->adsSettings = settings;
        ads->admob = admob;
        ads->applovin = applovin;
    }
    void Wake() { root->SetActive(true); }
    // Built, woken and run through the start-up (both networks started).
    void Started(std::shared_ptr<AdsSetting> s = std::make_shared<AdsSetting>()) {
        Build(std::move(s));
        Wake();
        // Long enough for AdMob to start and for AppLovin to follow about a second later.
        world.StepSeconds(1.5);
    }

    std::shared_ptr<AdsSetting> settings;
    GameObject* root = nullptr;
    AdsManager* ads = nullptr;
    ScriptedNetwork* admob = nullptr;
    ScriptedNetwork* applovin = nullptr;
};

}  // namespace fl::testing_support
