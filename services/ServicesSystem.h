#pragma once
// The service stand-ins of one World: their backend, their state, the telemetry recorder and
// the worker thread the real SDKs' background callbacks come from.
//
// Timing. Work a real SDK does asynchronously is scheduled with a latency in milliseconds of
// real (unscaled) time, plus a seeded jitter of 0..latencyJitterMs. At step 2 of every frame,
// after input, this system takes every job whose time has come (in due order, ties in the
// order they were scheduled), hands them to its worker thread and waits until the worker has
// run them. The worker completes the tasks, which posts their main-thread continuations to the
// World's dispatcher; step 3 then runs them. So a job scheduled at real time t with latency L
// completes in the first frame whose real time reaches t + L, and the same backend and seed
// give the same frame for every callback.
//
// Obtained with world.GetSystem<ServicesSystem>() (built-in backend until Configure, which
// alone sets the application's reachability); the SDK facades use the current World's. SDK
// calls belong to the main thread. A fetch reads the application's reachability when it is
// made, so a test or the game may change it during a run.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/System.h"
#include "engine/core/SystemOrder.h"
#include "engine/math/Random.h"
#include "services/ServiceBackend.h"
#include "services/telemetry/TelemetryRecorder.h"

namespace fl {

class World;

namespace services_detail {
struct SdkState;
class Worker;
}  // namespace services_detail

class ServicesSystem : public WorldSystem {
public:
    explicit ServicesSystem(World& world);
    ~ServicesSystem() override;

    // Last of step 2, just before the dispatcher drains. Also where the backend's network
    // outages begin and end (the application's reachability follows them).
    int Order() const override { return order::kServices; }
    void OnInput(World& world) override;
    void HashState(World& world, uint64_t& hash) const override;

    // Uses `backend` from now on and sets the application's internet reachability from it.
    void Configure(const ServiceBackend& backend);
    const ServiceBackend& backend() const { return backend_; }
    // Seeds the latency jitter (the run's seed).
    void SetSeed(uint64_t seed) {
        jitter_.InitState(seed);
        seed_ = seed;
    }
    // The run's seed: ad fills, show failures and the person's choices are drawn from it.
    uint64_t seed() const { return seed_; }

    TelemetryRecorder& telemetry() { return telemetry_; }
    const TelemetryRecorder& telemetry() const { return telemetry_; }
    // A value never to appear in telemetry (an SDK key held by the game's settings).
    void AddSecret(std::string_view value) { telemetry_.AddSecret(value); }

    World& world() { return world_; }
    // The simulated wall clock: the backend's clockStart plus the real time of the run.
    int64_t NowUnixMs() const;
    // The same on the device's own clock: UTC shifted by the device profile's offset.
    int64_t NowLocalUnixMs() const;

    // ---- used by the stand-ins ----
    // The system of the current World, created when missing; nullptr (logged, naming `call`)
    // when there is no World.
    static ServicesSystem* Current(std::string_view call);
    // Runs `job` on the worker thread once `latencyMs` (+ jitter) of real time have passed.
    void Schedule(int latencyMs, std::function<void()> job);
    size_t PendingJobs() const;
    size_t CompletedJobs() const { return completedJobs_; }
    // One telemetry record at the current frame and real time.
    void Record(std::string_view service, std::string_view call, nlohmann::ordered_json args,
                std::string_view dropped = {});
    services_detail::SdkState& sdk() { return *sdk_; }

private:
    struct Job {
        int64_t dueMicros;
        uint64_t sequence;
        std::function<void()> run;
    };
    int64_t NowMicros() const;

    World& world_;
    ServiceBackend backend_;
    TelemetryRecorder telemetry_;
    Random jitter_{0x5eed};
    uint64_t seed_ = 0x5eed;
    std::optional<bool> outageDown_;  // the backend's outages: down at the last frame
    mutable std::mutex jobsMutex_;    // a background continuation may schedule too
    std::vector<Job> jobs_;
    uint64_t nextSequence_ = 0;
    size_t completedJobs_ = 0;
    uint64_t completionHash_ = 0;
    std::unique_ptr<services_detail::SdkState> sdk_;
    std::unique_ptr<services_detail::Worker> worker_;
};

}  // namespace fl
