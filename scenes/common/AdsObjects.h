#pragma once
// The ads manager's scene object: the manager with its two network adapters and the
// deployment settings. The start-up scene creates it; the manager then moves itself to the
// root and survives every scene load, and a second one (a scene loaded again) removes itself.
//
// Build the event tracker, the GameAnalytics manager and RemoteData before it, or in the same
// scene: the manager copies the tracking settings into the tracker when it wakes and seeds the
// remote values on its first frame.
#include <memory>

#include "scenes/content/ContentPaths.h"

namespace fl {
class GameObject;
class World;
}  // namespace fl

namespace fl::MirelowMonetization::AdsManagement {
class AdsManager;
class AdsSetting;
}  // namespace fl::MirelowMonetization::AdsManagement

namespace fl {

// <content>/settings/ads_settings.json; problems are logged and the defaults kept. The SDK
// key becomes a telemetry secret of the current World, so no record can carry it.
std::shared_ptr<MirelowMonetization::AdsManagement::AdsSetting> LoadAdsSettings(const ContentPaths& paths);

// A root object "AdsManager" (children "Admob" and "Applovin") wired to `settings`.
MirelowMonetization::AdsManagement::AdsManager& CreateAdsManagerObject(
    World& world, std::shared_ptr<MirelowMonetization::AdsManagement::AdsSetting> settings);

// The same on an object that exists already (an entry of the objects that survive loads).
MirelowMonetization::AdsManagement::AdsManager& BuildAdsManager(
    GameObject& object, std::shared_ptr<MirelowMonetization::AdsManagement::AdsSetting> settings);

// The entry of the objects that survive loads: the settings from `content`, then BuildAdsManager.
void BuildAdsManagerObject(World& world, GameObject& object, const ContentPaths& content);

}  // namespace fl
