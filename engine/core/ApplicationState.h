#pragma once
// Per-run device and application state behind the static Screen, SystemInfo,
// QualitySettings and Application facades (engine/core/Application.h).
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/DeviceProfile.h"

namespace fl {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class ApplicationState {
public:
    DeviceProfile device;
    int qualityLevel = 2;
    bool shadows = true;
    int targetFrameRate = -1;
    bool neverSleep = false;
    float maxDepenetrationVelocity = 10.f;
    std::string version = "1.0";
    std::string identifier = "com.fieldline.game";
    std::filesystem::path persistentDataPath;
    NetworkReachability internetReachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    bool quitRequested = false;
    int unloadUnusedAssetsCalls = 0;
    std::vector<std::string> androidToasts;
};

}  // namespace fl
