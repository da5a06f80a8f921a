/*
 * Makes tweens and steers them through handles. A factory finds a TweenSystem, through the target
 * or the current World, and gives it a driver that applies the eased value. Member calls on a
 * handle first resolve its slot and generation to a TweenState and do nothing when that fails.
 * Settings, Pause and the play calls only write fields of that state, while Restart, Rewind,
 * Complete and Kill also call the system to act at once.
 */
#include "engine/kits/Tween.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/kits/TweenDriver.h"
#include "engine/kits/TweenSystem.h"

namespace fl {

using tweens::PropertyDriver;
using tweens::SystemOf;

namespace {

// For tweens without a target to take a World from. On null the callers return an empty handle.
TweenSystem* CurrentSystem() {
    World* world = World::Current();
    if (!FL_EXPECT(world, "Tween: a value tween needs a live World")) return nullptr;
    return &world->GetSystem<TweenSystem>();
}

// Unclamped because eases may leave [0, 1]: a back ease's fraction of 1.1 must carry the value
// past its end, and a clamped lerp would flatten that overshoot.
const auto kLerp3 = [](Vector3 a, Vector3 b, float t) { return Vector3::LerpUnclamped(a, b, t); };
const auto kAdd3 = [](Vector3 a, Vector3 b) { return a + b; };
const auto kSlerp = [](Quaternion a, Quaternion b, float t) { return Quaternion::SlerpUnclamped(a, b, t); };
// Relative rotations turn the start about the target's own axes.
const auto kTurn = [](Quaternion from, Quaternion by) { return from * by; };

}  // namespace

// ---------------------------------------------------------------- making tweens

Tween Tween::Scale(Transform& target, Vector3 to, float duration) {
    TweenSystem* sys = SystemOf(target);
    // An empty handle ignores the settings chained onto it, so callers need no check of their own.
    if (!sys) return {};
    // The driver gets accessors rather than a start value, because the start is read only when the
    // delay is over. The add function serves relative tweens, turning the offset into an end
    // value.
    return sys->Create(&target,
                       PropertyDriver(
                           target, to, [](Transform& t) { return t.localScale(); },
                           [](Transform& t, Vector3 v) { t.localScale(v); }, kLerp3, kAdd3),
                       duration);
}

Tween Tween::Move(Transform& target, Vector3 to, float duration) {
    TweenSystem* sys = SystemOf(target);
    if (!sys) return {};
    return sys->Create(&target,
                       PropertyDriver(
                           target, to, [](Transform& t) { return t.position(); },
                           [](Transform& t, Vector3 v) { t.position(v); }, kLerp3, kAdd3),
                       duration);
}

Tween Tween::MoveLocal(Transform& target, Vector3 to, float duration) {
    TweenSystem* sys = SystemOf(target);
    if (!sys) return {};
    return sys->Create(&target,
                       PropertyDriver(
                           target, to, [](Transform& t) { return t.localPosition(); },
                           [](Transform& t, Vector3 v) { t.localPosition(v); }, kLerp3, kAdd3),
                       duration);
}

Tween Tween::Rotate(Transform& target, Quaternion to, float duration) {
    TweenSystem* sys = SystemOf(target);
    if (!sys) return {};
    // The end is brought to unit length first, as slerp expects unit quaternions.
    return sys->Create(&target,
                       PropertyDriver(
                           target, to.normalized(), [](Transform& t) { return t.rotation(); },
                           [](Transform& t, Quaternion q) { t.rotation(q); }, kSlerp, kTurn),
                       duration);
}

Tween Tween::Rotate(Transform& target, Vector3 eulerAngles, float duration) {
    // The angles become a single orientation, so whole turns are lost: from identity, 270 degrees
    // about Y turns 90 the other way, and 360 does not turn at all.
    return Rotate(target, Quaternion::Euler(eulerAngles), duration);
}

Tween Tween::RotateLocal(Transform& target, Quaternion to, float duration) {
    TweenSystem* sys = SystemOf(target);
    if (!sys) return {};
    return sys->Create(&target,
                       PropertyDriver(
                           target, to.normalized(), [](Transform& t) { return t.localRotation(); },
                           [](Transform& t, Quaternion q) { t.localRotation(q); }, kSlerp, kTurn),
                       duration);
}

Tween Tween::RotateLocal(Transform& target, Vector3 eulerAngles, float duration) {
    return RotateLocal(target, Quaternion::Euler(eulerAngles), duration);
}

Tween Tween::Value(float from, float to, float duration, std::function<void(float)> setter) {
    TweenSystem* sys = CurrentSystem();
    if (!sys) return {};
    return sys->Create(
        nullptr,
        [from, to, setter = std::move(setter)](TweenStep step, float eased) mutable {
            // Rewrites the captured end, hence the mutable lambda. From 2 with a relative 3 the
            // end becomes 5, and an eased 0.5 then gives 3.5. Running this step twice would add
            // the start twice.
            if (step == TweenStep::StartupRelative) to = from + to;
            if (step == TweenStep::Apply && setter) setter(from + (to - from) * eased);
        },
        duration);
}

Tween Tween::DelayedCall(float delay, std::function<void()> call) {
    TweenSystem* sys = CurrentSystem();
    if (!sys) return {};
    // No driver and no duration: the delay is the whole wait, and completion makes the call.
    Tween t = sys->Create(nullptr, nullptr, 0);
    t.SetDelay(delay).OnComplete(std::move(call));
    return t;
}

int Tween::Kill(const Object& target, bool complete) {
    World* world = target.GetWorld();
    // FindSystem may give null, and a World without a tween system then counts as having nothing
    // to kill.
    TweenSystem* sys = world ? world->FindSystem<TweenSystem>() : nullptr;
    return sys ? sys->Kill(target, complete) : 0;
}

bool Tween::IsTweening(const Object& target) {
    World* world = target.GetWorld();
    TweenSystem* sys = world ? world->FindSystem<TweenSystem>() : nullptr;
    return sys && sys->IsTweening(target);
}

// ---------------------------------------------------------------- settings

TweenState* Tween::State() const { return system_ ? system_->Resolve(index_, generation_) : nullptr; }

Tween& Tween::SetDelay(float seconds) {
    if (TweenState* s = State()) {
        // Written as a negated comparison so that NaN fails it too; the second test rejects
        // infinity.
        if (!(seconds >= 0) || !std::isfinite(seconds)) {
            Log::Warning("Tween.SetDelay: the delay must be a finite number of seconds >= 0; using 0", s->target.get());
            seconds = 0;
        }
        s->delay = seconds;
    }
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    if (TweenState* s = State()) s->ease = ease;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (TweenState* s = State()) {
        if (loops == 0) loops = 1;
        // Loops that take no time would never use up an endless count, so the request is cut to
        // one run. This relies on the duration being fixed when the tween is made.
        if (loops < 0 && s->duration <= 0) {
            Log::Warning("Tween.SetLoops: a tween of no duration cannot loop for ever; it runs once", s->target.get());
            loops = 1;
        }
        // Every negative count is stored as -1, so -5 and -1 mean the same.
        s->loops = loops < 0 ? -1 : loops;
        s->loopType = type;
    }
    return *this;
}

Tween& Tween::SetUpdate(bool independentUpdate) {
    if (TweenState* s = State()) s->unscaled = independentUpdate;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (TweenState* s = State()) s->relative = relative;
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    if (TweenState* s = State()) s->autoKill = autoKill;
    return *this;
}

Tween& Tween::SetId(std::string id) {
    if (TweenState* s = State()) s->id = std::move(id);
    return *this;
}

Tween& Tween::SetLink(const Object& link) {
    if (TweenState* s = State()) {
        s->link = Ref<Object>(const_cast<Object*>(&link));
        // Kept apart from the reference, which reads as null both when no link was set and when
        // the linked object is gone.
        s->hasLink = true;
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> call) {
    if (TweenState* s = State()) s->onComplete = std::move(call);
    return *this;
}

Tween& Tween::OnRewind(std::function<void()> call) {
    if (TweenState* s = State()) s->onRewind = std::move(call);
    return *this;
}

// ---------------------------------------------------------------- control

Tween& Tween::Pause() {
    if (TweenState* s = State()) s->playing = false;
    return *this;
}

Tween& Tween::Play() { return IsBackwards() ? PlayBackwards() : PlayForward(); }

Tween& Tween::PlayForward() {
    if (TweenState* s = State()) {
        s->backwards = false;
        // A tween already at its total has nothing left to run forward, so it stays stopped.
        s->playing = s->position < s->Total();
    }
    return *this;
}

Tween& Tween::PlayBackwards() {
    if (TweenState* s = State()) {
        s->backwards = true;
        // Before its start a tween has no start value to return to, and at position 0 it is
        // already there; in both cases it stops.
        s->playing = s->started && s->position > 0;
    }
    return *this;
}

Tween& Tween::Restart() {
    if (TweenState* s = State()) {
        s->position = 0;
        // Clearing this makes the delay run again in full.
        s->delayElapsed = 0;
        s->backwards = false;
        s->completed = false;
        s->playing = true;
        // Puts the start value back within this call instead of on the next update. A tween still
        // in its delay has not read a start value, so there is nothing to apply.
        if (s->started) system_->Apply(*s);
    }
    return *this;
}

// Resets the same fields as Restart but leaves the tween stopped. A later Play runs forward, since
// the direction is reset too, and waits out the delay again.
Tween& Tween::Rewind() {
    if (TweenState* s = State()) {
        s->position = 0;
        s->delayElapsed = 0;
        s->backwards = false;
        s->completed = false;
        s->playing = false;
        if (s->started) system_->Apply(*s);
    }
    return *this;
}

void Tween::Complete() {
    if (TweenState* s = State()) {
        system_->GotoEnd(*s);
        // The live flag is read after the jump because the tween may have been killed during it.
        // With autoKill off the state survives at its end, ready to be played backwards.
        if (s->live && s->autoKill) system_->KillState(*s, false);
    }
}

void Tween::Kill(bool complete) {
    if (TweenState* s = State()) system_->KillState(*s, complete);
}

// ---------------------------------------------------------------- state

bool Tween::IsActive() const { return State() != nullptr; }

bool Tween::IsPlaying() const {
    const TweenState* s = State();
    return s && s->playing;
}

bool Tween::IsComplete() const {
    const TweenState* s = State();
    // Judged by position, not by the completed flag, so it turns false as soon as backward play
    // leaves the end.
    return s && s->position >= s->Total();
}

bool Tween::IsBackwards() const {
    const TweenState* s = State();
    return s && s->backwards;
}

float Tween::Elapsed() const {
    const TweenState* s = State();
    return s ? static_cast<float>(s->position) : 0.f;
}

float Tween::Duration() const {
    const TweenState* s = State();
    return s ? static_cast<float>(s->duration) : 0.f;
}

const std::string& Tween::id() const {
    // Static because the function returns a reference, which must stay valid after a call on a
    // dead handle.
    static const std::string kNone;
    const TweenState* s = State();
    return s ? s->id : kNone;
}

}  // namespace fl
