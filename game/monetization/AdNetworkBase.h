#pragma once
// What the ads manager asks of each ad network. The adapters (AdMob, AppLovin MAX) implement
// it; an adapter that has not started answers that nothing is available and shows nothing.
#include "engine/core/Component.h"

namespace fl::MirelowMonetization::AdsManagement {

class AdNetworkBase : public Behaviour {
public:
    // Set when the network's SDK has started.
    bool isInitialized = false;

    virtual void Initialize() = 0;
    // True when one is ready; otherwise, with `doRequest`, a load starts.
    virtual bool HasInterstitial(bool doRequest) = 0;
    virtual bool HasRewarded(bool doRequest) = 0;

    virtual void ShowInterstitial() = 0;
    virtual void ShowRewardedAd() = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void DestroyBanner() = 0;
    virtual void ShowMrec() = 0;
    virtual void HideMrec() = 0;
    virtual void DestroyMrec() = 0;
    virtual void ShowAppOpen() = 0;

    // Only AdMob asks for consent first and has a collapsible banner; elsewhere these are the
    // plain start and destroy.
    virtual void ShowConsentAndInitialize() { Initialize(); }
    virtual void DestroyCollapibleBanner() { DestroyBanner(); }
};

}  // namespace fl::MirelowMonetization::AdsManagement
