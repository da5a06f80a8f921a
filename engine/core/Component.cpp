/*
 * Forwards what a component asks for to its GameObject and to the World, through which routines
 * and delayed calls are started, stopped and queried. Starting or cancelling passes the component
 * or its id, which ties the work to its owner. Without a World, these requests do nothing or
 * answer false.
 */
#include "engine/core/Component.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace fl {

Transform& Component::transform() const { return gameObject_->transform(); }
// Works on a component that has no object yet, unlike transform() and tag(), which need one.
std::string_view Component::GetName() const { return gameObject_ ? std::string_view(gameObject_->name) : "(detached)"; }
const std::string& Component::tag() const { return gameObject_->tag; }
bool Component::CompareTag(std::string_view t) const { return gameObject_->tag == t; }

void Behaviour::enabled(bool value) {
    // The World makes the change so that OnEnable or OnDisable can run with it; without one, only
    // the flag changes.
    if (World* w = GetWorld())
        w->SetEnabled(*this, value);
    else
        enabled_ = value;
}

bool Behaviour::isActiveAndEnabled() const { return enabled_ && gameObject().activeInHierarchy(); }

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    World* w = GetWorld();
    if (!w || IsDestroyPending() || !gameObject().activeInHierarchy()) {
        Log::Error("Coroutine couldn't be started because the game object '" + std::string(GetName()) +
                       "' is inactive",
                   this);
        return {};  // the Routine is destroyed unstarted
    }
    return w->routines().Start(GetId(), std::move(routine), w->frame());
}

void Behaviour::StopRoutine(RoutineHandle& handle) {
    if (World* w = GetWorld()) w->routines().Stop(handle);
    // Cleared even without a World, so the caller's handle does not go on naming a stopped
    // routine.
    handle = {};
}

void Behaviour::StopAllRoutines() {
    if (World* w = GetWorld()) w->routines().StopAllOwnedBy(GetId());
}

bool Behaviour::IsRoutineRunning(RoutineHandle handle) const {
    World* w = GetWorld();
    return w && w->routines().IsRunning(handle);
}

void Behaviour::Invoke(std::string name, std::function<void()> call, float seconds) {
    if (World* w = GetWorld()) w->AddInvoke(*this, std::move(name), std::move(call), seconds, -1.f);
}

void Behaviour::InvokeRepeating(std::string name, std::function<void()> call, float seconds, float rate) {
    // Clamped because Invoke passes -1 for a single call: a rate of -2 becomes 0 and is not
    // mistaken for one.
    if (World* w = GetWorld()) w->AddInvoke(*this, std::move(name), std::move(call), seconds, std::max(rate, 0.f));
}

void Behaviour::CancelInvoke() {
    // The flag asks for all calls; an empty name alone could not, since the unnamed Invoke
    // overload passes an empty name too.
    if (World* w = GetWorld()) w->CancelInvokes(*this, {}, true);
}

void Behaviour::CancelInvoke(std::string_view name) {
    if (World* w = GetWorld()) w->CancelInvokes(*this, name, false);
}

bool Behaviour::IsInvoking() const {
    World* w = GetWorld();
    return w && w->HasInvoke(*this, {}, true);
}

bool Behaviour::IsInvoking(std::string_view name) const {
    World* w = GetWorld();
    return w && w->HasInvoke(*this, name, false);
}

}  // namespace fl
