/*
 * Runs the play state of a particle effect: playing_, paused_ and time_ change together through
 * Play, Pause, Stop and the per-frame Advance. OnEnable registers the effect with the
 * RenderSystem, which then drives Advance, and OnDisable resets the state and unregisters it. The
 * public controls go through ForSubtree, so one call can act on a whole subtree.
 */
#include "engine/render/ParticleSystem.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace fl {

namespace {
template <class F>
void ForSubtree(ParticleSystem& self, bool withChildren, F&& fn) {
    if (!withChildren) {
        fn(self);
        return;
    }
    for (ParticleSystem* ps : self.GetComponentsInChildren<ParticleSystem>()) fn(*ps);
}
}  // namespace

void ParticleSystem::Play(bool withChildren) {
    ForSubtree(*this, withChildren, [](ParticleSystem& ps) { ps.PlaySelf(); });
}

void ParticleSystem::PlaySelf() {
    if (!isActiveAndEnabled()) return;  // an inactive effect cannot play, as on the real engine
    // Pause leaves playing_ true, so this test must come before the playing_ one, or a paused
    // effect would never resume. Resuming adds neither to playCount_ nor to the recorded plays.
    if (paused_) {                     // Play after Pause resumes where it was
        paused_ = false;
        return;
    }
    if (playing_) return;
    playing_ = true;
    time_ = 0;
    startedFrame_ = GetWorld()->frame();
    ++playCount_;
    GetWorld()->GetSystem<RenderSystem>().RecordPlay(*this);
}

void ParticleSystem::Stop(bool withChildren) {
    ForSubtree(*this, withChildren, [](ParticleSystem& ps) {
        ps.playing_ = false;
        ps.paused_ = false;
        ps.time_ = 0;
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForSubtree(*this, withChildren, [](ParticleSystem& ps) {
        if (ps.playing_) ps.paused_ = true;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSubtree(*this, withChildren, [](ParticleSystem& ps) { ps.emitted_ = 0; });
}

void ParticleSystem::Emit(int count) {
    if (count > 0) emitted_ += count;
}

void ParticleSystem::Advance(float scaledDelta, float unscaledDelta, int64_t frame) {
    if (!playing_ || paused_ || frame == startedFrame_) return;
    time_ += static_cast<double>(main.useUnscaledTime ? unscaledDelta : scaledDelta) * main.simulationSpeed;
    const double duration = std::max(0.f, main.duration);
    if (main.loop) {
        // With duration 5, a time of 4.9 plus a step of 0.2 wraps to about 0.1. fmod also copes
        // with a step longer than several cycles.
        if (duration > 0) time_ = std::fmod(time_, duration);
        return;
    }
    // The small tolerance ends the effect on time when summed steps land just short of the
    // duration. A duration of zero or less ends it on its first advance.
    if (time_ + 1e-9 >= duration) {
        playing_ = false;
        time_ = 0;
    }
}

void ParticleSystem::OnEnable() {
    GetWorld()->GetSystem<RenderSystem>().AddParticleSystem(*this);
    if (main.playOnAwake) PlaySelf();
}

void ParticleSystem::OnDisable() {
    playing_ = paused_ = false;
    time_ = 0;
    emitted_ = 0;
    GetWorld()->GetSystem<RenderSystem>().RemoveParticleSystem(*this);
}

void ParticleSystem::OnDestroy() {
    if (auto* r = GetWorld()->FindSystem<RenderSystem>()) r->RemoveParticleSystem(*this);
}

}  // namespace fl
