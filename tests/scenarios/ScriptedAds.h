#pragma once
// An ads manager for tests of the game's advert paths: it registers as the live manager and
// answers every rewarded request as the test says, at once or when the test answers it.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "game/monetization/AdsSettingsRegistry.h"
#include "game/monetization/api/IAdsManager.h"

namespace fl::scenarios {

class ScriptedAds : public Behaviour,
                    public MirelowMonetization::AdsManagement::AdsSettingsOwner,
                    public MirelowMonetization::AdsManagement::IAdsManager {
public:
    using RewardCallback = MirelowMonetization::AdsManagement::RewardCallback;
    using AdCallLocation = MirelowMonetization::AdsManagement::AdCallLocation;

    // Answer every request at once with `reward`; otherwise requests wait for Answer.
    bool answerAtOnce = false;
    bool reward = true;
    std::vector<RewardCallback> pending;
    int requests = 0;

    // A root object that survives scene loads, holding one.
    static ScriptedAds& Create(World& world) {
        GameObject* go = world.CreateGameObject("Scripted Ads");
        world.DontDestroyOnLoad(*go);
        return *go->AddComponent<ScriptedAds>();
    }
    // Answers the oldest waiting request; false when none waits.
    bool Answer(bool earned) {
        if (pending.empty()) return false;
        RewardCallback done = std::move(pending.front());
        pending.erase(pending.begin());
        done(earned);
        return true;
    }

    void Awake() override {
        World::Current()->GetSystem<MirelowMonetization::AdsManagement::AdsSettingsRegistry>().Register(*this);
    }
    MirelowMonetization::AdsManagement::AdsSetting* OwnedAdsSettings() override { return nullptr; }
    bool OwnShowAppOpenOnLoad() const override { return false; }
    void PlayRewardedAd(AdCallLocation, RewardCallback done) override {
        requests += 1;
        if (answerAtOnce)
            done(reward);
        else
            pending.push_back(std::move(done));
    }
    void PlayInterstitialAd(AdCallLocation) override {}
    void ShowAppOpen(AdCallLocation) override {}
    void BlockNextAppOpen() override {}
    bool InterstitialAdAvailable() override { return false; }
    bool RewardedAdAvailable() override { return true; }
    bool InterstitialAdAvailableIfNotDoRequest() override { return false; }
    bool RewardedAdAvailableIfNotDoRequest() override { return true; }
    bool RewardedAdPending() const override { return !pending.empty(); }
    void ShowBanner(AdCallLocation) override {}
    void HideBanner() override {}
    void HideAndBlockBanner() override {}
    void DestroyBanner() override {}
    void ShowMrec(AdCallLocation) override {}
    void HideMrec() override {}
    void DestroyMrec() override {}
    bool mrecGapOver() const override { return false; }
    bool BannerIsVisible() const override { return false; }
    bool MrecIsVisible() const override { return false; }
    bool CanCheckAdButtonAdAvailability() const override { return true; }
    void PauseAdButtonCheck(float) override {}
};

}  // namespace fl::scenarios
