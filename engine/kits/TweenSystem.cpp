/*
 * Keeps tweens in reusable slots and moves each playing one forward or back once per frame,
 * writing eased values through its driver. Create fills a slot and returns a handle of index and
 * generation, which Resolve accepts only while the generation still matches. In a pass, Advance
 * moves the position, Startup takes the start value once, and Apply turns the position into a
 * written value. A kill only marks the slot dead; Collect resets and frees it after the pass, so
 * callbacks may kill or create tweens at any point.
 */
#include "engine/kits/TweenSystem.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <exception>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Guarded.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace fl {

namespace {

// Frame times are floats summed in doubles; this absorbs their rounding at the ends.
constexpr double kEpsilon = 1e-6;

// A component given as target matches only tweens on that same component, while a game object also
// matches those on its components. Tweens without a target match nothing.
bool Matches(const TweenState& s, const Object& target) {
    const Object* t = s.target.get();
    if (!t) return false;
    if (t == &target) return true;
    // A scene object stands for its components too (its transform, its canvas group).
    if (const auto* go = dynamic_cast<const GameObject*>(&target))
        if (const auto* c = dynamic_cast<const Component*>(t)) return &c->gameObject() == go;
    return false;
}

void Mix(uint64_t& hash, uint64_t value) {
    hash ^= value + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2);
}

}  // namespace

// Two seconds with three loops give 6. An endless tween gives infinity, so its position stays
// below the total and the end tests do not trigger.
double TweenState::Total() const {
    return loops < 0 ? std::numeric_limits<double>::infinity() : duration * loops;
}

Tween TweenSystem::Create(const Object* target, TweenDriver driver, float duration) {
    // The negated comparison also catches a duration that is not a number, which would pass a
    // plain test for less than zero.
    if (!(duration >= 0) || !std::isfinite(duration)) {
        Log::Warning("Tween: duration must be a finite number of seconds >= 0; using 0", target);
        duration = 0;
    }
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        slots_.emplace_back();
        index = static_cast<uint32_t>(slots_.size() - 1);
    }
    TweenState& s = slots_[index];
    // The generation outlives the reset, otherwise handles to the slot's earlier tweens could
    // match the new one.
    const uint32_t generation = s.generation;
    s = TweenState{};
    s.generation = generation;
    s.live = true;
    if (target) {
        s.target = Ref<Object>(const_cast<Object*>(target));
        s.hasTarget = true;
    }
    s.driver = std::move(driver);
    s.duration = duration;
    order_.push_back(index);
    return Tween(this, index, generation);
}

// An empty reference counts as gone only if one was set, so value tweens without a target keep
// running.
bool TweenSystem::TargetGone(const TweenState& s) const {
    return (s.hasTarget && !s.target.get()) || (s.hasLink && !s.link.get());
}

TweenState* TweenSystem::Resolve(uint32_t index, uint32_t generation) {
    if (index >= slots_.size()) return nullptr;
    TweenState& s = slots_[index];
    if (!s.live || s.generation != generation) return nullptr;
    if (TargetGone(s)) {
        KillState(s, false);
        return nullptr;
    }
    return &s;
}

void TweenSystem::Fire(TweenState& s, const std::function<void()>& call, const char* what) {
    if (!call) return;
    // A copy: the call may kill this tween or make new ones.
    const std::function<void()> copy = call;
    // The result is ignored, so a failing callback leaves the tween alive, while a failing driver
    // kills it.
    GuardedCall(CallSite(what, s.target.get()), copy);
}

void TweenSystem::Startup(TweenState& s) {
    // Startup must run once per tween: a relative driver adds the start to its stored end. From 2
    // with an offset of 3 the end becomes 5, and a second run would add the start again.
    s.started = true;
    if (!s.driver) return;
    if (!GuardedCall(CallSite("a tween taking its start value", s.target.get()),
                     [&] { s.driver(s.relative ? TweenStep::StartupRelative : TweenStep::Startup, 0); }))
        KillState(s, false);
}

void TweenSystem::Apply(TweenState& s) {
    if (!s.driver) return;
    // At the very end (or with no duration) the last loop has run its whole length.
    double fraction = 1;
    int64_t loop = std::max(s.loops, 1) - 1;
    // With duration 2, three loops and position 5, q is 2.5, so loop 2 is half done. Position 6
    // must skip this branch, since q would be 3 and the value would jump back to the start of a
    // fourth loop.
    if (s.duration > 0 && s.position < s.Total()) {
        const double q = s.position / s.duration;
        loop = static_cast<int64_t>(std::floor(q));
        fraction = q - static_cast<double>(loop);
    }
    // Odd loops run in reverse, so a yoyo tween with two loops finishes on its start value.
    if (s.loopType == LoopType::Yoyo && loop % 2 == 1) fraction = 1 - fraction;
    Write(s, EvaluateEase(s.ease, static_cast<float>(fraction)));
}

void TweenSystem::Write(TweenState& s, float eased) {
    if (!s.driver) return;
    if (!GuardedCall(CallSite("a tween writing its value", s.target.get()), [&] { s.driver(TweenStep::Apply, eased); }))
        KillState(s, false);
}

