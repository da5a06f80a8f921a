#pragma once
// The World's tweens: one slot per tween, advanced in creation order in step 8 (before
// LateUpdate). Tweens made while the pass runs (in a completion, say) first move next frame.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/System.h"
#include "engine/core/SystemOrder.h"
#include "engine/kits/Tween.h"

namespace fl {

// What a driver is asked to do: take the start value from its target (the end value is an
// offset from it when relative), or write the value at an eased fraction (0 start, 1 end;
// back eases go beyond).
enum class TweenStep { Startup, StartupRelative, Apply };
using TweenDriver = std::function<void(TweenStep step, float eased)>;

struct TweenState {
    uint32_t generation = 1;
    bool live = false;

    Ref<Object> target, link;
    bool hasTarget = false, hasLink = false;
    TweenDriver driver;

    double duration = 0, delay = 0, delayElapsed = 0;
    double position = 0;  // seconds into the tween, over all loops
    Ease ease = kDefaultEase;
    int loops = 1;  // < 0: for ever
    LoopType loopType = LoopType::Restart;
    bool unscaled = false, relative = false, autoKill = true;
    bool playing = true, backwards = false, started = false, completed = false;
    std::function<void()> onComplete, onRewind;
    std::string id;

    double Total() const;
};

class TweenSystem : public WorldSystem {
public:
    explicit TweenSystem(World& world) : world_(world) {}
    int Order() const override { return order::kTweens; }
    void OnLateAdvance(World& world, float deltaTime, float unscaledDeltaTime) override;
    void HashState(World& world, uint64_t& hash) const override;

    // A playing tween of `duration` seconds; target may be null (a value tween).
    Tween Create(const Object* target, TweenDriver driver, float duration);

    int Kill(const Object& target, bool complete);
    int KillAll(bool complete = false);
    bool IsTweening(const Object& target) const;
    // Live tweens, playing or paused.
    size_t ActiveCount() const;

    // ---- used by Tween ----
    // The live state behind a handle; a tween whose target or link is gone is killed here.
    TweenState* Resolve(uint32_t index, uint32_t generation);
    void KillState(TweenState& state, bool complete);
    void GotoEnd(TweenState& state);
    // Writes the value at the state's position.
    void Apply(TweenState& state);
    void Startup(TweenState& state);

private:
    bool TargetGone(const TweenState& state) const;
    void Advance(uint32_t index, double delta);
    void Fire(TweenState& state, const std::function<void()>& call, const char* what);
    void Write(TweenState& state, float eased);
    void Collect();

    World& world_;
    std::deque<TweenState> slots_;  // a deque: states keep their address while callbacks add tweens
    std::vector<uint32_t> order_;   // live slots in creation order
    std::vector<uint32_t> free_;
};

}  // namespace fl
