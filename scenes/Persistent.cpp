#include "scenes/Persistent.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/analytics/EventsTracker.h"
#include "game/analytics/GameAnalyticsManager.h"
#include "game/analytics/RemoteData.h"
#include "game/monetization/AdsSetting.h"

namespace fl {

namespace {

using MirelowMonetization::AdsManagement::AdsSetting;
using MirelowMonetization::EventsTracking::EventsTracker;

void BuildRemoteData(World&, GameObject& go, const ContentPaths&) { go.AddComponent<RemoteData>(); }

void BuildGameAnalytics(World&, GameObject& go, const ContentPaths& content) {
    go.AddComponent<GameAnalyticsManager>()->settings =
        GameAnalyticsManager::LoadSettings(content.File("settings/analytics_settings.json"));
}

void BuildEventsTracker(World&, GameObject& go, const ContentPaths& content) {
    auto* tracker = go.AddComponent<EventsTracker>();
    // Which services the tracker feeds is known before its first frame, where it starts
    // GameAnalytics; the ads manager copies the same settings again when it is created.
    const AdsSetting settings = AdsSetting::Load(content.File("settings/ads_settings.json"));
    tracker->SetSettings(settings.eventsSdkType, settings.showLogsOnEditor, settings.showLogsOnDevice,
                         settings.showLogsOnAndroidToast);
    tracker->SetPrefs(settings.userCashPref, settings.soundSettingsPref, settings.musicSettingPref,
                      settings.hapticSettingPref, settings.userLevPref);
}

constexpr PersistentObject kGameObjects[] = {
    // The ads manager's entry goes here, first (scenes/common): it copies the tracking settings
    // into the tracker when it is created and seeds the remote values before Firebase starts.
    {"RemoteData", &BuildRemoteData},
    {"GameAnalytics", &BuildGameAnalytics},
    {"EventsTracker", &BuildEventsTracker},
};

bool Survives(const World& world, std::string_view name) {
    return std::any_of(world.objects().begin(), world.objects().end(), [&](const GameObject* go) {
        return go->sceneIndex() == -1 && !go->IsDestroyPending() && go->name == name;
    });
}

}  // namespace

std::span<const PersistentObject> PersistentObjects() { return kGameObjects; }

void BuildPersistentObjects(World& world, std::span<const PersistentObject> list, const ContentPaths& content) {
    std::vector<GameObject*> built;
    for (const PersistentObject& entry : list) {
        if (Survives(world, entry.name)) continue;
        GameObject* go = world.CreateGameObject(entry.name);
        go->SetActive(false);
        entry.build(world, *go, content);
        world.DontDestroyOnLoad(*go);
        built.push_back(go);
    }
    for (GameObject* go : built) go->SetActive(true);
}

}  // namespace fl
