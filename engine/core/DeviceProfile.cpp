/*
 * Turns a choice word or a JSON file into a device description and checks its numbers. FromSpec
 * and Load both match the built-in words first, then treat the choice as a path and lay the file's
 * keys over Mid(), so a file may give just the fields it changes. Both read the screen size before
 * the safe area, whose default depends on it. They part on bad input: FromSpec logs and carries on
 * with mid values, while Load stops at the first problem and ends with RangeProblem.
 */
#include "engine/core/DeviceProfile.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/JsonFile.h"
#include "engine/core/Log.h"

namespace fl {

// The mid phone is the member defaults themselves, so changing a default in the struct also
// changes what Low, High and profile files inherit for fields they leave out.
DeviceProfile DeviceProfile::Mid() { return DeviceProfile{}; }

DeviceProfile DeviceProfile::Low() {
    DeviceProfile p;
    p.name = "low";
    p.model = "Fieldline Low Phone";
    p.screenWidth = 1280;
    p.screenHeight = 720;
    p.dpi = 280;
    // Has to follow the smaller screen: the inherited 1920x1080 area would reach past 1280x720 and
    // fail RangeProblem.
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
    // The rate is numerator over denominator; the denominator keeps its default 1, giving 120 Hz.
    p.refreshRateNumerator = 120;
    // 80 + 2240 = 2320 of 2400, so 80 pixels stay free on the right as well.
    p.safeArea = Rect{80, 0, 2240, 1080};  // a notch on the left in landscape
    p.systemMemoryMB = 8192;
    p.graphicsMemoryMB = 2048;
    p.processorCount = 8;
    return p;
}

namespace {
// Assigns only once the conversion has succeeded, so a missing or mistyped key leaves the value
// already in `out`. Conversions between kinds of number do not throw: 1280.5 read into an int
// field is stored as 1280, where Load refuses it.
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
    // contains() is false for every key of a non-object, so without this test a top-level array
    // would pass as a mid phone named after the file.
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
    Read(j, "utcOffsetMinutes", p.utcOffsetMinutes, file, ok);
    // Set after the size is read, so a file giving 1280x720 and no safeArea gets the whole
    // 1280x720 rather than the mid phone's 1920x1080.
    p.safeArea = Rect{0, 0, static_cast<float>(p.screenWidth), static_cast<float>(p.screenHeight)};
    if (j.contains("safeArea")) {
        const auto& s = j["safeArea"];
        if (s.is_array() && s.size() == 4 && std::all_of(s.begin(), s.end(), [](auto& v) { return v.is_number(); }))
            p.safeArea = Rect{s[0].get<float>(), s[1].get<float>(), s[2].get<float>(), s[3].get<float>()};
        else
            Log::Error("device profile " + file + ": /safeArea must be [x, y, width, height]; using the full screen");
    }
    // Size, rate and safe area are replaced together so that they still agree, which discards the
    // file's own safeArea; memory, processors and the rest keep what was read.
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

namespace {
// Empty means inside; both bounds are inclusive. One T is deduced from all three values, so the
// bounds must have the field's type, hence 50.f for the float dpi.
template <class T>
std::string OutOfRange(const char* field, T value, T low, T high) {
    if (value >= low && value <= high) return {};
    std::ostringstream text;
    text << field << " " << value << " is outside " << low << ".." << high;
    return text.str();
}
}  // namespace

std::string DeviceProfile::RangeProblem() const {
    // Ranges of phones and tablets that could run the game, with room to spare; outside them
    // levels stop being winnable (a 1x1 screen) or arithmetic on them overflows.
    for (std::string p : {OutOfRange("screenWidth", screenWidth, 160, 16384),
                          OutOfRange("screenHeight", screenHeight, 160, 16384),
                          OutOfRange("dpi", dpi, 50.f, 2000.f),
                          OutOfRange("refreshRateNumerator", refreshRateNumerator, 1, 100000),
                          OutOfRange("refreshRateDenominator", refreshRateDenominator, 1, 1000),
                          OutOfRange("systemMemoryMB", systemMemoryMB, 256, 1 << 20),
                          OutOfRange("graphicsMemoryMB", graphicsMemoryMB, 32, 1 << 20),
                          OutOfRange("processorCount", processorCount, 1, 256),
                          OutOfRange("utcOffsetMinutes", utcOffsetMinutes, -720, 840)})
        if (!p.empty()) return p;
    // The loop has already returned for a denominator below 1, so this cannot divide by zero. The
    // quotient needs its own test: 100000 over 1 passes both field ranges yet is far above 500.
    const double rate = static_cast<double>(refreshRateNumerator) / refreshRateDenominator;
    if (rate < 10 || rate > 500) return "refresh rate " + std::to_string(rate) + " Hz is outside 10..500";
    // The area may touch the screen's edges. The test is phrased as what must hold, so a NaN fails
    // it.
    const bool inside = safeArea.x >= 0 && safeArea.y >= 0 && safeArea.width > 0 && safeArea.height > 0 &&
                        safeArea.x + safeArea.width <= screenWidth && safeArea.y + safeArea.height <= screenHeight;
    if (!inside) return "safeArea is not a non-empty rectangle inside the screen";
    return {};
}

// `error` is written only on failure, and the built-in profiles return without a range check.
std::optional<DeviceProfile> DeviceProfile::Load(std::string_view choice, std::string& error) {
    if (choice.empty() || choice == "mid") return Mid();
    if (choice == "low") return Low();
    if (choice == "high") return High();
    const std::string file(choice);
    std::string why;
    const auto j = ReadJsonFile(file, JsonLimits::Settings(), why);
    if (!j) {
        error = "device profile '" + file + "' is not low, mid or high, and " + why;
        return std::nullopt;
    }
    if (!j->is_object()) {
        error = "device profile " + file + ": expected a JSON object at the top";
        return std::nullopt;
    }
    DeviceProfile p = Mid();
    p.name = file;
    std::string wrongType;
    // Once a type error is recorded the later calls do nothing, so the error names the first bad
    // field in call order.
    auto read = [&](const char* key, auto& out) {
        if (!j->contains(key) || !wrongType.empty()) return;
        const auto& v = j->at(key);
        using T = std::decay_t<decltype(out)>;
        // Checked before get(), which would convert instead of failing. A float field accepts 400
        // or 400.5; an int field refuses 1920.0.
        const bool typed = std::is_same_v<T, std::string> ? v.is_string()
                           : std::is_integral_v<T>        ? v.is_number_integer()
                                                          : v.is_number();
        if (!typed) {
            wrongType = "device profile " + file + ": /" + key + " has the wrong type";
            return;
        }
        out = v.template get<T>();
    };
    read("model", p.model);
    read("screenWidth", p.screenWidth);
    read("screenHeight", p.screenHeight);
    read("dpi", p.dpi);
    read("refreshRateNumerator", p.refreshRateNumerator);
    read("refreshRateDenominator", p.refreshRateDenominator);
    read("systemMemoryMB", p.systemMemoryMB);
    read("graphicsMemoryMB", p.graphicsMemoryMB);
    read("processorCount", p.processorCount);
    read("utcOffsetMinutes", p.utcOffsetMinutes);
    if (!wrongType.empty()) {
        error = wrongType;
        return std::nullopt;
    }
    // Integers too large for an int would wrap on the way in.
    for (const char* key : {"screenWidth", "screenHeight", "refreshRateNumerator", "refreshRateDenominator",
                            "systemMemoryMB", "graphicsMemoryMB", "processorCount", "utcOffsetMinutes"}) {
        if (!j->contains(key)) continue;
        const auto& v = j->at(key);
        // Looks at the JSON again because the copy in `p` has already been narrowed: 4294968576
        // would arrive as 1280 and pass the range check. Non-negative integers parse as unsigned,
        // so the signed branch handles the negative ones.
        const bool fits = v.is_number_unsigned() ? v.get<uint64_t>() <= 0x7fffffffu
                                                 : v.get<int64_t>() >= INT32_MIN && v.get<int64_t>() <= INT32_MAX;
        if (!fits) {
            error = "device profile " + file + ": /" + key + " " + v.dump() + " is outside the range of the field";
            return std::nullopt;
        }
    }
    p.safeArea = Rect{0, 0, static_cast<float>(p.screenWidth), static_cast<float>(p.screenHeight)};
    if (j->contains("safeArea")) {
        const auto& s = j->at("safeArea");
        if (!(s.is_array() && s.size() == 4 && std::all_of(s.begin(), s.end(), [](auto& v) { return v.is_number(); }))) {
            error = "device profile " + file + ": /safeArea must be [x, y, width, height]";
            return std::nullopt;
        }
        p.safeArea = Rect{s[0].get<float>(), s[1].get<float>(), s[2].get<float>(), s[3].get<float>()};
    }
    // Runs last because the rate and the safe area are judged from several fields at once,
    // including those left at mid values.
    if (const std::string problem = p.RangeProblem(); !problem.empty()) {
        error = "device profile " + file + ": " + problem;
        return std::nullopt;
    }
    return p;
}

}  // namespace fl
