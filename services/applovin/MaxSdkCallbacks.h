#pragma once
// The events of AppLovin MAX, per format, as the plugin's MaxSdkCallbacks declares them. Each
// carries the ad unit identifier first. Subscribe returns a Connection; Disconnect detaches.
#include <string>

#include "engine/core/Event.h"
#include "services/applovin/MaxSdk.h"

namespace fl {

class MaxSdkCallbacks {
public:
    using AdInfo = MaxSdkBase::AdInfo;
    using ErrorInfo = MaxSdkBase::ErrorInfo;
    using Reward = MaxSdkBase::Reward;
    using AdEvent = Event<const std::string&, const AdInfo&>;
    using LoadFailedEvent = Event<const std::string&, const ErrorInfo&>;
    using DisplayFailedEvent = Event<const std::string&, const ErrorInfo&, const AdInfo&>;
    using RewardEvent = Event<const std::string&, const Reward&, const AdInfo&>;

    // The events of the current World's MAX (one set per World).
    static Event<const MaxSdkBase::SdkConfiguration&>& OnSdkInitializedEvent();

    struct ViewEvents {
        AdEvent OnAdLoadedEvent;
        LoadFailedEvent OnAdLoadFailedEvent;
        AdEvent OnAdClickedEvent;
        AdEvent OnAdRevenuePaidEvent;
        AdEvent OnAdExpandedEvent;
        AdEvent OnAdCollapsedEvent;
    };
    struct FullScreenEvents {
        AdEvent OnAdLoadedEvent;
        LoadFailedEvent OnAdLoadFailedEvent;
        AdEvent OnAdDisplayedEvent;
        DisplayFailedEvent OnAdDisplayFailedEvent;
        AdEvent OnAdClickedEvent;
        AdEvent OnAdHiddenEvent;
        AdEvent OnAdRevenuePaidEvent;
    };
    struct RewardedEvents : FullScreenEvents {
        RewardEvent OnAdReceivedRewardEvent;
    };

    static ViewEvents& Banner();
    static ViewEvents& MRec();
    static FullScreenEvents& Interstitial();
    static RewardedEvents& Rewarded();
    static FullScreenEvents& AppOpen();
};

}  // namespace fl
