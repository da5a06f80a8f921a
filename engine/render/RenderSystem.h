#pragma once
// The World's cameras and particle systems: keeps the enabled cameras for Camera::main and
// advances particle systems once a frame; records every particle play for tests.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/RecentLog.h"
#include "engine/core/System.h"
#include "engine/core/SystemOrder.h"

namespace fl {

class Camera;
class ParticleSystem;

struct ParticlePlayRecord {
    std::string object;  // name of the particle system's object
    double time = 0;     // scaled time of the play
    int64_t frame = 0;
};

class RenderSystem : public WorldSystem {
public:
    // The record takes its full size at once, as the sound record does.
    explicit RenderSystem(World& world) : world_(world) { plays_.reserve_full(); }
    int Order() const override { return order::kRender; }
    void OnSimulate(World& world, float deltaTime) override;

    void AddCamera(Camera& camera);
    void RemoveCamera(Camera& camera);
    const std::vector<Camera*>& cameras() const { return cameras_; }

    void AddParticleSystem(ParticleSystem& ps);
    void RemoveParticleSystem(ParticleSystem& ps);
    void RecordPlay(const ParticleSystem& ps);
    // The most recent plays, in order (at most kMaxRecordedPlays; the oldest goes first).
    static constexpr size_t kMaxRecordedPlays = 1024;
    const RecentLog<ParticlePlayRecord>& particlePlays() const { return plays_; }
    void ClearRecords() { plays_.clear(); }

private:
    World& world_;
    std::vector<Camera*> cameras_;
    std::vector<ParticleSystem*> particles_;
    RecentLog<ParticlePlayRecord> plays_{kMaxRecordedPlays};
};

}  // namespace fl
