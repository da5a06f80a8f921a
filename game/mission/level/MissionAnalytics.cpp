/*
 * Passes the director's reports on to two services: design event ids go unchanged to
 * GameAnalytics, and paths go to AppMetrica under the GameData type.
 */
#include "game/mission/level/MissionAnalytics.h"

#include "game/analytics/AppMetricaAnalytics.h"
#include "game/analytics/TrackingEnums.h"
#include "services/gameanalytics/GameAnalytics.h"

namespace fl::mission_analytics {

void DesignEvent(std::string_view id) { ga::GameAnalytics::NewDesignEvent(id); }

void GameDataPath(const std::vector<std::string>& path) {
    using EventsTracking::ApMetrica::AnalyticsType;
    EventsTracking::ApMetrica::AppMetricaAnalytics::ReportMetricaEvent(AnalyticsType::GameData, path);
}

}  // namespace fl::mission_analytics
