/*
 * Exposes screen, device, quality and application settings as static calls that read and write one
 * ApplicationState. State picks that object on each call, so the same call can reach different
 * settings once another World becomes current. Most setters only store a value for other code to
 * read.
 */
#include "engine/core/Application.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace fl {

ApplicationState& Application::State() {
    // Shared by all calls made without a World: values written then persist here, and are not
    // copied into a World that becomes current later.
    static ApplicationState detached;  // read when no World exists
    World* w = World::Current();
    return w ? w->application() : detached;
}

namespace {
ApplicationState& S() { return Application::State(); }
}  // namespace

int Screen::width() { return S().device.screenWidth; }
int Screen::height() { return S().device.screenHeight; }
float Screen::dpi() { return S().device.dpi; }
Resolution Screen::currentResolution() {
    const auto& d = S().device;
    return Resolution{d.screenWidth, d.screenHeight, d.refreshRateNumerator, d.refreshRateDenominator};
}
Rect Screen::safeArea() { return S().device.safeArea; }
void Screen::SetResolution(int width, int height, bool) {
    if (width <= 0 || height <= 0) {
        Log::Error("Screen.SetResolution: " + std::to_string(width) + "x" + std::to_string(height) + " is not a size");
        return;
    }
    auto& d = S().device;
    // The safe area keeps its insets relative to the new size.
    const float sx = static_cast<float>(width) / static_cast<float>(d.screenWidth);
    const float sy = static_cast<float>(height) / static_cast<float>(d.screenHeight);
    // Uses the old size through sx and sy, so it must run before the new size is stored. Going
    // from 1000x2000 to 500x1000 turns a safe area with y 100 and height 1800 into y 50 and height
    // 900.
    d.safeArea = Rect{d.safeArea.x * sx, d.safeArea.y * sy, d.safeArea.width * sx, d.safeArea.height * sy};
    d.screenWidth = width;
    d.screenHeight = height;
}
// Only whether the value equals NeverSleep is kept; any other timeout, such as 30, reads back as
// -2.
void Screen::sleepTimeout(int value) { S().neverSleep = value == NeverSleep; }
int Screen::sleepTimeout() { return S().neverSleep ? NeverSleep : -2; }

int SystemInfo::systemMemorySize() { return S().device.systemMemoryMB; }
int SystemInfo::graphicsMemorySize() { return S().device.graphicsMemoryMB; }
int SystemInfo::processorCount() { return S().device.processorCount; }
std::string SystemInfo::deviceModel() { return S().device.model; }

int QualitySettings::GetQualityLevel() { return S().qualityLevel; }
void QualitySettings::SetQualityLevel(int level, bool) {
    // Both ends are allowed; a level outside them is logged and the current one stays.
    if (level < 0 || level > 5) {
        Log::Error("QualitySettings.SetQualityLevel: level " + std::to_string(level) + " is outside 0..5");
        return;
    }
    S().qualityLevel = level;
}
bool QualitySettings::shadows() { return S().shadows; }
void QualitySettings::shadows(bool on) { S().shadows = on; }

int Application::targetFrameRate() { return S().targetFrameRate; }
void Application::targetFrameRate(int fps) { S().targetFrameRate = fps; }
std::string Application::version() { return S().version; }
std::string Application::persistentDataPath() { return S().persistentDataPath.string(); }
NetworkReachability Application::internetReachability() { return S().internetReachability; }
// Only raises a flag; the call returns normally and the code after it still runs.
void Application::Quit() { S().quitRequested = true; }
bool Application::quitRequested() { return S().quitRequested; }

// Frees nothing here; it counts the requests.
void Resources::UnloadUnusedAssets() { ++S().unloadUnusedAssetsCalls; }

}  // namespace fl
