/*
 * Sets frame rate, resolution, physics and shadow settings once, in Start, by what IsCapable says
 * of the device. Awake keeps a single instance, and the low-memory subscription lasts from
 * OnEnable to OnDisable.
 */
#include "game/menus/DynamicFrameRateHandler.h"

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/mission/GlobalValue.h"

namespace fl {

Ref<DynamicFrameRateHandler> DynamicFrameRateHandler::Instance;

bool DynamicFrameRateHandler::IsCapable(const DeviceProfile& device) {
    return device.processorCount >= 8 && device.systemMemoryMB > 2048 && device.graphicsMemoryMB > 512;
}

void DynamicFrameRateHandler::Awake() {
    // Returning here leaves Instance pointing at the first handler.
    if (Instance && Instance.get() != this) {
        Destroy(&gameObject());
        return;
    }
    Instance = this;
}

void DynamicFrameRateHandler::Start() {
    // Read before any change, so both scaled sides come from the same starting resolution. A 60 Hz
    // display with the default multiplier gives a target of 54.
    const Resolution current = Screen::currentResolution();
    // Halves go to the even neighbour, as the platform rounds.
    Application::targetFrameRate(static_cast<int>(std::nearbyint(frameRateMultiplier * current.refreshRate())));
    if (IsCapable(Application::State().device)) return;
    // Replaces the target just set from the display, so it has to come after it.
    Application::targetFrameRate(30);
    Screen::SetResolution(static_cast<int>(std::floor(screenResolutionMultiplier * static_cast<float>(current.width))),
                          static_cast<int>(std::floor(screenResolutionMultiplier * static_cast<float>(current.height))),
                          true);
    Application::State().maxDepenetrationVelocity = 1;
    Time::fixedDeltaTime(0.02f);
    QualitySettings::shadows(false);
}

void DynamicFrameRateHandler::OnEnable() {
    if (World* world = World::Current())
        lowMemory_ = world->lowMemory.Subscribe([] { Resources::UnloadUnusedAssets(); });
}

void DynamicFrameRateHandler::OnDisable() { lowMemory_.Disconnect(); }

// The menu's opening routine reads 0 as the first menu load of the next run.
void DynamicFrameRateHandler::OnApplicationQuit() { GlobalValue::FirstRun(0); }

void DynamicFrameRateHandler::OnDestroy() {
    // The test keeps a destroyed duplicate from clearing the reference to the handler still in
    // use.
    if (Instance.get() == this) Instance.Reset();
}

}  // namespace fl
