/*
 * Validates steering values and passes movement orders on to the NavMeshSystem, which plans paths
 * and places the agent. Enabling registers the agent with its world's system, and a non-null
 * system_ is what lets an order through. Without it, SetDestination and Warp warn and return
 * false, while ResetPath clears the agent's own fields. The steering setters work either way,
 * since they touch only the design record.
 */
#include "engine/navigation/NavMeshAgent.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/math/Format.h"
#include "engine/navigation/NavMeshSystem.h"

namespace fl {

namespace {

// Steering values are designer data: a bad one is reported and the old value kept.
bool Accept(const NavMeshAgent& agent, const char* name, float value, float& field) {
    // The finite test is needed because NaN < 0 is false and would slip through; zero is accepted.
    if (!std::isfinite(value) || value < 0) {
        Log::Error("NavMeshAgent on '" + std::string(agent.GetName()) + "': " + name + " " + FormatNumber(value) +
                       " must be a number >= 0; keeping " + FormatNumber(field),
                   &agent);
        return false;
    }
    field = value;
    return true;
}

}  // namespace

void NavMeshAgent::speed(float v) { Accept(*this, "speed", v, design_.speed); }
void NavMeshAgent::acceleration(float v) { Accept(*this, "acceleration", v, design_.acceleration); }
void NavMeshAgent::angularSpeed(float v) { Accept(*this, "angularSpeed", v, design_.angularSpeed); }
void NavMeshAgent::stoppingDistance(float v) { Accept(*this, "stoppingDistance", v, design_.stoppingDistance); }

// Has its own check instead of Accept because negative offsets are valid and put the transform
// below the mesh.
void NavMeshAgent::baseOffset(float v) {
    if (!std::isfinite(v)) {
        Log::Error("NavMeshAgent on '" + std::string(GetName()) + "': baseOffset " + FormatNumber(v) +
                       " must be a number; keeping " + FormatNumber(design_.baseOffset),
                   this);
        return;
    }
    design_.baseOffset = v;
}

void NavMeshAgent::design(const NavMeshAgentDesign& d) {
    // Fields are judged one by one, so a record with speed -1 and acceleration 10 keeps the old
    // speed but takes the new acceleration.
    speed(d.speed);
    acceleration(d.acceleration);
    angularSpeed(d.angularSpeed);
    stoppingDistance(d.stoppingDistance);
    baseOffset(d.baseOffset);
}

void NavMeshAgent::isStopped(bool value) {
    isStopped_ = value;
    // Path fields stay untouched, but movement resumes from zero velocity.
    if (value) velocity_ = Vector3::zero;
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
    if (!system_) {
        // Clearing first keeps a refused order from leaving an earlier path's state readable.
        ClearPathState();
        Log::Warning("NavMeshAgent on '" + std::string(GetName()) +
                         "': SetDestination on an agent that is disabled or inactive; no path",
                     this);
        return false;
    }
    return system_->PlanPath(*this, target, true);
}

void NavMeshAgent::ResetPath() {
    if (system_)
        system_->DropPath(*this);
    else
        ClearPathState();
}

bool NavMeshAgent::Warp(const Vector3& position) {
    if (!system_) {
        Log::Warning("NavMeshAgent on '" + std::string(GetName()) + "': Warp on an agent that is disabled or inactive",
                     this);
        return false;
    }
    return system_->Place(*this, position, true);
}

void NavMeshAgent::OnEnable() { GetWorld()->GetSystem<NavMeshSystem>().Register(*this); }

void NavMeshAgent::OnDisable() {
    if (system_) system_->Unregister(*this);
}

void NavMeshAgent::ClearPathState() {
    hasPath_ = false;
    // Infinity keeps an arrival test such as remainingDistance <= stoppingDistance from passing
    // without a path.
    remainingDistance_ = std::numeric_limits<float>::infinity();
    pathStatus_ = NavPathStatus::no_path;
    steeringTarget_ = position_;
}

}  // namespace fl
