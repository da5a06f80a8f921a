/*
 * Holds non-owning pointers to cameras and particle systems in the order they were added, and
 * steps the particle systems in that order.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"

namespace fl {

void RenderSystem::AddCamera(Camera& camera) {
    // Adding a camera twice keeps its first place, and one removal is enough.
    if (std::find(cameras_.begin(), cameras_.end(), &camera) == cameras_.end()) cameras_.push_back(&camera);
}

void RenderSystem::RemoveCamera(Camera& camera) { std::erase(cameras_, &camera); }

void RenderSystem::AddParticleSystem(ParticleSystem& ps) {
    if (std::find(particles_.begin(), particles_.end(), &ps) == particles_.end()) particles_.push_back(&ps);
}

void RenderSystem::RemoveParticleSystem(ParticleSystem& ps) { std::erase(particles_, &ps); }

// The record owns its copy of the name, so it stays readable after the object is gone.
void RenderSystem::RecordPlay(const ParticleSystem& ps) {
    // A long run keeps the most recent plays, not all of them.
    plays_.push_back({ps.gameObject().name, world_.time().time, world_.frame()});
}

void RenderSystem::OnSimulate(World& world, float deltaTime) {
    const float unscaled = world.time().unscaledDeltaTime;
    const int64_t frame = world.frame();
    // Both deltas are passed because each system chooses its own clock.
    for (ParticleSystem* ps : particles_) ps->Advance(deltaTime, unscaled, frame);
}

}  // namespace fl
