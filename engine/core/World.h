#pragma once
// The World owns every object, component, routine and system of a run (one per test).
// Objects live in generational slots; destruction is deferred to the end of the frame and
// idempotent: until then the object still answers, after it every Ref to it tests false.
//
// One frame (Step):
//  1. finish a pending scene load; advance the clocks
//  2. input; then systems route UI pointer events (before any Update sees the touch)
//  3. drain the main-thread dispatcher
//  4. Start for components that have not started
//  5. fixed physics steps on scaled time; then agents advance
//  6. Update, in creation order, over a snapshot
//  7. routines and delayed calls resume
//  8. tweens and the camera rig advance; LateUpdate
//  9. end of frame: delayed and requested destruction; scene loads requested are queued
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <typeindex>
#include <vector>

#include "engine/core/Dispatcher.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Guarded.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/System.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"

namespace fl {

class InputSystem;
class SceneManager;
class ApplicationState;

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The World that static accessors (Time, Input, PlayerPrefs, Find...) read: per thread, the
    // World stepping or building on it (Step, scene loads, activation, teardown and World::Scope
    // set it for their length). Outside those it is the World made last on this thread that
    // still lives, so a test that makes a World and calls game code needs nothing more. Other
    // threads (services' workers) have none: they post to the dispatcher.
    static World* Current();
    // Makes `world` current on this thread for the scope's length (tools, tests calling game
    // code of a World that is not the newest).
    class Scope {
    public:
        explicit Scope(World& world);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        World* previous_;
    };
    // The live World with this serial, or null.
    static World* FindBySerial(uint32_t serial);
    uint32_t serial() const { return serial_; }

    // ---- objects ----
    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
    // An object whose transform is a subclass (the UI's rect transform).
    template <class TTransform>
    GameObject* CreateGameObjectWith(std::string name, Transform* parent = nullptr) {
        return CreateWithTransform(std::move(name), std::make_unique<TTransform>(), parent);
    }
    void Destroy(Object* target, float delaySeconds = 0);
    template <class T>
    void Destroy(const Ref<T>& target, float delaySeconds = 0) {
        Destroy(static_cast<Object*>(target.get()), delaySeconds);
    }
    // Moves the object to the root and keeps it (and its subtree) through scene loads.
    void DontDestroyOnLoad(GameObject& object);

    Object* Resolve(ObjectId id) const {
        if (id.index < slots_.size() && slots_[id.index].generation == id.generation) return slots_[id.index].object;
        return nullptr;
    }

