/*
 * Keeps the objects of a World and runs its frame. Creation gives an object a slot and an id,
 * activation sends Awake and OnEnable, and Step then drives Start, fixed steps, Update, routines,
 * delayed calls and LateUpdate in numbered phases. Destroy normally only marks and queues; the
 * queue is carried out in the last phase, where DestroyNow sends the callbacks and marks objects
 * dead, and Compact erases them from the lists and frees their memory. Passes therefore hold raw
 * pointers and test dead_ before use. Callbacks may add, destroy or switch objects at almost any
 * point, so loops work on snapshots or by index.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>
#include <utility>

#include "engine/core/ApplicationState.h"
#include "engine/core/Assert.h"
#include "engine/core/ComponentCast.h"
#include "engine/core/Log.h"
#include "engine/core/Scratch.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/SceneManager.h"

namespace fl {

namespace {
// One per thread. Scope swaps it for the length of a block, while a World's constructor and
// destructor set it outright.
thread_local World* tCurrent = nullptr;
std::vector<World*> gLiveWorlds;  // Refs resolve their World by serial
// Slack for rounding in timers that are counted down by repeated subtraction: one left with 1e-12
// s instead of 0 still fires this frame, not a frame late.
constexpr double kTimeEpsilon = 1e-9;
// Bounds the catch-up work in one Step. With a fixed step of 0.02 s, 32 steps cover 0.64 s of game
// time.
constexpr int kMaxFixedStepsPerFrame = 32;

// The update passes remember, per object, whether it is active in the hierarchy, instead of
// walking every behaviour's parents. An entry holds while the World's hierarchy epoch stands:
// it is bumped whenever the hierarchy may have changed (re-parented, destroyed, a large
// subtree (de)activated or finished building). A small subtree that is (de)activated or
// finishes building forgets its own entries instead, and a new object forgets the entry of a
// freed object at its address, so an entry never names another object: a volley of bullets
// then leaves the rest of the scene remembered.
World::ActivityEntry& ActivitySlot(std::array<World::ActivityEntry, World::kActivityEntries>& table,
                                   const GameObject& go) {
    // Dividing by the alignment drops address bits that are zero for any GameObject. Two objects
    // can still land on the same slot, so callers must compare entry.object before they believe an
    // entry.
    return table[(reinterpret_cast<uintptr_t>(&go) / alignof(GameObject)) % World::kActivityEntries];
}

// GameObject::activeInHierarchy through the remembered entries. `own` is whether the object
// itself is on (not building, active self).
template <class Own>
bool ActiveInHierarchy(std::array<World::ActivityEntry, World::kActivityEntries>& table, uint64_t epoch,
                       const GameObject& go, Own own) {
    World::ActivityEntry& entry = ActivitySlot(table, go);
    if (entry.object == &go && entry.epoch == epoch) return entry.active;
    bool active = own(go);
    // An object that is off itself needs no look at its parents. Otherwise the answer is the
    // parent's, found the same way, so one query also fills entries for the ancestors it visits.
    if (active)
        if (const Transform* parent = go.transform().parent())
            active = ActiveInHierarchy(table, epoch, parent->gameObject(), own);
    ActivitySlot(table, go) = {&go, epoch, active};
    return active;
}
}  // namespace

Object* ResolveObject(uint32_t worldSerial, ObjectId id) {
    if (worldSerial == 0) return nullptr;
    // The thread's current World is tried first to spare the search. A serial whose World has gone
    // finds nothing and gives null, so a reference may outlive its World.
    World* w = tCurrent && tCurrent->serial() == worldSerial ? tCurrent : World::FindBySerial(worldSerial);
    return w ? w->Resolve(id) : nullptr;
}

World* World::Current() { return tCurrent; }

// Scopes nest: the replaced World is kept here and put back by the destructor, so they must close
// in reverse order of opening.
World::Scope::Scope(World& world) : previous_(std::exchange(tCurrent, &world)) {}
World::Scope::~Scope() { tCurrent = previous_; }

World* World::FindBySerial(uint32_t serial) {
    for (World* w : gLiveWorlds)
        if (w->serial_ == serial) return w;
    return nullptr;
}

World::World()
    : clock_(std::make_unique<FixedClock>()),
      scenes_(std::make_unique<SceneManager>(*this)),
      application_(std::make_unique<ApplicationState>()) {
    static uint32_t nextSerial = 0;
    serial_ = ++nextSerial;
    if (serial_ == 0) serial_ = ++nextSerial;  // 0 means "no World"
    gLiveWorlds.push_back(this);
    slots_.reserve(1024);
    // Room for a fight's worth of destruction requests (every bullet and effect is destroyed
    // on a timer), so the lists need not grow mid-frame.
    delayedDestroys_.reserve(256);
    destroyQueue_.reserve(256);
    destroyBatch_.reserve(256);
    slots_.emplace_back();  // slot 0 is never used, so a zero id is always null
    madeOn_ = std::this_thread::get_id();
    tCurrent = this;
    // Routines know their owner by id and ask here for the object. The lambda holds this, so the
    // World must stay at its address while routines_ is in use.
    routines_.ownerOf = [this](ObjectId id) -> const Object* { return Resolve(id); };
    GetSystem<InputSystem>();
}

World::~World() {
    // Objects go first, with their OnDisable and OnDestroy, so components unregister from
    // the systems before the systems go.
    World* const outer = tCurrent == this ? nullptr : tCurrent;
    // Callbacks sent during teardown must find this World as the current one, even if another was
    // current on this thread.
    tCurrent = this;
    // A destructor cannot fail a test: a violation in teardown is logged, even a fatal one.
    try {
        // Walks a copy because callbacks may create objects and so change objectList_. Only roots
        // are passed on, since DestroyNow takes the whole subtree; the pointers stay readable
        // because memory is freed later, by Compact and owned_.clear().
        for (GameObject* go : std::vector<GameObject*>(objectList_))
            if (!go->dead_ && !go->transform().parent()) DestroyNow(*go);
    } catch (const std::exception& e) {
        Log::Error(std::string("World teardown: ") + e.what());
    }
    routines_.StopAll();
    invokes_.clear();
    Compact();
    owned_.clear();
    graveyard_.clear();
    systems_.clear();
    std::erase(gLiveWorlds, this);
    // Back to the scope that was open, else the newest World of this thread that still lives.
    tCurrent = outer;
    for (auto it = gLiveWorlds.rbegin(); it != gLiveWorlds.rend() && !tCurrent; ++it)
        if ((*it)->madeOn_ == std::this_thread::get_id()) tCurrent = *it;
}

InputSystem& World::input() { return GetSystem<InputSystem>(); }

void World::AddSystem(const std::type_info& type, std::unique_ptr<WorldSystem> system) {
    const int order = system->Order();
    // Keeps systems_ sorted by Order, with equal orders in the sequence they were added. With
    // orders 0, 10, 10, a new 5 goes after the 0 and a new 10 goes last.
    auto it =
        std::find_if(systems_.begin(), systems_.end(), [&](const SystemEntry& e) { return e.system->Order() > order; });
    systems_.insert(it, SystemEntry{&type, std::move(system)});
}

void World::RunSystems(void (WorldSystem::*hook)(World&)) {
    // Walked by index, because a hook that leads to AddSystem may reallocate systems_ and would
    // invalidate an iterator.
    for (size_t i = 0; i < systems_.size(); ++i) (systems_[i].system.get()->*hook)(*this);
}

// ---------------------------------------------------------------- objects

void World::Register(Object& object) {
    uint32_t index;
    // Freed slots are reused before the table grows. The generation tells the users of a slot
    // apart: if slot 7 was at generation 3 when its object died, the next object there gets {7,
    // 4}, and an old {7, 3} no longer matches.
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    slots_[index].object = &object;
    object.id_ = ObjectId{index, slots_[index].generation};
    object.world_ = this;
    object.worldSerial_ = serial_;
}

void World::ReleaseSlot(Object& object) {
    if (object.dead_) return;
    // Ends the object's identity, not its memory: the object stays allocated until Compact, so
    // code further up the call stack can still read dead_.
    object.dead_ = true;
    Slot& slot = slots_[object.id_.index];
    slot.object = nullptr;
    // Generation 0 is skipped when the counter wraps, so a released slot is not handed out with
    // it.
    if (++slot.generation == 0) slot.generation = 1;
    freeSlots_.push_back(object.id_.index);
    needsCompact_ = true;
}

GameObject* World::CreateGameObject(std::string name, Transform* parent) {
    return CreateWithTransform(std::move(name), std::make_unique<Transform>(), parent);
}

GameObject* World::CreateWithTransform(std::string name, std::unique_ptr<Transform> transform, Transform* parent) {
    auto owned = std::unique_ptr<GameObject>(new GameObject());
    GameObject* go = owned.get();
    go->name = std::move(name);
    Register(*go);
    go->sceneIndex_ = activeSceneIndex_;
    // Objects made between BeginBuild and EndBuild count as inactive while this flag is set, so
    // their components do not wake before the whole build is in place.
    go->building_ = buildDepth_ > 0;
    // A freed object's entry at this address goes; it has no children yet, and a parent
    // given below bumps the epoch.
    if (ActivityEntry& entry = ActivitySlot(*activity_, *go); entry.object == go) entry = {};
    if (go->building_) builtObjects_.push_back(go);
    Transform* t = transform.get();
    t->gameObject_ = go;
    t->localVersion_ = NextTransformVersion();
    Register(*t);
    go->transform_ = t;
    go->components_.push_back(std::move(transform));
    owned_.push_back(std::move(owned));
    objectList_.push_back(go);
    NoteListsChanged();
    // Comes last, when the object is registered and listed, because re-parenting can trigger
    // activation. Passing false keeps the local pose, so the object is placed relative to its new
    // parent.
    if (parent) t->SetParent(parent, false);
    return go;
}

void World::OnComponentAdded(GameObject& owner, Component& component) {
    NoteListsChanged();
    if (auto* b = ComponentCast<Behaviour>(&component)) {
        behaviours_.push_back(b);
        pendingStart_.push_back(b);
    }
    if (!owner.activeInHierarchy()) return;  // wakes at its first activation
    // Set before the call, so an activation that Awake itself causes does not send Awake a second
    // time.
    component.awakened_ = true;
    SafeCall(component, "Awake", [&] { component.Awake(); });
    if (auto* b = ComponentCast<Behaviour>(&component)) {
        // Tested afresh, since Awake may have disabled the behaviour, switched its object off or
        // already caused OnEnable through SetEnabled.
        if (b->enabled_ && !b->enableSent_ && owner.activeInHierarchy() && !b->dead_) {
            b->enableSent_ = true;
            SafeCall(*b, "OnEnable", [&] { b->OnEnable(); });
        }
    }
}

// Appends to `out` without clearing it. Parents come before their children: a root with children A
// and B, where A has a child A1, gives root, A, A1, B.
void World::CollectSubtree(GameObject& root, std::vector<GameObject*>& out) const {
    // Depth first, in child order.
    out.push_back(&root);
    // A shared scratch list that keeps its storage. This works because no callbacks run inside the
    // walk, so it cannot be entered twice at once.
    std::vector<Transform*>& stack = subtreeStack_;
    CopyInto(stack, root.transform().children().rbegin(), root.transform().children().rend());
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        out.push_back(&t->gameObject());
        // Children are pushed in reverse so that the first child is popped first.
        stack.insert(stack.end(), t->children().rbegin(), t->children().rend());
    }
}

void World::ActivateObject(GameObject& object) {
    // Index loop: Awake may add components.
    for (size_t i = 0; i < object.components_.size(); ++i) {
        // Checked for each component, because the callbacks of an earlier one may have switched
        // the object off; the remaining ones then wait for the next activation.
        if (!object.activeInHierarchy()) return;
        Component* c = object.components_[i].get();
        if (c->dead_) continue;
        if (!c->awakened_) {
            c->awakened_ = true;
            SafeCall(*c, "Awake", [&] { c->Awake(); });
            // A component that deactivated its own object in Awake gets no OnEnable.
            if (!object.activeInHierarchy()) return;
        }
        if (auto* b = ComponentCast<Behaviour>(c)) {
            if (b->enabled_ && !b->enableSent_ && !b->dead_) {
                b->enableSent_ = true;
                SafeCall(*b, "OnEnable", [&] { b->OnEnable(); });
            }
        }
    }
}

World::SubtreeLease::SubtreeLease(World& world) : world_(world) {
    // Activation and destruction can nest through callbacks, so each level borrows its own list.
    // Returned lists keep their capacity, and a new one is needed only when none is spare.
    if (!world_.spareSubtrees_.empty()) {
        list = std::move(world_.spareSubtrees_.back());
        world_.spareSubtrees_.pop_back();
    }
}

World::SubtreeLease::~SubtreeLease() {
    // Must be emptied before it goes back, since CollectSubtree appends and the next borrower
    // expects an empty list.
    list.clear();
    world_.spareSubtrees_.push_back(std::move(list));
}

void World::Activate(GameObject& root) {
    SubtreeLease lease(*this);
    std::vector<GameObject*>& subtree = lease.list;
    CollectSubtree(root, subtree);
    // The list was fixed before the first callback ran, so both tests are repeated per object: an
    // earlier Awake or OnEnable may have destroyed or deactivated a later one.
    for (GameObject* go : subtree)
        if (!go->dead_ && go->activeInHierarchy()) ActivateObject(*go);
}

void World::Deactivate(GameObject& root) {
    SubtreeLease lease(*this);
    std::vector<GameObject*>& subtree = lease.list;
    CollectSubtree(root, subtree);
    for (GameObject* go : subtree) {
        // An object that an earlier OnDisable switched on again is left alone.
        if (go->dead_ || go->activeInHierarchy()) continue;
        for (size_t i = 0; i < go->components_.size(); ++i) {
            auto* b = ComponentCast<Behaviour>(go->components_[i].get());
            if (!b) continue;
            // Done for disabled behaviours too. Deactivating the object stops its routines,
            // whereas SetEnabled(false) on a behaviour does not touch them.
            routines_.StopAllOwnedBy(b->GetId());
            // enableSent_ pairs the callbacks: OnDisable goes only to a behaviour that had
            // OnEnable, and clearing the flag first keeps a nested call from sending it twice.
            if (b->enableSent_) {
                b->enableSent_ = false;
                SafeCall(*b, "OnDisable", [&] { b->OnDisable(); });
            }
        }
    }
}

void World::SetActive(GameObject& object, bool value) {
    if (object.activeSelf_ == value) return;
    const bool was = object.activeInHierarchy();
    object.activeSelf_ = value;
    // Must come between the write and the second query, or `now` could be answered from an entry
    // remembered with the old value. If a parent is inactive, both answers are false and only the
    // flag changes.
    ForgetActivity(object);
    const bool now = object.activeInHierarchy();
    if (!was && now) Activate(object);
    if (was && !now) Deactivate(object);
}

void World::OnParentChanging(GameObject& object, bool wasActive) {
    // wasActive is the state before the move, while `now` is read here, so the new parent link
    // must already be set. The epoch goes up first because the answers for the whole moved subtree
    // may have changed.
    ++hierarchyEpoch_;
    const bool now = object.activeInHierarchy();
    if (!wasActive && now) Activate(object);
    if (wasActive && !now) Deactivate(object);
}

void World::SetEnabled(Behaviour& b, bool value) {
    if (b.enabled_ == value) return;
    b.enabled_ = value;
    if (value) {
        // A behaviour that has not had Awake gets nothing here: only enabled_ is stored, and
        // ActivateObject later sends Awake and then OnEnable.
        if (!b.enableSent_ && b.gameObject().activeInHierarchy() && b.awakened_ && !b.dead_) {
            b.enableSent_ = true;
            SafeCall(b, "OnEnable", [&] { b.OnEnable(); });
        }
    } else if (b.enableSent_) {
        b.enableSent_ = false;
        SafeCall(b, "OnDisable", [&] { b.OnDisable(); });
    }
}

void World::BeginBuild() { ++buildDepth_; }

void World::EndBuild() {
    if (!FL_EXPECT(buildDepth_ > 0, "EndBuild without BeginBuild: pair every BeginBuild with one EndBuild")) return;
    // Builds nest, and only the outermost EndBuild wakes anything. With two BeginBuild calls open,
    // the first EndBuild leaves a depth of 1 and returns.
    if (--buildDepth_ > 0) return;
    Scope current(*this);
    SubtreeLease lease(*this);  // builtObjects_ takes the lease's spare capacity
    std::vector<GameObject*>& built = lease.list;
    // Empties builtObjects_ before any callback, so a build started from an Awake collects its own
    // objects and does not mix with this one.
    built.swap(builtObjects_);
    // All flags are cleared before the first object wakes, so an Awake sees the rest of the build
    // as active where it should be.
    for (GameObject* go : built) go->building_ = false;
    if (built.size() > kActivityWalk)
        ++hierarchyEpoch_;
    else
        for (GameObject* go : built) ForgetActivity(*go);
    // Wake roots of the build in creation order; each wakes its subtree.
    for (GameObject* go : built) {
        if (go->dead_) continue;
        Transform* parent = go->transform().parent();
        // An object whose parent was built too is reached through that parent's subtree; waking it
        // here as well would only repeat the walk.
        const bool rootOfBuild = !parent || std::find(built.begin(), built.end(), &parent->gameObject()) == built.end();
        if (rootOfBuild && go->activeInHierarchy()) Activate(*go);
    }
}

void World::DontDestroyOnLoad(GameObject& object) {
    // Scene unloading looks at roots only and destroys their subtrees, so the object has to become
    // a root to survive. Its children then survive with it, whatever their own scene index.
    object.transform().SetParent(nullptr, true);
    object.sceneIndex_ = -1;
}

GameObject* World::Find(std::string_view name) const {
    // The list is in creation order, so the oldest match wins. Inactive objects and those already
    // waiting for destruction are passed over.
    for (GameObject* go : objectList_)
        if (!go->dead_ && !go->IsDestroyPending() && go->activeInHierarchy() && go->name == name) return go;
    return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    for (GameObject* go : objectList_)
        if (!go->dead_ && !go->IsDestroyPending() && go->activeInHierarchy() && go->tag == tag) return go;
    return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (GameObject* go : objectList_)
        if (!go->dead_ && !go->IsDestroyPending() && go->activeInHierarchy() && go->tag == tag) out.push_back(go);
    return out;
}

// ---------------------------------------------------------------- destruction

void World::Destroy(Object* target, float delaySeconds) {
    if (!target || target->dead_ || target->destroyPending_) return;  // idempotent
    if (!FL_EXPECT(target->world_ == this, "Destroy: the object belongs to another World")) return;
    if (ComponentCast<Transform>(target)) {
        FL_EXPECT(false, "Destroy: a Transform cannot be destroyed on its own; destroy its GameObject");
        return;
    }
    if (delaySeconds > 0) {
        // A delayed request leaves destroyPending_ unset, so the target keeps running and can
        // still be destroyed sooner. The id, not the pointer, is stored, so a target that dies
        // first simply resolves to nothing.
        delayedDestroys_.push_back({target->GetId(), delaySeconds, time_.frameCount});
        return;
    }
    target->destroyPending_ = true;
    // The whole subtree is marked at once, which hides it from Find and from Update for the rest
    // of the frame. Only its top goes into the queue, because DestroyNow collects the subtree
    // again.
    if (auto* go = ComponentCast<GameObject>(target)) {
        SubtreeLease lease(*this);
        std::vector<GameObject*>& subtree = lease.list;
        CollectSubtree(*go, subtree);
        for (GameObject* o : subtree) {
            o->destroyPending_ = true;
            for (auto& c : o->components_) c->destroyPending_ = true;
        }
    }
    destroyQueue_.push_back(target->GetId());
}

void World::DestroyComponentNow(Component& c) {
    if (c.dead_) return;
    auto* b = ComponentCast<Behaviour>(&c);
    if (b && b->enableSent_) {
        b->enableSent_ = false;
        SafeCall(*b, "OnDisable", [&] { b->OnDisable(); });
    }
    // OnDestroy goes only to components that had Awake. Routines and delayed calls are cancelled
    // after it, so those started by the callback itself are stopped as well.
    if (c.awakened_) SafeCall(c, "OnDestroy", [&] { c.OnDestroy(); });
    if (b) {
        routines_.StopAllOwnedBy(b->GetId());
        CancelInvokes(*b, {}, true);
        b->connections_.clear();
    }
    ReleaseSlot(c);
}

void World::DestroyNow(GameObject& object) {
    if (object.dead_) return;
    SubtreeLease lease(*this);
    std::vector<GameObject*>& subtree = lease.list;
    CollectSubtree(object, subtree);
    // Two passes: the whole subtree gets its OnDisable before the first OnDestroy, so no behaviour
    // is torn down while another in the subtree is still enabled.
    for (GameObject* go : subtree) {
        // Set here too, because scene unloading and World teardown call DestroyNow without going
        // through Destroy.
        go->destroyPending_ = true;
        for (size_t i = 0; i < go->components_.size(); ++i) {
            auto* b = ComponentCast<Behaviour>(go->components_[i].get());
            if (b && b->enableSent_) {
                b->enableSent_ = false;
                SafeCall(*b, "OnDisable", [&] { b->OnDisable(); });
            }
        }
    }
    for (GameObject* go : subtree) {
        for (size_t i = 0; i < go->components_.size(); ++i) {
            Component* c = go->components_[i].get();
            if (c->dead_) continue;
            if (c->awakened_) SafeCall(*c, "OnDestroy", [&] { c->OnDestroy(); });
            if (auto* b = ComponentCast<Behaviour>(c)) {
                routines_.StopAllOwnedBy(b->GetId());
                CancelInvokes(*b, {}, true);
                b->connections_.clear();
            }
        }
    }
    // Detach from a surviving parent, then release every handle of the subtree.
    Transform& t = object.transform();
    if (Transform* parent = t.parent()) {
        std::erase(parent->children_, &t);
        t.parent_ = nullptr;
    }
    ++hierarchyEpoch_;
    // Ids are released after all callbacks, so components can still reach one another by handle
    // during OnDisable and OnDestroy. Links inside the dead subtree are left as they are.
    for (GameObject* go : subtree) {
        for (auto& c : go->components_) ReleaseSlot(*c);
        ReleaseSlot(*go);
    }
}

void World::ProcessDestruction(double scaledDelta) {
    for (auto& d : delayedDestroys_) {
        // The frame that made the request does not count. A delay of 0.05 s requested in frame 10,
        // with frames of 0.02 s, has 0.03 left after frame 11 and 0.01 after frame 12, and is
        // carried out in frame 13.
        if (d.madeInFrame >= time_.frameCount) continue;
        d.remaining -= scaledDelta;
        if (d.remaining <= kTimeEpsilon) {
            // With a delay of 0 this adds nothing to delayedDestroys_, so the loop over that list
            // stays valid; spent entries are only marked and are erased afterwards.
            Destroy(Resolve(d.target), 0);
            d.remaining = -1e30;  // spent
        }
    }
    std::erase_if(delayedDestroys_, [](const DelayedDestroy& d) { return d.remaining < -1e29; });

    // OnDestroy may destroy more: drain until nothing is queued. The two lists trade places
    // and keep their storage.
    std::vector<ObjectId>& batch = destroyBatch_;
    while (!destroyQueue_.empty()) {
        batch.swap(destroyQueue_);
        for (ObjectId id : batch) {
            Object* o = Resolve(id);
            // The object may already have gone with an ancestor earlier in the batch.
            if (!o) continue;
            if (auto* go = ComponentCast<GameObject>(o))
                DestroyNow(*go);
            else if (auto* c = ComponentCast<Component>(o))
                DestroyComponentNow(*c);
        }
        batch.clear();
    }
}

void World::DestroySceneObjectsNow() {
    RunSystems(&WorldSystem::OnSceneUnloading);
    for (GameObject* go : std::vector<GameObject*>(objectList_)) {
        if (go->dead_ || go->transform().parent()) continue;
        if (go->sceneIndex_ == -1) continue;  // survives loads
        DestroyNow(*go);
    }
    // Requests for objects now gone are dropped; survivors keep theirs.
    ProcessDestruction(0);
    Compact();
}

void World::Compact() {
    if (!needsCompact_) return;
    needsCompact_ = false;
    NoteListsChanged();
    auto dead = [](const Object* o) { return o->dead_; };
    // Pointers to dead objects leave the plain lists first, and only then is the memory freed. The
    // reverse order would have these tests read dead_ from freed objects.
    std::erase_if(behaviours_, dead);
    std::erase_if(pendingStart_, dead);
    std::erase_if(objectList_, dead);
    // Components destroyed on their own leave their object's list now.
    for (GameObject* go : objectList_) {
        auto& cs = go->components_;
        bool removed = false;
        for (auto& c : cs)
            if (c->dead_) {
                // Dead components are parked here so that their destructors run after the object's
                // list and its remembered lookups no longer mention them.
                graveyard_.push_back(std::move(c));
                removed = true;
            }
        if (!removed) continue;
        std::erase_if(cs, [](const std::unique_ptr<Component>& c) { return !c; });
        go->ForgetLookups();
    }
    graveyard_.clear();
    std::erase_if(owned_, [](const std::unique_ptr<GameObject>& g) { return g->dead_; });
}

// ---------------------------------------------------------------- delayed calls

void World::AddInvoke(Behaviour& owner, std::string name, std::function<void()> call, float seconds, float repeatRate) {
    if (owner.dead_ || owner.destroyPending_) return;
    // A negative delay becomes 0, and even 0 waits for the next frame because of madeInFrame. A
    // negative repeatRate means a single call.
    invokes_.push_back(InvokeRecord{owner.GetId(), std::move(name), std::move(call),
                                    static_cast<double>(std::max(0.f, seconds)), repeatRate, time_.frameCount});
}

void World::CancelInvokes(const Behaviour& owner, std::string_view name, bool all) {
    // Records are only marked, not erased, because this can be called from inside RunInvokes,
    // whose indexes must stay valid.
    for (auto& r : invokes_)
        if (r.live && r.owner == owner.GetId() && (all || r.name == name)) r.live = false;
}

bool World::HasInvoke(const Behaviour& owner, std::string_view name, bool all) const {
    for (auto& r : invokes_)
        if (r.live && r.owner == owner.GetId() && (all || r.name == name)) return true;
    return false;
}

void World::RunInvokes(double scaledDelta) {
    bool anyDead = false;
    const size_t count = invokes_.size();  // calls made during this pass wait for the next frame
    for (size_t i = 0; i < count; ++i) {
        if (!invokes_[i].live) {
            anyDead = true;
            continue;
        }
        if (invokes_[i].madeInFrame >= time_.frameCount) continue;
        invokes_[i].remaining -= scaledDelta;
        if (invokes_[i].remaining > kTimeEpsilon) continue;
        auto* owner = static_cast<Behaviour*>(Resolve(invokes_[i].owner));
        // Only destruction ends a record here: an owner that is disabled or inactive still gets
        // its calls.
        if (!owner || owner->destroyPending_) {
            invokes_[i].live = false;
            anyDead = true;
            continue;
        }
        // The function is held in a local because it may add delayed calls, which can reallocate
        // invokes_ while it runs.
        std::function<void()> call;
        if (invokes_[i].repeatRate < 0) {
            call = std::move(invokes_[i].call);
            invokes_[i].live = false;
            anyDead = true;
        } else {
            call = invokes_[i].call;
            // Adding to the remainder keeps the long-run rate: with a rate of 0.5 s and 0.01 s of
            // overshoot, the next wait is 0.49 s. A record fires at most once per frame, however
            // short its rate.
            invokes_[i].remaining += std::max(invokes_[i].repeatRate, 1e-4f);
        }
        SafeCall(*owner, "a delayed call", call);
    }
    if (anyDead) std::erase_if(invokes_, [](const InvokeRecord& r) { return !r.live; });
}

// ---------------------------------------------------------------- the frame

void World::Call(Component& component, const char* what, const std::function<void()>& fn) {
    SafeCall(component, what, fn);
}

void World::RunStarts() {
    // Further rounds let behaviours created by a Start get their own Start in the same frame. The
    // limit of 8 stops a Start that keeps creating more from holding the frame; what is left waits
    // for the next one.
    for (int round = 0; round < 8 && !pendingStart_.empty(); ++round) {
        startSnapshot_.swap(pendingStart_);
        pendingStart_.clear();
        for (Behaviour* b : startSnapshot_) {
            if (b->dead_ || b->destroyPending_ || b->started_) continue;
            if (!b->isActiveAndEnabled()) {
                keep_.push_back(b);
                continue;
            }
            b->started_ = true;
            SafeCall(*b, "Start", [&] { b->Start(); });
        }
        // Read before the inactive ones go back into the list, otherwise they alone would force
        // more rounds. They are put in front, ahead of newer behaviours, to keep the older ones
        // first.
        const bool added = !pendingStart_.empty();
        pendingStart_.insert(pendingStart_.begin(), keep_.begin(), keep_.end());
        keep_.clear();
        startSnapshot_.clear();
        if (!added) break;
    }
}

void World::ForgetActivity(const GameObject& root) {
    auto forget = [this](const GameObject& go) {
        ActivityEntry& entry = ActivitySlot(*activity_, go);
        // The slot may belong to another object that shares it, whose entry is still right.
        if (entry.object == &go) entry = {};
    };
    forget(root);
    if (root.transform().children().empty()) return;
    std::vector<const Transform*>& stack = activityStack_;
    CopyInto(stack, root.transform().children().begin(), root.transform().children().end());
    size_t walked = 1;
    while (!stack.empty()) {
        // The count starts at 1 for the root, so a limit of N allows N - 1 descendants before the
        // walk gives up and bumps the epoch.
        if (++walked > kActivityWalk) {
            ++hierarchyEpoch_;  // a large subtree: forgetting everything is cheaper
            stack.clear();
            return;
        }
        const Transform* t = stack.back();
        stack.pop_back();
        forget(t->gameObject());
        stack.insert(stack.end(), t->children().begin(), t->children().end());
    }
}

bool World::ActiveInHierarchyOf(const GameObject& go) const {
    // Must stay the same rule as `own` in RunPass, because both fill the same table.
    const auto own = [](const GameObject& o) { return !o.building_ && o.activeSelf_; };
    return ActiveInHierarchy(*activity_, hierarchyEpoch_, go, own);
}

void World::RunPass(void (Behaviour::*callback)(), const char* what) {
    const auto own = [](const GameObject& go) { return !go.building_ && go.activeSelf_; };
    // Behaviours added during the pass wait for the next one, and one destroyed meanwhile is
    // skipped by the tests below. The epoch is read again for each behaviour, so a re-parenting in
    // one Update counts for those after it.
    CopyInto(passSnapshot_, behaviours_.begin(), behaviours_.end());
    for (Behaviour* b : passSnapshot_) {
        // isActiveAndEnabled, with the hierarchy remembered.
        if (b->dead_ || b->destroyPending_ || !b->started_ || !b->enabled_ ||
            !ActiveInHierarchy(*activity_, hierarchyEpoch_, b->gameObject(), own))
            continue;
        SafeCall(*b, what, [b, callback] { (b->*callback)(); });
    }
}

void World::Step() { Step(clock_->NextFrameSeconds()); }

void World::StepSeconds(double seconds) {
    // Runs whole frames until the time is used up, so it can overshoot: 0.05 s with frames of 0.02
    // s takes three steps.
    while (seconds > kTimeEpsilon) {
        const double dt = clock_->NextFrameSeconds();
        Step(dt);
        seconds -= dt;
    }
}

void World::Step(double unscaledSeconds) {
    Scope current(*this);
    // The negated comparison also catches NaN, which would pass a plain test for < 0.
    if (!(unscaledSeconds >= 0) || !std::isfinite(unscaledSeconds)) {
        Log::Error("World::Step: frame time must be a finite number >= 0; using 0");
        unscaledSeconds = 0;
    }

    phase_ = 1;
    scenes_->ProcessPendingLoad();
    // The cap applies to game time only. A frame of 0.5 s with a maximum of 0.1 and a time scale
    // of 1 gives a deltaTime of 0.1, while unscaledDeltaTime stays 0.5.
    const double capped = std::min<double>(unscaledSeconds, time_.maximumDeltaTime);
    time_.unscaledDeltaTime = static_cast<float>(unscaledSeconds);
    time_.deltaTime = static_cast<float>(capped * time_.timeScale);
    time_.time += time_.deltaTime;
    time_.unscaledTime += unscaledSeconds;
    time_.timeSinceLevelLoad += time_.deltaTime;
    // Timers compare against this number. Anything scheduled before this line, during the scene
    // load, carries the previous number and already counts down in this frame.
    ++time_.frameCount;

    phase_ = 2;
    RunSystems(&WorldSystem::OnInput);

    phase_ = 3;
    dispatcher_.Drain();

    phase_ = 4;
    RunStarts();

    phase_ = 5;
    if (time_.fixedDeltaTime > 0) {
        fixedAccumulator_ += time_.deltaTime;
        int steps = 0;
        // The remainder carries over: with a fixed step of 0.02 s, a frame of 0.05 s runs two
        // steps and leaves 0.01 s for the next frame.
        while (fixedAccumulator_ + kTimeEpsilon >= time_.fixedDeltaTime && steps < kMaxFixedStepsPerFrame) {
            fixedAccumulator_ -= time_.fixedDeltaTime;
            ++steps;
            for (size_t i = 0; i < systems_.size(); ++i) systems_[i].system->OnFixedStep(*this, time_.fixedDeltaTime);
        }
        // At the limit the backlog is dropped instead of carried, so one long frame does not load
        // the following ones; game time then runs ahead of the fixed steps.
        if (steps == kMaxFixedStepsPerFrame) fixedAccumulator_ = 0;
    }
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i].system->OnSimulate(*this, time_.deltaTime);

    phase_ = 6;
    RunPass(&Behaviour::Update, "Update");

    phase_ = 7;
    routines_.Tick(time_.frameCount, time_.deltaTime, time_.unscaledDeltaTime);
    RunInvokes(time_.deltaTime);

    phase_ = 8;
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i].system->OnLateAdvance(*this, time_.deltaTime, time_.unscaledDeltaTime);
    RunPass(&Behaviour::LateUpdate, "LateUpdate");
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i].system->OnAfterLateUpdate(*this, time_.deltaTime, time_.unscaledDeltaTime);

    phase_ = 9;
    // Runs after all callbacks of the frame, so objects destroyed in Update are still allocated in
    // LateUpdate. Compact has to follow, once no pass is using the lists.
    ProcessDestruction(time_.deltaTime);
    Compact();
    scenes_->QueueRequested();
    phase_ = 0;
}

// ---------------------------------------------------------------- notifications

void World::ForEachBehaviour(const std::function<void(Behaviour&)>& fn) {
    // Uses its own copy instead of passSnapshot_. Disabled and inactive behaviours are told too,
    // as long as they have had Awake.
    std::vector<Behaviour*> snapshot(behaviours_);
    for (Behaviour* b : snapshot)
        if (!b->dead_ && b->awakened_) fn(*b);
}

void World::NotifyApplicationPause(bool paused) {
    Scope current(*this);
    for (auto& s : systems_) s.system->OnApplicationPause(*this, paused);
    ForEachBehaviour([&](Behaviour& b) { SafeCall(b, "OnApplicationPause", [&] { b.OnApplicationPause(paused); }); });
}

void World::NotifyApplicationQuit() {
    Scope current(*this);
    // Set first, so systems and behaviours can already see it in their quit callbacks.
    application_->quitRequested = true;
    for (auto& s : systems_) s.system->OnApplicationQuit(*this);
    ForEachBehaviour([&](Behaviour& b) { SafeCall(b, "OnApplicationQuit", [&] { b.OnApplicationQuit(); }); });
}

void World::NotifyLowMemory() {
    Scope current(*this);
    lowMemory.Raise();
    ForEachBehaviour([&](Behaviour& b) { SafeCall(b, "OnLowMemory", [&] { b.OnLowMemory(); }); });
}

// ---------------------------------------------------------------- state hash

namespace {
void Mix(uint64_t& h, const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    // Xor then multiply, byte by byte in the FNV-1a manner, so the result depends on the order of
    // the data as well as its content.
    for (size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
}
void MixFloat(uint64_t& h, float f) {
    if (f == 0) f = 0;  // -0 and 0 hash alike
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    Mix(h, &bits, sizeof bits);
}
}  // namespace

uint64_t World::StateHash() const {
    uint64_t h = 1469598103934665603ull;
    Mix(h, &time_.frameCount, sizeof time_.frameCount);
    Mix(h, &time_.time, sizeof time_.time);
    const uint64_t rs = random_.State();
    Mix(h, &rs, sizeof rs);
    // Objects are mixed in list order, so the same objects created in another order hash
    // differently. Components count here only by their number; their contents do not enter.
    for (const GameObject* go : objectList_) {
        if (go->dead_) continue;
        Mix(h, go->name.data(), go->name.size());
        Mix(h, go->tag.data(), go->tag.size());
        Mix(h, &go->layer, sizeof go->layer);
        const bool a = go->activeSelf_;
        Mix(h, &a, sizeof a);
        const Transform& t = go->transform();
        const Vector3 p = t.localPosition();
        const Quaternion q = t.localRotation();
        for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) MixFloat(h, f);
        const size_t n = go->components_.size();
        Mix(h, &n, sizeof n);
    }
    for (auto& s : systems_) s.system->HashState(const_cast<World&>(*this), h);
    return h;
}

// ---------------------------------------------------------------- statics

void Destroy(Object* target, float delaySeconds) {
    if (!target) return;
    // Goes by the object's own World, not the current one, so it works whichever World is current
    // on the thread.
    if (World* w = target->GetWorld()) w->Destroy(target, delaySeconds);
}

void DontDestroyOnLoad(GameObject& object) {
    if (World* w = object.GetWorld()) w->DontDestroyOnLoad(object);
}

}  // namespace fl
