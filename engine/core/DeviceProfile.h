#pragma once
// What the device is: screen, memory, processors. Profiles "low", "mid" and "high", or
// explicit values from a JSON file; the default is a mid phone in landscape.
#include <optional>
#include <string>
#include <string_view>

#include "engine/math/Rect.h"

namespace fl {

struct DeviceProfile {
    std::string name = "mid";
    std::string model = "Fieldline Mid Phone";
    int screenWidth = 1920;
    int screenHeight = 1080;
    float dpi = 400;
    int refreshRateNumerator = 60;
    int refreshRateDenominator = 1;
    Rect safeArea{0, 0, 1920, 1080};
    int systemMemoryMB = 4096;
    int graphicsMemoryMB = 1024;
    int processorCount = 8;
    // The device clock's offset from UTC in minutes (local dates such as an install date).
    int utcOffsetMinutes = 0;

    static DeviceProfile Low();
    static DeviceProfile Mid();
    static DeviceProfile High();
    // "low", "mid", "high", or a path to a JSON file of explicit values over the mid phone.
    // Unknown names and bad files log an error naming what and where and give the mid phone.
    static DeviceProfile FromSpec(std::string_view choice);
    // The same choice, strictly, for a front end that refuses a bad device rather than play
    // on another: nullopt with `error` naming the file and the field when the file is missing,
    // not JSON, holds a value of the wrong type or outside its range (RangeProblem).
    static std::optional<DeviceProfile> Load(std::string_view choice, std::string& error);
    // The first field outside its sane range ("screenWidth 1 is outside 160..16384"), or empty.
    std::string RangeProblem() const;
};

}  // namespace fl