    const std::vector<GameObject*>& objects() const { return objectList_; }
    GameObject* Find(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        const TypeScan& scan = ScanFor<T>();
        for (size_t i = 0; i < scan.owners.size(); ++i) {
            const GameObject* go = scan.owners[i];
            if (go->IsDestroyPending() || (!includeInactive && !go->activeInHierarchy())) continue;
            out.push_back(static_cast<T*>(scan.found[i]));
        }
        return out;
    }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        const TypeScan& scan = ScanFor<T>();
        for (size_t i = 0; i < scan.owners.size(); ++i) {
            const GameObject* go = scan.owners[i];
            if (go->IsDestroyPending() || (!includeInactive && !go->activeInHierarchy())) continue;
            return static_cast<T*>(scan.found[i]);
        }
        return nullptr;
    }

    // Objects created between BeginBuild and EndBuild wake up together at EndBuild, so every
    // Awake sees complete references. Builds nest.
    void BeginBuild();
    void EndBuild();
    bool IsBuilding() const { return buildDepth_ > 0; }

    // ---- the frame ----
    void Step();                        // one frame on the clock
    void Step(double unscaledSeconds);  // one frame of the given length
    void StepFrames(int frames) {
        for (int i = 0; i < frames; ++i) Step();
    }
    void StepSeconds(double seconds);
    void SetClock(std::unique_ptr<Clock> clock) { clock_ = std::move(clock); }

    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }
    int64_t frame() const { return time_.frameCount; }
    int phase() const { return phase_; }  // the frame step running now (1..9, 0 outside)

    // ---- routines and delayed calls ----
    RoutineScheduler& routines() { return routines_; }
    void AddInvoke(Behaviour& owner, std::string name, std::function<void()> call, float seconds, float repeatRate);
    void CancelInvokes(const Behaviour& owner, std::string_view name, bool all);
    bool HasInvoke(const Behaviour& owner, std::string_view name, bool all) const;

    // ---- services of the world ----
    MainThreadDispatcher& dispatcher() { return dispatcher_; }
    Random& random() { return random_; }
    SceneManager& scenes() { return *scenes_; }
    ApplicationState& application() { return *application_; }
    InputSystem& input();

    template <class T>
    T& GetSystem() {
        if (WorldSystem* found = SystemOf(typeid(T))) return static_cast<T&>(*found);
        auto owned = std::make_unique<T>(*this);
        T& ref = *owned;
        AddSystem(typeid(T), std::move(owned));
        return ref;
    }
    template <class T>
    T* FindSystem() const {
        return static_cast<T*>(SystemOf(typeid(T)));
    }

    // ---- application notifications, delivered to every behaviour ----
    void NotifyApplicationPause(bool paused);
    void NotifyApplicationQuit();
    void NotifyLowMemory();
    Event<> lowMemory;

    // A hash of everything that makes the world's state: objects, poses, time, random
    // state and what systems add. Equal runs give equal hashes.
    uint64_t StateHash() const;

    // ---- used by the scene manager ----
    void DestroySceneObjectsNow();
    int activeSceneIndex() const { return activeSceneIndex_; }
    void SetActiveSceneIndex(int index) { activeSceneIndex_ = index; }
    void ResetLevelTime() { time_.timeSinceLevelLoad = 0; }
    void RunSystems(void (WorldSystem::*hook)(World&));

    // ---- used by GameObject, Component and Behaviour ----
    void Register(Object& object);
    void OnComponentAdded(GameObject& owner, Component& component);
    void SetActive(GameObject& object, bool value);
    void SetEnabled(Behaviour& behaviour, bool value);
    void OnParentChanging(GameObject& object, bool wasActive);
    uint64_t NextTransformVersion() { return ++transformVersion_; }
    // Runs one of the component's callbacks through GuardedCall (Guarded.h).
    void Call(Component& component, const char* what, const std::function<void()>& fn);
    template <class F>
    void SafeCall(Component& component, const char* what, F&& fn) {
        GuardedCall(CallSite(what, component), std::forward<F>(fn));
    }

private:
public:
    // What the update passes remember about objects being active (see World.cpp).
    struct ActivityEntry {
        const GameObject* object = nullptr;
        uint64_t epoch = 0;
        bool active = false;
    };
    static constexpr size_t kActivityEntries = 2048;
    // GameObject::activeInHierarchy, remembered until the hierarchy next changes: game code
    // asks it of the same objects many times a frame.
    bool ActiveInHierarchyOf(const GameObject& go) const;
    // Forgets what was remembered (a parent changed under an object).
    void NoteHierarchyChanged() { ++hierarchyEpoch_; }
    // Forgets what was remembered of `root` and its subtree only; the epoch moves on when the
    // subtree has more than kActivityWalk objects.
    void ForgetActivity(const GameObject& root);
    static constexpr size_t kActivityWalk = 64;

