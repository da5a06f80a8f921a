#pragma once
// Fits the game to the phone: a frame rate a little under the display's, and on weaker phones
// 30 frames per second, a smaller resolution, cheaper physics and no shadows. It also frees
// unused assets when the system runs low on memory, and clears "FirstRun" when the game quits.
// The first one is Instance; a later copy removes its own object.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace fl {

struct DeviceProfile;

class DynamicFrameRateHandler : public Behaviour {
public:
    static Ref<DynamicFrameRateHandler> Instance;

    float frameRateMultiplier = 0.9f;
    float screenResolutionMultiplier = 0.7f;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

    // At least 8 processors, over 2048 MB of memory and over 512 MB of graphics memory.
    static bool IsCapable(const DeviceProfile& device);

private:
    ScopedConnection lowMemory_;
};

}  // namespace fl
