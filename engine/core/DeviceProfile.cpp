#include "engine/core/DeviceProfile.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"

namespace fl {

DeviceProfile DeviceProfile::Mid() { return DeviceProfile{}; }

DeviceProfile DeviceProfile::Low() {
    DeviceProfile p;
    p.name = "low";
    p.model = "Fieldline Low Phone";
    p.screenWidth = 1280;
    p.screenHeight = 720;
    p.dpi = 280;
    p.safeArea = Rect{0, 0, 1280, 720};
    p.systemMemoryMB = 2048;
    p.graphicsMemoryMB = 512;
    p.processorCount = 4;
    return p;
}

DeviceProfile DeviceProfile::High() {
    DeviceProfile p;
    p.name = "high";
    p.model = "Fieldline High Phone";
    p.screenWidth = 2400;
    p.screenHeight = 1080;
    p.dpi = 480;
    p.refreshRateNumerator = 120;
    p.safeArea = Rect{80, 0, 2240, 1080};  // a notch on the left in landscape
    p.systemMemoryMB = 8192;
    p.graphicsMemoryMB = 2048;
    p.processorCount = 8;
    return p;
}

namespace {
template <class T>
void Read(const nlohmann::json& j, const char* key, T& out, const std::string& file, bool& ok) {
    if (!j.contains(key)) return;
    try {
        out = j.at(key).get<T>();
    } catch (const std::exception&) {
        Log::Error("device profile " + file + ": /" + key + " has the wrong type; keeping " + key + " of the mid phone");
        ok = false;
    }
}
}  // namespace

DeviceProfile DeviceProfile::FromSpec(std::string_view choice) {
    if (choice.empty() || choice == "mid") return Mid();
    if (choice == "low") return Low();
    if (choice == "high") return High();
    const std::string file(choice);
    std::ifstream in(file);
    if (!in) {
        Log::Error("device profile '" + file + "': not low, mid or high, and no such file; using the mid phone");
        return Mid();
    }
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(in);
    } catch (const std::exception& e) {
        Log::Error("device profile " + file + ": not valid JSON (" + e.what() + "); using the mid phone");
        return Mid();
    }
    if (!j.is_object()) {
        Log::Error("device profile " + file + ": expected a JSON object at the top; using the mid phone");
        return Mid();
    }
    DeviceProfile p = Mid();
    p.name = file;
    bool ok = true;
    Read(j, "model", p.model, file, ok);
    Read(j, "screenWidth", p.screenWidth, file, ok);
    Read(j, "screenHeight", p.screenHeight, file, ok);
    Read(j, "dpi", p.dpi, file, ok);
    Read(j, "refreshRateNumerator", p.refreshRateNumerator, file, ok);
    Read(j, "refreshRateDenominator", p.refreshRateDenominator, file, ok);
    Read(j, "systemMemoryMB", p.systemMemoryMB, file, ok);
    Read(j, "graphicsMemoryMB", p.graphicsMemoryMB, file, ok);
    Read(j, "processorCount", p.processorCount, file, ok);
    p.safeArea = Rect{0, 0, static_cast<float>(p.screenWidth), static_cast<float>(p.screenHeight)};
    if (j.contains("safeArea")) {
        const auto& s = j["safeArea"];
        if (s.is_array() && s.size() == 4 && std::all_of(s.begin(), s.end(), [](auto& v) { return v.is_number(); }))
            p.safeArea = Rect{s[0].get<float>(), s[1].get<float>(), s[2].get<float>(), s[3].get<float>()};
        else
            Log::Error("device profile " + file + ": /safeArea must be [x, y, width, height]; using the full screen");
    }
    if (p.screenWidth <= 0 || p.screenHeight <= 0 || p.refreshRateDenominator <= 0) {
        Log::Error("device profile " + file + ": screen size and refresh rate must be positive; using the mid phone's");
        p.screenWidth = 1920;
        p.screenHeight = 1080;
        p.refreshRateNumerator = 60;
        p.refreshRateDenominator = 1;
        p.safeArea = Rect{0, 0, 1920, 1080};
    }
    return p;
}

}  // namespace fl
