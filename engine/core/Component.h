#pragma once
// Components: data with an owner object; Behaviour adds enabled, the lifecycle callbacks,
// routines and delayed calls.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"

namespace fl {

class GameObject;
class Transform;
class Collider;
struct Collision;

class Component : public Object {
public:
    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    std::string_view GetName() const override;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // Lifecycle hooks every component has (engine components register with systems here).
    virtual void Awake() {}
    virtual void OnDestroy() {}

    bool awakened() const { return awakened_; }

private:
    friend class World;
    friend class GameObject;
    GameObject* gameObject_ = nullptr;
    bool awakened_ = false;
};

class Behaviour : public Component {
public:
    bool enabled() const { return enabled_; }
    // Enabling an active component runs OnEnable before returning, disabling runs OnDisable.
    void enabled(bool value);
    bool isActiveAndEnabled() const;

    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    // Contacts reach disabled components too, so a behaviour can enable itself in response.
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnCollisionEnter(const Collision& collision) {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationQuit() {}
    virtual void OnLowMemory() {}

    // Routines run on while the component is disabled and end with the object's
    // deactivation or destruction. Starting one on an inactive object is refused (logged).
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineHandle handle) const;

    // Delayed single calls on scaled time. They fire while the object is inactive or the
    // component disabled; StopAllRoutines leaves them; destruction and CancelInvoke end them.
    void Invoke(std::string name, std::function<void()> call, float seconds);
    void Invoke(std::function<void()> call, float seconds) { Invoke({}, std::move(call), seconds); }
    void InvokeRepeating(std::string name, std::function<void()> call, float seconds, float rate);
    void CancelInvoke();
    void CancelInvoke(std::string_view name);
    bool IsInvoking() const;
    bool IsInvoking(std::string_view name) const;

    // Keeps an event connection for as long as this component exists.
    void Track(Connection connection) { connections_.emplace_back(std::move(connection)); }

    bool started() const { return started_; }
    // OnEnable delivered and not yet matched by OnDisable: an enabled component on an active
    // object without it is still to hear its OnEnable in the activation under way.
    bool enableSent() const { return enableSent_; }

private:
    friend class World;
    bool enabled_ = true;
    bool started_ = false;
    bool enableSent_ = false;  // OnEnable delivered and not yet matched by OnDisable
    std::vector<ScopedConnection> connections_;
};

// What a collision enter reports; filled by the physics.
struct Collision {
    Collider* collider = nullptr;  // the other collider
    GameObject* gameObject = nullptr;
    Vector3 relativeVelocity;
    Vector3 point;   // first contact point, world space
    Vector3 normal;  // from the other collider towards this one
};

}  // namespace fl

// The lookup templates above are defined with GameObject, which Transform.h brings in once
// Transform is complete; including it here means any file that sees a Component can use them.
#include "engine/core/Transform.h"
