#include "services/ServicesSystem.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/core/ApplicationState.h"
#include "engine/core/Guarded.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "services/detail/SdkState.h"

namespace fl {

namespace services_detail {

// One background thread that runs a batch of jobs while the main thread waits: the real
// SDKs call back from their own threads, and the hand-off keeps the moment deterministic.
class Worker {
public:
    Worker() : thread_([this] { Loop(); }) {}
    ~Worker() {
        {
            // Set under the mutex so that Loop cannot test the flag, miss the change and sleep
            // through the notify, which would leave join waiting forever.
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }

    // Lends the vector to the worker by pointer and returns once Loop has nulled batch_, so the
    // jobs must stay alive until then.
    void RunBatch(std::vector<std::function<void()>>& jobs) {
        std::unique_lock lock(mutex_);
        batch_ = &jobs;
        wake_.notify_all();
        done_.wait(lock, [&] { return batch_ == nullptr; });
        // Thrown on the calling thread, so OnInput leaves before it adds the batch to
        // completedJobs_.
        if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
    }

private:
    void Loop() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stop_ || batch_ != nullptr; });
            // No batch means the wake was for stop_; a batch already handed over is run first.
            if (!batch_) return;
            auto* jobs = batch_;
            lock.unlock();
            std::exception_ptr fatal;
            for (auto& job : *jobs) {
                // A fatal contract violation cannot fail a test from this thread: it is kept
                // and thrown again on the main thread, once the batch is over.
                try {
                    GuardedCall("a service's background job", job);
                } catch (...) {
                    if (!fatal) fatal = std::current_exception();
                }
            }
            lock.lock();
            failure_ = fatal;
            batch_ = nullptr;
            done_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::vector<std::function<void()>>* batch_ = nullptr;
    bool stop_ = false;
    std::exception_ptr failure_;
    std::thread thread_;  // last: starts once the rest is built
};

}  // namespace services_detail

ServicesSystem::ServicesSystem(World& world)
    : world_(world), sdk_(std::make_unique<services_detail::SdkState>(*this)) {
    // The built-in backend, leaving the application's reachability as it was: a test that set
    // it before the first service call keeps it.
    if (backend_.appMetrica.present) sdk_->appMetrica = std::make_unique<appmetrica::AppMetrica>(*this);
}

ServicesSystem::~ServicesSystem() {
    // Jobs not yet due never complete; their tasks stay running and free with their holders.
    worker_.reset();
}

void ServicesSystem::Configure(const ServiceBackend& backend) {
    backend_ = backend;
    outageDown_.reset();
    world_.application().internetReachability = backend_.internetReachable
                                                    ? NetworkReachability::ReachableViaLocalAreaNetwork
                                                    : NetworkReachability::NotReachable;
    if (backend_.appMetrica.present && !sdk_->appMetrica)
        sdk_->appMetrica = std::make_unique<appmetrica::AppMetrica>(*this);
    else if (!backend_.appMetrica.present)
        sdk_->appMetrica.reset();
}

ServicesSystem* ServicesSystem::Current(std::string_view call) {
    World* world = World::Current();
    if (!world) {
        Log::Error(std::string(call) + ": no World is running; the call is ignored");
        return nullptr;
    }
    return &world->GetSystem<ServicesSystem>();
}

// Rounds rather than truncates: a product of 149999.9999 would otherwise miss a job due at 150000
// and delay it by a frame.
int64_t ServicesSystem::NowMicros() const { return std::llround(world_.time().unscaledTime * 1e6); }

int64_t ServicesSystem::NowUnixMs() const { return backend_.clockStartUnixMs + NowMicros() / 1000; }

int64_t ServicesSystem::NowLocalUnixMs() const {
    return NowUnixMs() + int64_t{world_.application().device.utcOffsetMinutes} * 60'000;
}

void ServicesSystem::Schedule(int latencyMs, std::function<void()> job) {
    std::lock_guard lock(jobsMutex_);
    // A negative latency counts as zero. With no jitter nothing is drawn, so the random sequence
    // does not advance.
    int64_t ms = std::max(latencyMs, 0);
    if (backend_.latencyJitterMs > 0) ms += jitter_.Range(0, backend_.latencyJitterMs + 1);
    // Latency 150 scheduled at 2 s of real time is due at 2000000 + 150000 = 2150000.
    Job entry{NowMicros() + ms * 1000, nextSequence_++, std::move(job)};
    auto at = std::upper_bound(jobs_.begin(), jobs_.end(), entry, [](const Job& a, const Job& b) {
        return a.dueMicros != b.dueMicros ? a.dueMicros < b.dueMicros : a.sequence < b.sequence;
    });
    jobs_.insert(at, std::move(entry));
}

size_t ServicesSystem::PendingJobs() const {
    std::lock_guard lock(jobsMutex_);
    return jobs_.size();
}

void ServicesSystem::OnInput(World&) {
    const int64_t now = NowMicros();
    if (!backend_.outages.empty()) {
        const double seconds = static_cast<double>(now) / 1e6;
        const bool down = std::any_of(backend_.outages.begin(), backend_.outages.end(),
                                      [&](const NetworkOutage& o) { return o.Covers(seconds); });
        if (!outageDown_ || *outageDown_ != down) {
            // Only the moments the network changes: a test may still set reachability itself.
            if (outageDown_ || down) {
                world_.application().internetReachability =
                    down || !backend_.internetReachable ? NetworkReachability::NotReachable
                                                        : NetworkReachability::ReachableViaLocalAreaNetwork;
                Record("Network", down ? "Down" : "Up", nlohmann::ordered_json::object());
            }
            outageDown_ = down;
        }
    }
    std::vector<std::function<void()>> due;
    {
        std::lock_guard lock(jobsMutex_);
        auto end = std::find_if(jobs_.begin(), jobs_.end(), [&](const Job& j) { return j.dueMicros > now; });
        for (auto it = jobs_.begin(); it != end; ++it) {
            // The World is current on the worker too, as an SDK's statics are reachable from
            // its own threads (the ads SDK's main-thread executor is called from there).
            due.push_back([world = &world_, run = std::move(it->run)] {
                World::Scope scope(*world);
                run();
            });
            completionHash_ = (completionHash_ ^ (it->sequence + 1)) * 0x100000001b3ULL;
            completionHash_ = (completionHash_ ^ static_cast<uint64_t>(world_.frame())) * 0x100000001b3ULL;
        }
        jobs_.erase(jobs_.begin(), end);
    }
    if (due.empty()) return;
    if (!worker_) worker_ = std::make_unique<services_detail::Worker>();
    worker_->RunBatch(due);
    completedJobs_ += due.size();
}

void ServicesSystem::HashState(World&, uint64_t& hash) const {
    hash = (hash ^ completedJobs_) * 0x100000001b3ULL;
    hash = (hash ^ completionHash_) * 0x100000001b3ULL;
}

void ServicesSystem::Record(std::string_view service, std::string_view call, nlohmann::ordered_json args,
                            std::string_view dropped) {
    TelemetryRecord record;
    record.frame = world_.frame();
    record.t = static_cast<double>(NowMicros()) / 1e6;
    record.service = service;
    record.call = call;
    // Arguments that are not a JSON object, null included, are replaced by an empty object, so
    // args has one shape in the records.
    record.args = args.is_object() ? std::move(args) : nlohmann::ordered_json::object();
    record.dropped = dropped;
    telemetry_.Record(std::move(record));
}

}  // namespace fl
