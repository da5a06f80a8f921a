/*
 * Assembles the ads manager's object: settings are loaded from the content folder, then the
 * manager and its two network adapters are created and wired together. Both the standalone root
 * object and the persistent-list entry go through BuildAdsManager, so they end up wired alike.
 */
#include "scenes/common/AdsObjects.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/analytics/EventsTracker.h"
#include "game/monetization/AdNetworkAdmob.h"
#include "game/monetization/AdNetworkAppLovin.h"
#include "game/monetization/AdsManager.h"
#include "game/monetization/AdsSetting.h"
#include "services/ServicesSystem.h"

namespace fl {

using MirelowMonetization::AdsManagement::AdNetworkAdmob;
using MirelowMonetization::AdsManagement::AdNetworkAppLovin;
using MirelowMonetization::AdsManagement::AdsManager;
using MirelowMonetization::AdsManagement::AdsSetting;

std::shared_ptr<AdsSetting> LoadAdsSettings(const ContentPaths& paths) {
    auto settings = std::make_shared<AdsSetting>(AdsSetting::Load(paths.File("settings/ads_settings.json")));
    // Without a current World or with an empty key nothing is registered, and the settings are
    // still returned.
    if (World* world = World::Current(); world && !settings->maxSDKKey.empty())
        world->GetSystem<ServicesSystem>().AddSecret(settings->maxSDKKey);
    return settings;
}

// The manager needs its settings when it wakes, yet they are assigned after AddComponent. Call
// this inside a scene build or on an inactive object, as BuildPersistentObjects does.
AdsManager& BuildAdsManager(GameObject& object, std::shared_ptr<AdsSetting> settings) {
    World& world = *object.GetWorld();
    GameObject* admobObject = world.CreateGameObject("Admob", &object.transform());
    GameObject* applovinObject = world.CreateGameObject("Applovin", &object.transform());
    auto* manager = object.AddComponent<AdsManager>();
    manager->adsSettings = std::move(settings);
    manager->admob = admobObject->AddComponent<AdNetworkAdmob>();
    manager->applovin = applovinObject->AddComponent<AdNetworkAppLovin>();
    // Takes what Instance holds at this moment; a tracker registered later is not picked up here.
    manager->eventsTracker = MirelowMonetization::EventsTracking::EventsTracker::Instance;
    return *manager;
}

AdsManager& CreateAdsManagerObject(World& world, std::shared_ptr<AdsSetting> settings) {
    return BuildAdsManager(*world.CreateGameObject("AdsManager"), std::move(settings));
}

void BuildAdsManagerObject(World&, GameObject& object, const ContentPaths& content) {
    BuildAdsManager(object, LoadAdsSettings(content));
}

}  // namespace fl
