#pragma once
// AppMetrica's activation: once, at start-up, with the deployer's API key from
// <content>/settings/analytics_settings.json ({"appMetrica": {"apiKey": "..."}}). Without a key
// (missing or not a string) an error names the file and pointer and AppMetrica stays off, so its
// reports are dropped rather than counted. The key becomes a telemetry secret and is never logged.
#include "scenes/content/ContentPaths.h"

namespace fl {
class GameObject;
class World;

// The entry of the objects that survive loads; the object itself carries nothing.
void BuildAppMetricaObject(World& world, GameObject& object, const ContentPaths& content);

}  // namespace fl
