#pragma once
// The director's two kinds of analytics report: GameAnalytics design events and AppMetrica
// "GameData" event paths.
#include <string>
#include <string_view>
#include <vector>

namespace fl::mission_analytics {

void DesignEvent(std::string_view id);
void GameDataPath(const std::vector<std::string>& path);

}  // namespace fl::mission_analytics