private:
    // Every component of type T in the object list, in object and component order, as of
    // `version`: the finds above filter it for activity instead of testing every component
    // of every object, which the run's watchers and menus do several times a frame.
    struct TypeScan {
        const std::type_info* type = nullptr;
        uint64_t version = 0;
        std::vector<GameObject*> owners;
        std::vector<void*> found;  // the T* of the scan's type
    };
    template <class T>
    const TypeScan& ScanFor() const {
        TypeScan* scan = nullptr;
        for (const auto& s : scans_)
            if (s->type == &typeid(T)) scan = s.get();
        if (!scan) {
            scans_.push_back(std::make_unique<TypeScan>());
            scan = scans_.back().get();
            scan->type = &typeid(T);
        }
        if (scan->version == listVersion_) return *scan;
        scan->owners.clear();
        scan->found.clear();
        for (GameObject* go : objectList_)
            for (auto& c : go->components())
                if (auto* t = ComponentCast<T>(c.get())) {
                    scan->owners.push_back(go);
                    scan->found.push_back(static_cast<void*>(t));
                }
        scan->version = listVersion_;
        return *scan;
    }
    // Bumped whenever an object or a component joins or leaves the lists.
    void NoteListsChanged() { ++listVersion_; }

    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    struct SystemEntry {
        const std::type_info* type;
        std::unique_ptr<WorldSystem> system;
    };
    // The system of this type, or null. Asked many times a frame (every physics query asks
    // for the physics world): the type_info addresses are compared first, as comparing two
    // types by name costs a string comparison for every other system.
    WorldSystem* SystemOf(const std::type_info& type) const {
        for (const auto& s : systems_)
            if (s.type == &type) return s.system.get();
        for (const auto& s : systems_)
            if (*s.type == type) return s.system.get();
        return nullptr;
    }
    struct InvokeRecord {
        ObjectId owner;
        std::string name;
        std::function<void()> call;
        double remaining;
        float repeatRate;  // < 0: once
        int64_t madeInFrame;
        bool live = true;
    };
    struct DelayedDestroy {
        ObjectId target;
        double remaining;
        int64_t madeInFrame;
    };

    GameObject* CreateWithTransform(std::string name, std::unique_ptr<Transform> transform, Transform* parent);
    void AddSystem(const std::type_info& type, std::unique_ptr<WorldSystem> system);
    void Activate(GameObject& root);
    void Deactivate(GameObject& root);
    void ActivateObject(GameObject& object);
    void CollectSubtree(GameObject& root, std::vector<GameObject*>& out) const;
    // A subtree list borrowed from the World's spares and given back when it goes: activation
    // and destruction nest (a callback may destroy or activate), and every shot does both.
    class SubtreeLease {
    public:
        explicit SubtreeLease(World& world);
        ~SubtreeLease();
        SubtreeLease(const SubtreeLease&) = delete;
        SubtreeLease& operator=(const SubtreeLease&) = delete;
        std::vector<GameObject*> list;

    private:
        World& world_;
    };
    std::vector<std::vector<GameObject*>> spareSubtrees_;
    std::vector<ObjectId> destroyBatch_;            // ProcessDestruction's
    mutable std::vector<Transform*> subtreeStack_;  // CollectSubtree's own; it calls nothing
    void RunStarts();
    // Update or LateUpdate over a snapshot: made during the pass waits, destroyed is skipped.
    void RunPass(void (Behaviour::*callback)(), const char* what);
    void RunInvokes(double scaledDelta);
    void ProcessDestruction(double scaledDelta);
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void ReleaseSlot(Object& object);
    void Compact();
    void ForEachBehaviour(const std::function<void(Behaviour&)>& fn);

    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    std::vector<std::unique_ptr<GameObject>> owned_;
    std::vector<GameObject*> objectList_;  // creation order
    std::vector<Behaviour*> behaviours_;   // creation order
    std::vector<Behaviour*> passSnapshot_;
    std::vector<Behaviour*> pendingStart_;
    std::vector<Behaviour*> startSnapshot_;
    std::vector<ObjectId> destroyQueue_;
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<InvokeRecord> invokes_;
    std::vector<GameObject*> builtObjects_;
    std::vector<std::unique_ptr<Component>> graveyard_;
    std::vector<Behaviour*> keep_;
    double fixedAccumulator_ = 0;
    std::vector<SystemEntry> systems_;
    bool needsCompact_ = false;
    int buildDepth_ = 0;
    int phase_ = 0;
    int activeSceneIndex_ = -1;
    uint64_t transformVersion_ = 1;
    uint32_t serial_ = 0;
    std::thread::id madeOn_;
    uint64_t hierarchyEpoch_ = 1;
    std::vector<const Transform*> activityStack_;  // ForgetActivity's own; it calls nothing
    uint64_t listVersion_ = 1;
    mutable std::vector<std::unique_ptr<TypeScan>> scans_;
    std::unique_ptr<std::array<ActivityEntry, kActivityEntries>> activity_ =
        std::make_unique<std::array<ActivityEntry, kActivityEntries>>();

    TimeState time_;
    std::unique_ptr<Clock> clock_;
    MainThreadDispatcher dispatcher_;
    Random random_;
    RoutineScheduler routines_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<ApplicationState> application_;
};

// Static conveniences that act on the current World.
void Destroy(Object* target, float delaySeconds = 0);
template <class T>
void Destroy(const Ref<T>& target, float delaySeconds = 0) {
    Destroy(static_cast<Object*>(target.get()), delaySeconds);
}
void DontDestroyOnLoad(GameObject& object);

}  // namespace fl
