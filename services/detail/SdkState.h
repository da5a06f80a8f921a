#pragma once
// The per-World state of the SDK stand-ins, behind ServicesSystem. Internal to services/.
#include <atomic>
#include <memory>
#include <optional>

#include "services/admob/detail/AdMobState.h"
#include "services/ads/detail/AdsState.h"
#include "services/applovin/detail/MaxState.h"
#include "services/appmetrica/AppMetrica.h"
#include "services/firebase/FirebaseApp.h"
#include "services/firebase/FirebaseRemoteConfig.h"
#include "services/gameanalytics/GameAnalytics.h"

namespace fl::services_detail {

struct SdkState {
    explicit SdkState(ServicesSystem& services) : app(services), remoteConfig(services), ads(services) {}

    // Firebase
    firebase::FirebaseApp app;
    firebase::FirebaseRemoteConfig remoteConfig;
    // Set by the worker when a dependency check completes; -1 before.
    std::atomic<int> dependencyStatus{-1};
    bool analyticsCollectionEnabled = true;
    bool crashlyticsFatal = false;

    // GameAnalytics
    bool gaInitialized = false;
    bool gaKeysWarned = false;
    ga::GameAnalyticsSettings gaSettings;

    // AppMetrica: there when the backend says so
    std::unique_ptr<appmetrica::AppMetrica> appMetrica;
    bool appMetricaActivated = false;

    // The ad networks and the consent platform
    AdsState ads;
    AdMobState admob;
    UmpState ump;
    MaxState max;
};

}  // namespace fl::services_detail
