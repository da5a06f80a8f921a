#pragma once
// A character that walks the navmesh. SetDestination plans the whole path before it returns
// (pathPending is never true afterwards), so remainingDistance can be checked in the same
// call. The agent owns its position while enabled: it moves its transform every frame on
// scaled time, and the transform follows it even when physics would move the object. To
// teleport an enabled agent call Warp; a transform moved by hand is put back.
#include <cstdint>
#include <limits>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/navigation/NavMeshAgentDesign.h"
#include "engine/navigation/NavPathStatus.h"

namespace fl {

class NavMeshSystem;

class NavMeshAgent : public Behaviour {
public:
    // ---- steering (refused with a logged error when negative or not a number) ----
    float speed() const { return design_.speed; }  // top speed, m/s
    void speed(float metresPerSecond);
    float acceleration() const { return design_.acceleration; }  // m/s², also the braking rate
    void acceleration(float metresPerSecondSquared);
    float angularSpeed() const { return design_.angularSpeed; }  // degrees/s turning (upright) toward the velocity
    void angularSpeed(float degreesPerSecond);
    float stoppingDistance() const { return design_.stoppingDistance; }  // stops this far from the end
    void stoppingDistance(float metres);
    float baseOffset() const { return design_.baseOffset; }  // the transform sits this far above the mesh
    void baseOffset(float metres);
    const NavMeshAgentDesign& design() const { return design_; }
    // Every value through its setter above, so a bad one is refused the same way.
    void design(const NavMeshAgentDesign& d);
    bool updatePosition() const { return updatePosition_; }
    void updatePosition(bool value) { updatePosition_ = value; }
    bool updateRotation() const { return updateRotation_; }
    void updateRotation(bool value) { updateRotation_ = value; }

    // ---- orders ----
    // Plans a path to the nearest mesh point to `target`. False (logged) when there is no
    // mesh, the agent is not on it, or nothing lies within the search extents of the target;
    // then the agent has no path. A partial path returns true and walks to the closest point.
    bool SetDestination(const Vector3& target);
    void ResetPath();
    // Moves the agent to the nearest mesh point to `position`, dropping its path.
    bool Warp(const Vector3& position);
    // Holds position while true; the path is kept and resumed when cleared.
    bool isStopped() const { return isStopped_; }
    void isStopped(bool value);

    // ---- state ----
    bool pathPending() const { return false; }  // paths are planned inside SetDestination
    bool hasPath() const { return hasPath_; }
    // Along the path from the agent to its end; infinity with no path.
    float remainingDistance() const { return remainingDistance_; }
    Vector3 velocity() const { return velocity_; }
    Vector3 destination() const { return destination_; }  // the destination as placed on the mesh
    Vector3 steeringTarget() const { return steeringTarget_; }  // the corner walked toward
    NavPathStatus pathStatus() const { return pathStatus_; }
    bool isOnNavMesh() const { return onMesh_; }
    // The simulated position on the mesh; the transform is this plus baseOffset when
    // updatePosition is set.
    Vector3 nextPosition() const { return position_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavMeshSystem;
    void ClearPathState();
    bool Registered() const { return system_ != nullptr; }

    NavMeshAgentDesign design_;
    bool updatePosition_ = true;
    bool updateRotation_ = true;
    bool isStopped_ = false;

    bool hasPath_ = false;
    bool onMesh_ = false;
    bool warnedOffMesh_ = false;  // one warning per stay off the mesh, not one per call
    float remainingDistance_ = std::numeric_limits<float>::infinity();
    Vector3 velocity_;
    Vector3 destination_;
    Vector3 steeringTarget_;
    Vector3 position_;
    NavPathStatus pathStatus_ = NavPathStatus::no_path;
    uint64_t writtenVersion_ = 0;  // the transform's version after our last write
    float yaw_ = 0;                // heading in degrees, as last written
    bool headingSettled_ = false;  // the heading has caught up with the velocity below
    float settledX_ = 0, settledZ_ = 0;

    NavMeshSystem* system_ = nullptr;  // set while enabled and registered
    int slot_ = -1;                    // the system's per-agent Detour state
};

}  // namespace fl
