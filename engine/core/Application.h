/*
 * Game code reads and changes settings through these classes without holding an object: they have
 * no data members, only static functions and constants. Several settings are a pair of overloads
 * with one name, the getter without arguments and the setter with one, as in shadows() and
 * shadows(bool). Application::State() returns a non-const reference, so a change made through it
 * reaches the shared state directly.
 */
#pragma once
// Static facades over the current World's device and application state, named as the game
// calls them.
#include <string>

#include "engine/core/ApplicationState.h"
#include "engine/core/Event.h"
#include "engine/math/Rect.h"

namespace fl {

struct Resolution {
    int width = 0;
    int height = 0;
    int refreshRateNumerator = 60;
    int refreshRateDenominator = 1;
    // The cast comes before the division to keep the fraction: 60000 over 1001 gives about 59.94,
    // where integer division would give 59. The denominator must not be zero.
    double refreshRate() const { return static_cast<double>(refreshRateNumerator) / refreshRateDenominator; }
};

class Screen {
public:
    static int width();
    static int height();
    static float dpi();
    static Resolution currentResolution();
    static Rect safeArea();
    static void SetResolution(int width, int height, bool fullScreen);
    static constexpr int NeverSleep = -1;
    static void sleepTimeout(int value);
    static int sleepTimeout();
};

class SystemInfo {
public:
    static int systemMemorySize();    // MB
    static int graphicsMemorySize();  // MB
    static int processorCount();
    static std::string deviceModel();
};

class QualitySettings {
public:
    static int GetQualityLevel();
    static void SetQualityLevel(int level, bool applyExpensiveChanges = true);
    static bool shadows();
    static void shadows(bool on);
};

class Application {
public:
    static int targetFrameRate();
    static void targetFrameRate(int fps);
    static std::string version();
    static std::string persistentDataPath();
    static NetworkReachability internetReachability();
    static bool isMobilePlatform() { return true; }
    static void Quit();
    static bool quitRequested();
    static ApplicationState& State();
};

class Resources {
public:
    static void UnloadUnusedAssets();
};

}  // namespace fl