void TweenSystem::GotoEnd(TweenState& s) {
    if (!s.started) Startup(s);
    if (!s.live) return;
    // With duration 2 and position 5 the current loop ends at (2 + 1) * 2 = 6. The epsilon keeps a
    // zero duration from dividing by zero.
    if (s.loops < 0) {
        // An endless tween has no last loop: it ends where its current loop would.
        s.position = (std::floor(s.position / std::max(s.duration, kEpsilon)) + 1) * s.duration;
        Write(s, 1);
    } else {
        s.position = s.Total();
        Apply(s);
    }
    s.delayElapsed = s.delay;
    s.backwards = false;
    s.playing = false;
    if (s.live && !s.completed) {
        // Set before the callback, so completing the tween again from inside it does not fire it
        // twice.
        s.completed = true;
        Fire(s, s.onComplete, "a tween's OnComplete");
    }
}

void TweenSystem::KillState(TweenState& s, bool complete) {
    if (!s.live) return;
    // Must come before live is cleared, because GotoEnd fires the completion only for a live
    // tween.
    if (complete) GotoEnd(s);
    // The slot is freed after the pass, so nothing running now can land in a new tween.
    s.live = false;
    // Handles given out earlier stop resolving at once, even though the slot is not free yet.
    ++s.generation;
}

void TweenSystem::Advance(uint32_t index, double delta) {
    TweenState& s = slots_[index];
    if (!s.live) return;
    if (TargetGone(s)) {
        KillState(s, false);
        return;
    }
    if (!s.playing) return;

    if (s.backwards) {
        // A tween that never started has no start value to return to.
        if (!s.started) {
            s.playing = false;
            return;
        }
        s.position = std::max(0.0, s.position - delta);
        // Leaving the end clears the flag, so playing forward again can fire OnComplete once more.
        if (s.position < s.Total()) s.completed = false;
        Apply(s);
        if (s.live && s.position <= kEpsilon) {
            s.position = 0;
            s.playing = false;
            Fire(s, s.onRewind, "a tween's OnRewind");
        }
        return;
    }

    if (s.delayElapsed < s.delay) {
        s.delayElapsed += delta;
        if (s.delayElapsed + kEpsilon < s.delay) return;
        // With a delay of 0.5 and 0.49 elapsed, a frame of 0.03 reaches 0.52, and the remaining
        // 0.02 moves the tween.
        delta = std::max(0.0, s.delayElapsed - s.delay);  // the rest of the frame counts
        s.delayElapsed = s.delay;
    }
    if (!s.started) Startup(s);
    if (!s.live) return;
    const double total = s.Total();
    s.position = std::min(s.position + delta, total);
    // Sums that land just short of the total are snapped to it, so the comparison below can be
    // exact.
    if (s.position + kEpsilon >= total) s.position = total;
    Apply(s);
    if (!s.live || s.position < total) return;
    s.playing = false;
    if (!s.completed) {
        s.completed = true;
        Fire(s, s.onComplete, "a tween's OnComplete");
    }
    // The completion may have restarted it.
    if (s.live && s.autoKill && !s.playing && s.position >= total) KillState(s, false);
}

void TweenSystem::OnLateAdvance(World&, float deltaTime, float unscaledDeltaTime) {
    const size_t count = order_.size();  // tweens made during the pass wait for the next frame
    for (size_t i = 0; i < count; ++i) {
        const uint32_t index = order_[i];
        Advance(index, slots_[index].unscaled ? unscaledDeltaTime : deltaTime);
    }
    // Killed slots are freed only here, between passes, so a handle or a loop over a
    // snapshot never meets a new tween in an old slot.
    Collect();
}

void TweenSystem::Collect() {
    // The remaining indexes keep their order, so tweens still advance in the order they were
    // created.
    std::erase_if(order_, [this](uint32_t index) {
        TweenState& s = slots_[index];
        if (s.live) return false;
        const uint32_t generation = s.generation;
        s = TweenState{};  // drops the closures and what they hold
        s.generation = generation;
        free_.push_back(index);
        return true;
    });
}

int TweenSystem::Kill(const Object& target, bool complete) {
    int killed = 0;
    const std::vector<uint32_t> snapshot(order_);  // completions may add tweens
    for (uint32_t index : snapshot) {
        TweenState& s = slots_[index];
        // Checked at each step, since the completion of an earlier tween may have killed this one.
        if (!s.live || !Matches(s, target)) continue;
        KillState(s, complete);
        ++killed;
    }
    return killed;
}

int TweenSystem::KillAll(bool complete) {
    int killed = 0;
    // Tweens that completions create during the loop are not in the copy and survive.
    const std::vector<uint32_t> snapshot(order_);
    for (uint32_t index : snapshot) {
        if (!slots_[index].live) continue;
        KillState(slots_[index], complete);
        ++killed;
    }
    return killed;
}

bool TweenSystem::IsTweening(const Object& target) const {
    for (uint32_t index : order_) {
        const TweenState& s = slots_[index];
        // Killed tweens stay in order_ until Collect, so being listed does not mean being alive.
        if (s.live && !TargetGone(s) && Matches(s, target)) return true;
    }
    return false;
}

size_t TweenSystem::ActiveCount() const {
    size_t n = 0;
    for (uint32_t index : order_) n += slots_[index].live && !TargetGone(slots_[index]) ? 1 : 0;
    return n;
}

// Mixes exact bits in creation order, so the smallest difference in timing, or the same tweens in
// another order, changes the hash.
void TweenSystem::HashState(World&, uint64_t& hash) const {
    for (uint32_t index : order_) {
        const TweenState& s = slots_[index];
        if (!s.live) continue;
        Mix(hash, std::bit_cast<uint64_t>(s.position));
        Mix(hash, std::bit_cast<uint64_t>(s.delayElapsed));
        Mix(hash, (s.playing ? 1u : 0u) | (s.backwards ? 2u : 0u));
    }
}

}  // namespace fl
