/*
 * Records the interstitial, rewarded and medium-rectangle calls it receives as strings in one
 * list, in order, so that a test can compare both what was asked for and when. On waking it
 * registers itself with the current World's settings registry. A rewarded request is logged and
 * its callback kept until the test calls Answer, which lets a test look at the state in between; a
 * newer request replaces an unanswered one. Banner and app-open calls leave no trace.
 */
#pragma once
// An ads manager for the level tests: it records what is asked of it and holds a rewarded
// request until the test answers it.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "game/monetization/AdsSettingsRegistry.h"
#include "game/monetization/api/IAdsManager.h"

namespace fl::mission_test {

namespace ads = MirelowMonetization::AdsManagement;

class FakeAdsManager : public Behaviour, public ads::AdsSettingsOwner, public ads::IAdsManager {
public:
    std::vector<std::string> calls;  // "Interstitial:WaveComplete", "Rewarded:LevelComplete", "ShowMrec", ...
    ads::RewardCallback pendingReward;
    // Returned by mrecGapOver(); a test clears it to play the time before the rectangle may be
    // shown.
    bool gapOver = true;

    void Awake() override { World::Current()->GetSystem<ads::AdsSettingsRegistry>().Register(*this); }
    // Answers the held rewarded request.
    void Answer(bool watched) {
        // The callback is moved out and the member cleared before the call, so a callback that
        // asks for another advert does not have its new request wiped. A second Answer with
        // nothing pending does nothing.
        auto callback = std::move(pendingReward);
        pendingReward = nullptr;
        if (callback) callback(watched);
    }
    long Count(const std::string& call) const { return std::count(calls.begin(), calls.end(), call); }

    // No settings by default; a derived fake overrides this to supply its own.
    ads::AdsSetting* OwnedAdsSettings() override { return nullptr; }
    bool OwnShowAppOpenOnLoad() const override { return false; }

    void PlayInterstitialAd(ads::AdCallLocation where) override { calls.push_back("Interstitial:" + Name(where)); }
    void PlayRewardedAd(ads::AdCallLocation where, ads::RewardCallback reward) override {
        calls.push_back("Rewarded:" + Name(where));
        pendingReward = std::move(reward);
    }
    void ShowAppOpen(ads::AdCallLocation) override {}
    void BlockNextAppOpen() override {}
    // Adverts are reported as available throughout, so the caller's request is not held back for
    // want of one.
    bool InterstitialAdAvailable() override { return true; }
    bool RewardedAdAvailable() override { return true; }
    bool InterstitialAdAvailableIfNotDoRequest() override { return true; }
    bool RewardedAdAvailableIfNotDoRequest() override { return true; }
    bool RewardedAdPending() const override { return static_cast<bool>(pendingReward); }
    void ShowBanner(ads::AdCallLocation) override {}
    void HideBanner() override {}
    void HideAndBlockBanner() override {}
    void DestroyBanner() override {}
    void ShowMrec(ads::AdCallLocation where) override { calls.push_back("ShowMrec:" + Name(where)); }
    void HideMrec() override { calls.push_back("HideMrec"); }
    void DestroyMrec() override {}
    bool mrecGapOver() const override { return gapOver; }
    bool BannerIsVisible() const override { return false; }
    bool MrecIsVisible() const override { return false; }
    bool CanCheckAdButtonAdAvailability() const override { return true; }
    void PauseAdButtonCheck(float) override {}

private:
    static std::string Name(ads::AdCallLocation where) { return std::string(EnumName(where)); }
};

}  // namespace fl::mission_test
