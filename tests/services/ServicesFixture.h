#pragma once
// A World on the fixed 60 Hz clock with the service stand-ins and a chosen backend.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "services/ServiceBackend.h"
#include "services/ServicesSystem.h"

namespace fl::test {

inline std::filesystem::path SourceDir() {
    if (const char* dir = std::getenv("FIELDLINE_SOURCE_DIR")) return dir;
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
}

// Latencies that are easy to count in 60 Hz frames.
inline ServiceBackend QuickBackend() {
    ServiceBackend b;
    b.firebase.checkDependenciesMs = 100;  // 6 frames
    b.remoteConfig.fetchMs = 250;          // 15 frames
    b.remoteConfig.activateMs = 50;        // 3 frames
    b.remoteConfig.setDefaultsMs = 50;
    b.remoteConfig.values = {{"AppOpenPlace", "true"}, {"ShowInterstitialAdAfter", "12.9"}, {"Text", "abc"}};
    return b;
}

class ServicesFixture : public ::testing::Test {
protected:
    void Use(const ServiceBackend& backend) { services().Configure(backend); }
    ServicesSystem& services() { return world->GetSystem<ServicesSystem>(); }
    TelemetryRecorder& telemetry() { return services().telemetry(); }

    // Steps until `done` holds (at most `limit` frames); the frame it held in, or -1.
    template <class F>
    int64_t StepUntil(F&& done, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            world->Step();
            if (done()) return world->frame();
        }
        return -1;
    }

    LogCapture log;
    std::unique_ptr<World> world = std::make_unique<World>();
};

}  // namespace fl::test
