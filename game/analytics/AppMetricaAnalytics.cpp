#include "game/analytics/AppMetricaAnalytics.h"

#include <cstdio>

#include "services/appmetrica/AppMetrica.h"

namespace fl::EventsTracking::ApMetrica {

namespace {

// The element as a JSON string. Quotes, backslashes and control characters are escaped, so a
// name can never break the JSON or change its shape; any other name comes out byte for byte.
void AppendQuoted(std::string& out, std::string_view text) {
    out += '"';
    for (char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char buffer[8];
                    std::snprintf(buffer, sizeof buffer, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
                    out += buffer;
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

}  // namespace

std::string AppMetricaAnalytics::BuildJson(const std::vector<std::string>& data) {
    std::string json;
    if (data.empty()) return json;
    for (size_t i = 0; i + 1 < data.size(); ++i) {
        json += '{';
        AppendQuoted(json, data[i]);
        json += ':';
    }
    AppendQuoted(json, data.back());
    json.append(data.size() - 1, '}');
    return json;
}

void AppMetricaAnalytics::ReportMetricaEvent(AnalyticsType type, const std::vector<std::string>& data) {
    if (data.empty()) return;
    appmetrica::AppMetrica* instance = appmetrica::AppMetrica::Instance();
    if (!instance) return;  // no activated instance: nothing to report to
    instance->ReportEvent(EnumName(type), BuildJson(data));
}

}  // namespace fl::EventsTracking::ApMetrica
