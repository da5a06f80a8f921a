// Everything that touches Bullet lives in this file: the dynamics world, the shapes, the
// collision objects and the bodies. Queries use Bullet's broadphase trees to find candidates
// and our own exact tests (ShapeGeometry) to decide hits.
#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "engine/core/ApplicationState.h"
#include "engine/core/ComponentCast.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/math/Format.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeGeometry.h"

namespace fl {

extern const bool kBulletMemoryInstalled;  // BulletMemory.cpp

namespace {

using geometry::Shape;

// Conversions copy component by component, and both quaternion types are built as x, y, z, w, so
// there is no reordering here.
btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
// btTransform takes the rotation first and the origin second, the reverse of this helper's own
// parameters.
btTransform ToBt(const Vector3& p, const Quaternion& q) { return btTransform(ToBt(q), ToBt(p)); }

// The overloads build on each other: one NaN or infinite component makes a whole vector or
// quaternion fail. The sync code uses them to keep bad poses out of Bullet.
bool Finite(float f) { return std::isfinite(f); }
bool Finite(const Vector3& v) { return Finite(v.x) && Finite(v.y) && Finite(v.z); }
bool Finite(const Quaternion& q) { return Finite(q.x) && Finite(q.y) && Finite(q.z) && Finite(q.w); }

// Bit-for-bit equality, where the operators' tolerance would hide a small move.
bool Same(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
// A quaternion and its negation are the same rotation but compare different here. In PartStill
// that costs an extra pose read, not a missed move.
bool Same(const Quaternion& a, const Quaternion& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

std::string Text(const Vector3& v) { return ToString(v); }

// Index 0 is x and 1 is y; anything else reads z. Callers pass 0 to 2.
float Axis(const Vector3& v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }
void SetAxis(Vector3& v, int i, float value) { (i == 0 ? v.x : (i == 1 ? v.y : v.z)) = value; }

// Broadphase groups: which kinds of object can ever form a pair. Statics never meet statics,
// kinematic bodies meet only what can report an event with them.
constexpr int kStatic = 1 << 0;         // collider without a body
// Each group is a single bit so the masks below can be built by OR.
// Filter::needBroadphaseCollision wants both directions to agree, so adding a group to one mask
// does nothing until the other side's mask accepts it too.
constexpr int kStaticTrigger = 1 << 1;  // trigger without a body
constexpr int kDynamic = 1 << 2;
constexpr int kKinematic = 1 << 3;
constexpr int kBodyTrigger = 1 << 4;  // trigger moving with a body
// A static collider pairs with dynamic bodies and with triggers that ride a body. Kinematic bodies
// are left out here and kStatic is left out of kMaskKinematic, so the two masks agree that such a
// pair does not form.
constexpr int kMaskStatic = kDynamic | kBodyTrigger;
constexpr int kMaskStaticTrigger = kDynamic | kKinematic | kBodyTrigger;
constexpr int kMaskDynamic = kStatic | kStaticTrigger | kDynamic | kKinematic | kBodyTrigger;
// Kinematic bodies do not list their own group, so two of them pass through each other without a
// pair or an event.
constexpr int kMaskKinematic = kStaticTrigger | kDynamic | kBodyTrigger;
constexpr int kMaskBodyTrigger = kMaskDynamic;

// Closer than this counts as touching (the contact offset).
constexpr float kTouchDistance = 0.01f;
// Sleep below these speeds (m/s, rad/s); Bullet's defaults would park slowly sliding bodies.
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;
// Set on own objects in AddOwnObject and on bodies when they are constructed.
constexpr float kFriction = 0.6f;

// Attach picks the role from two questions: is it a trigger, and is there a body on its transform
// or above. Part has no Bullet object of its own and lives in its body's shape; the other three
// each own a btCollisionObject.
enum class Role : uint8_t { Static, StaticTrigger, Part, BodyTrigger };

struct ColliderSlot {
    Collider* collider = nullptr;  // null: a free slot
    Transform* transform = nullptr;
    ObjectId id;
    Role role = Role::Static;
    int body = -1;        // the body it moves with (Part, BodyTrigger)
    Shape shape;          // world pose (own objects) or pose in the body's mass frame (Part)
    Vector3 relPosition;  // Part: pose in the body object's frame
    Quaternion relRotation;
    Vector3 scale{1, 1, 1};       // lossy scale the shape was built for
    Transform* parent = nullptr;  // the transform's parent when the owner was resolved
    uint64_t version = 0;
    std::unique_ptr<btCollisionShape> btShape;
    std::unique_ptr<btCollisionObject> object;  // Static, StaticTrigger, BodyTrigger
    bool inWorld = false;                       // own object added to Bullet
    bool parked = false;                        // bad sizes or pose: kept but out of the simulation
    bool reported = false;                      // the current problem was logged
    bool dirty = false;                         // sizes or centre changed: rebuild the shape
    bool deferred = false;                      // waits for the body about to enable above it
    // Part: the local poses from its transform up to the body object's and the body's lossy
    // scale as last synced, so a body that moves with its parts still in place reads no world
    // poses. chainLength -1: not known (or too deep to keep).
    struct Link {
        const Transform* transform = nullptr;
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    };
    static constexpr int kChainLinks = 4;
    std::array<Link, kChainLinks> chain;
    int chainLength = -1;
    Vector3 bodyScale{1, 1, 1};
};

struct BodySlot {
    Rigidbody* rb = nullptr;  // null: a free slot
    Transform* transform = nullptr;
    ObjectId id;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<int> parts;     // non-trigger colliders moving with it
    std::vector<int> children;  // the parts in the compound, in child order
    std::vector<int> triggers;  // trigger colliders moving with it
    // The body's frame in the object's: its centre of mass, turned like a lone part so that
    // part needs no compound around it.
    Vector3 com;
    Quaternion frameRotation;
    Vector3 position;  // object pose as last read or written
    Quaternion rotation;
    Vector3 comWorld;  // the body frame in the world
    Quaternion frameWorld;
    Vector3 preVelocity;  // linear velocity before the step (contact reports)
    uint64_t version = 0;
    bool kinematic = false;
    bool inWorld = false;
    bool parked = false;
    bool reported = false;
    bool movePending = false;
    bool moveTeleports = false;  // dynamic MovePosition places the body
    Vector3 movePosition;
    Quaternion moveRotation;
    float dampingDt = 0;  // the step the damping was converted for
};

// One touching pair in the current step, in a fixed order, so the same two colliders give the same
// key whichever way round Bullet reports them.
struct Contact {
    int a = -1, b = -1;  // collider slots, a < b
    Vector3 point;
    Vector3 normal;  // from b towards a
    // Slot a fills the upper 32 bits and b the lower, so sorting by key sorts by a and then by b.
    // For a = 2 and b = 7 the key is 2 * 2^32 + 7. PurgePairs takes it apart the same way.
    uint64_t key() const { return (uint64_t(uint32_t(a)) << 32) | uint32_t(b); }
};

// A copy of all that delivery needs, taken before any callback runs. Pointers are paired with ids
// because a callback may destroy the object; Deliver resolves the ids again before it uses the
// pointers.
struct PendingEvent {
    int a, b;
    Collider* colliderA;
    Collider* colliderB;
    ObjectId idA, idB;
    GameObject* ownerA;  // the body's object when it is not the collider's, else null
    GameObject* ownerB;
    ObjectId ownerIdA, ownerIdB;
    bool trigger;
    Vector3 point, normal;  // normal from b towards a
    Vector3 velocityA, velocityB;
};

// Caps how hard contacts push overlapping bodies apart: the solver turns a depth into a
// separating speed of depth * erp / dt, so depths are clamped to what gives the cap.
class SteppedWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    float maxDepenetrationVelocity = 10.f;

    // Bullet calls this after collision detection has filled the manifolds and before the solver
    // reads them, so the clamped depths are the ones it works with.
    void solveConstraints(btContactSolverInfo& info) override {
        CapPenetration(info);
        btDiscreteDynamicsWorld::solveConstraints(info);
    }

private:
    // Example: with a cap of 10 m/s, dt 0.02 and erp 0.2 the deepest useful depth is 10 * 0.02 /
    // 0.2 = 1. A contact 3 deep is rewritten to 1, which the solver turns into 1 * 0.2 / 0.02 = 10
    // m/s.
    void CapPenetration(const btContactSolverInfo& info) {
        const float dt = info.m_timeStep;
        // The negated test also turns away NaN. Without a time step there is no speed to limit.
        if (!(dt > 0)) return;
        const float speed = std::max(0.f, maxDepenetrationVelocity);
        btDispatcher* dispatcher = getDispatcher();
        for (int i = 0, n = dispatcher->getNumManifolds(); i < n; ++i) {
            btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
            for (int k = 0; k < m->getNumContacts(); ++k) {
                btManifoldPoint& p = m->getContactPoint(k);
                // Bullet distances are negative when shapes overlap, and the solver tolerates the
                // slop. Depth is therefore measured past the slop, and the slop is taken off again
                // when the distance is written back.
                const float depth = -(p.getDistance() + info.m_linearSlop);
                if (depth <= 0) continue;
                // Mirrors the solver's own choice: with split impulse on, contacts at least as
                // deep as the (negative) threshold are corrected with m_erp2 and the rest with
                // m_erp. Using the wrong one would put the cap at the wrong speed.
                const bool split = info.m_splitImpulse && -depth <= info.m_splitImpulsePenetrationThreshold;
                const float erp = split ? info.m_erp2 : info.m_erp;
                // Without error correction the solver adds no separating speed, and the division
                // below would fail.
                if (!(erp > 0)) continue;
                const float deepest = speed * dt / erp;
                if (depth > deepest) p.setDistance(-deepest - info.m_linearSlop);
            }
        }
    }
};

}  // namespace

// ============================================================================ Impl

struct PhysicsWorld::Impl {
    explicit Impl(World& w);
    ~Impl();

    World& world;
    // The next members depend on one another in this order: the dispatcher takes the
    // configuration, and the world takes all of the others. Members are destroyed in reverse, so
    // the world goes before what it points to. Keep the order.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    SteppedWorld dynamics{&dispatcher, &broadphase, &solver, &configuration};

    struct Filter : btOverlapFilterCallback {
        Impl* impl = nullptr;
        // Both masks must accept the other's group before the costlier check of bodies and layers
        // runs. A dynamic body meeting a static collider passes both; a kinematic body meeting the
        // same collider is refused.
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
                !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
                return false;
            return impl->PairAllowed(static_cast<const btCollisionObject*>(p0->m_clientObject),
                                     static_cast<const btCollisionObject*>(p1->m_clientObject));
        }
    } filter;

    std::vector<ColliderSlot> colliders;
    std::vector<int> freeColliders;
    std::vector<BodySlot> bodies;
    std::vector<int> freeBodies;
    std::vector<Collider*> colliderScratch;  // Add's, which calls nothing back
    std::vector<int> deferredColliders;      // slots waiting for their body's OnEnable
    int bodyBeingAdded = -1;                 // Add builds it once, after all its parts
    // Every body in the world that is not awake, while sleepersKnown: only a step, a body
    // built or put to sleep, or one joining asleep can add to them.
    std::vector<int> sleepers;
    bool sleepersKnown = false;
    std::array<uint32_t, 32> ignoreMatrix{};  // bit j of row i: layers i and j do not collide
    // Counts own objects in the world only. Parts are counted through their bodies in
    // colliderCount.
    int simulatedColliders = 0;

    // Per-step buffers, reused so a steady step allocates nothing.
    std::vector<Contact> touching;
    // Must stay sorted, since CollectContacts looks keys up by binary search. It holds just the
    // last step's pairs, so a pair that parts and meets again is reported again.
    std::vector<uint64_t> previous;  // sorted pair keys touching after the last step
    std::vector<uint64_t> scratchKeys;
    std::vector<PendingEvent> events;

    // ---- lookups ----
    bool PairAllowed(const btCollisionObject* a, const btCollisionObject* b) const;
    int LayerOf(const btCollisionObject* o) const;
    int BodyOf(const btCollisionObject* o) const {
        const int ui = o->getUserIndex();
        return ui >= 0 ? colliders[ui].body : -1 - ui;
    }
    int ColliderOf(const btCollisionObject* o, int childIndex) const;
    int FindOwnerBody(const Collider& c, int excluding) const;
    bool BodyDue(const Collider& c) const;

    // ---- colliders ----
    int NewColliderSlot();
    bool ReadPose(const ColliderSlot& s, Vector3& centre, Quaternion& rotation, Vector3& scale) const;
    bool MakeShape(ColliderSlot& s, const Vector3& scale, std::string& problem);
    void Attach(int ci);
    void Detach(int ci);
    void AddOwnObject(int ci);
    void RemoveOwnObject(int ci);
    void PlaceOwnObject(int ci, const Vector3& centre, const Quaternion& rotation);
    void Park(int ci, const std::string& problem);
    void Unpark(int ci) {
        colliders[ci].parked = false;
        colliders[ci].reported = false;
    }
    void ComputeRelative(int ci);
    void SyncCollider(int ci);
    bool PartStill(ColliderSlot& s);
    void WakeBodiesIn(const btVector3& min, const btVector3& max);
    void WakeSleepersIn(const btVector3& min, const btVector3& max);
    void PurgePairs(int ci);
    void AttachDeferred(int ci);
    void FlushDeferred() {
        if (!deferredColliders.empty()) FlushDeferredNow();
    }
    void FlushDeferredNow();

    // ---- bodies ----
    int NewBodySlot();
    void BuildBody(int bi);
    void ApplySettings(int bi);
    void AddBodyToWorld(int bi);
    void RemoveBodyFromWorld(int bi);
    void SetBodyPose(int bi, const Vector3& position, const Quaternion& rotation, bool teleport);
    void SyncBody(int bi);
    void WriteBack(int bi);
    void RefreshAttached(int bi);
    void ReleaseBody(int bi);

    // ---- the step ----
    void SyncAll();
    void Step(float dt);
    void CollectContacts();
    void Deliver();
    // Every behaviour on the collider's object, and on its body's object when that is another.
    template <class F>
    void Notify(Collider& self, GameObject* owner, ObjectId ownerId, F&& call) {
        if (owner && world.Resolve(ownerId) != owner) owner = nullptr;
        for (GameObject* go : {&self.gameObject(), owner}) {
            if (!go || go->IsDead()) continue;
            // Index loop: a callback may add components.
            for (size_t i = 0; i < go->components().size(); ++i) {
                auto* behaviour = ComponentCast<Behaviour>(go->components()[i].get());
                if (behaviour && !behaviour->IsDead()) call(*behaviour);
            }
        }
    }
    struct SweepCallback;

    // ---- queries ----
    bool Accepts(const ColliderSlot& s, int layerMask, bool hitTriggers) const {
        if (s.parked || !s.collider) return false;
        if (!hitTriggers && (s.role == Role::StaticTrigger || s.role == Role::BodyTrigger)) return false;
        return LayerMaskHas(layerMask, s.collider->gameObject().layer);
    }
    static bool LayerMaskHas(int mask, int layer) { return layer >= 0 && layer < 32 && (uint32_t(mask) >> layer) & 1u; }
    Shape WorldShape(const ColliderSlot& s) const {
        if (s.role != Role::Part) return s.shape;
        const BodySlot& b = bodies[s.body];
        return geometry::Place(s.shape, b.comWorld, b.frameWorld);
    }
    bool ClipToWorld(const Vector3& origin, const Vector3& direction, float radius, float& start, float& end) const;
    struct Pending {
        const btDbvtNode* node;
        float t;
    };
    std::vector<Pending> walk;  // the nearest-first walk's stack, kept between queries
    void SweepNearest(SweepCallback& cb);
};

// Installs the pair filter before anything can be added; a pair formed earlier would not have been
// asked about bodies and layers. The reserves only put off allocation, and the vectors can still
// grow.
PhysicsWorld::Impl::Impl(World& w) : world(w) {
    filter.impl = this;
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    // Only moving objects refresh their bounds each step; statics are refreshed when moved.
    dynamics.setForceUpdateAllAabbs(false);
    dynamics.setGravity(btVector3(0, -9.81f, 0));
    colliders.reserve(256);
    bodies.reserve(64);
    touching.reserve(256);
    previous.reserve(256);
    scratchKeys.reserve(256);
    events.reserve(64);
    walk.reserve(256);
}

// Everything leaves the Bullet world while its objects are still alive, because the slots are
// destroyed before the world is and it would otherwise be left with dangling pointers.
PhysicsWorld::Impl::~Impl() {
    for (auto& s : colliders)
        if (s.object && s.inWorld) dynamics.removeCollisionObject(s.object.get());
    for (auto& b : bodies)
        if (b.body && b.inWorld) dynamics.removeRigidBody(b.body.get());
    // Bodies and compounds refer to shapes that the collider slots own, so they go before the
    // slots are cleared.
    for (auto& b : bodies) {
        b.body.reset();
        b.compound.reset();
    }
    colliders.clear();
}

// ---------------------------------------------------------------- lookups

int PhysicsWorld::Impl::LayerOf(const btCollisionObject* o) const {
    const int ui = o->getUserIndex();
    if (ui >= 0) return colliders[ui].collider->gameObject().layer;
    return bodies[-1 - ui].rb->gameObject().layer;
}

// Used by the broadphase filter for new pairs and by IgnoreLayerCollision to find existing ones to
// drop, so the two cannot disagree.
bool PhysicsWorld::Impl::PairAllowed(const btCollisionObject* a, const btCollisionObject* b) const {
    const int bodyA = BodyOf(a), bodyB = BodyOf(b);
    // This also keeps a trigger that rides a body from reporting the body's own parts, as BodyOf
    // gives the same index for both.
    if (bodyA >= 0 && bodyA == bodyB) return false;  // parts of one body never meet
    const int la = LayerOf(a), lb = LayerOf(b);
    // A layer outside the matrix has no row to look up, so such objects collide with everything
    // their groups allow.
    if (la < 0 || la >= 32 || lb < 0 || lb >= 32) return true;
    return !((ignoreMatrix[la] >> lb) & 1u);
}

// Turns one side of a contact into a collider slot. For a compound the contact's index is the
// child number. A body with one child uses that part's shape directly, so the index may mean
// nothing and the single child is the answer. With several children and an index out of range it
// gives -1, and the contact is skipped.
int PhysicsWorld::Impl::ColliderOf(const btCollisionObject* o, int childIndex) const {
    const int ui = o->getUserIndex();
    if (ui >= 0) return ui;
    const BodySlot& b = bodies[-1 - ui];
    if (childIndex >= 0 && childIndex < int(b.children.size())) return b.children[childIndex];
    return b.children.size() == 1 ? b.children[0] : -1;
}

// Walks from the collider's own object towards the root, so the nearest registered body wins.
// Bodies with a negative handle are passed over; Remove depends on this when it hands its
// colliders to an outer body.
int PhysicsWorld::Impl::FindOwnerBody(const Collider& c, int excluding) const {
    for (const Transform* t = &c.transform(); t; t = t->parent()) {
        if (auto* rb = t->gameObject().GetComponent<Rigidbody>())
            if (rb->handle_ >= 0 && rb->handle_ != excluding) return rb->handle_;
    }
    return -1;
}

// A body enabling in the activation under way will take the collider as its part: an object
// built with its collider before its rigid body then makes one moving body, not a static one
// taken out again a moment later. Not when a simulated body above would own it meanwhile.
bool PhysicsWorld::Impl::BodyDue(const Collider& c) const {
    bool due = false;
    for (const Transform* t = &c.transform(); t; t = t->parent()) {
        const auto* rb = t->gameObject().GetComponent<Rigidbody>();
        if (!rb) continue;
        if (rb->handle_ >= 0) return false;
        due = due || (rb->enabled() && !rb->enableSent() && !rb->IsDead() && !rb->IsDestroyPending() &&
                      t->gameObject().activeInHierarchy());
    }
    return due;
}

// ---------------------------------------------------------------- colliders

int PhysicsWorld::Impl::NewColliderSlot() {
    if (!freeColliders.empty()) {
        const int i = freeColliders.back();
        freeColliders.pop_back();
        return i;
    }
    colliders.emplace_back();
    return int(colliders.size()) - 1;
}

bool PhysicsWorld::Impl::ReadPose(const ColliderSlot& s, Vector3& centre, Quaternion& rotation, Vector3& scale) const {
    // Worked out in locals and written once: reading back an output just written in pieces
    // stalls the processor, and this runs for every collider of every bullet.
    const Transform& t = *s.transform;
    const Quaternion r = t.rotation();
    const Vector3 lossy = t.lossyScale();
    const Vector3 c = t.position() + r * Vector3::Scale(lossy, s.collider->center_);
    rotation = r;
    scale = lossy;
    centre = c;
    return Finite(c) && Finite(r) && Finite(lossy);
}

// Fills both forms of the shape from the component's sizes: the exact geometry for queries and the
// Bullet shape for simulation. The pose is left to the caller. Replacing s.btShape frees the old
// one, so nothing still simulating may use it. On false, problem holds the text for the log.
bool PhysicsWorld::Impl::MakeShape(ColliderSlot& s, const Vector3& scale, std::string& problem) {
    const Collider& c = *s.collider;
    const Vector3 sa{std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
    Shape& g = s.shape;
    switch (c.shape()) {
        case ColliderShape::Box: {
            const Vector3 size = Vector3::Scale(c.size_, sa);
            // Written as "not greater than 0" so that NaN fails as well; the finite check then
            // catches infinity.
            if (!(size.x > 0 && size.y > 0 && size.z > 0) || !Finite(size)) {
                problem = "box size " + Text(c.size_) + " at scale " + Text(scale) + " must be > 0 on every axis";
                return false;
            }
            g.kind = geometry::Kind::Box;
            g.halfExtents = size * 0.5f;
            auto box = std::make_unique<btBoxShape>(ToBt(g.halfExtents));
            // The margin sits inside the box; small boxes need a smaller one.
            const float smallest = std::min({g.halfExtents.x, g.halfExtents.y, g.halfExtents.z});
            // Example: a smallest half extent of 0.1 gives a margin of 0.02, while 0.5 would give
            // 0.1 and is held at 0.04.
            box->setMargin(std::min(0.04f, smallest * 0.2f));
            s.btShape = std::move(box);
            break;
        }
        case ColliderShape::Sphere: {
            // A sphere cannot stretch, so the largest axis decides. Radius 0.5 at scale (1, 3, 2)
            // becomes 1.5.
            const float r = c.radius_ * std::max({sa.x, sa.y, sa.z});
            if (!(r > 0) || !Finite(r)) {
                problem = "sphere radius " + FormatNumber(c.radius_) + " at scale " + Text(scale) + " must be > 0";
                return false;
            }
            g.kind = geometry::Kind::Sphere;
            g.radius = r;
            s.btShape = std::make_unique<btSphereShape>(r);
            break;
        }
        case ColliderShape::Capsule: {
            const int axis = c.direction_;
            if (axis < 0 || axis > 2) {
                problem = "capsule direction " + std::to_string(axis) + " must be 0 (X), 1 (Y) or 2 (Z)";
                return false;
            }
            // The two axes across the capsule set its radius, the larger one winning, and the axis
            // along it sets the height. The modulo finds those two: for axis 1 they are 2 and 0.
            const float r = c.radius_ * std::max(Axis(sa, (axis + 1) % 3), Axis(sa, (axis + 2) % 3));
            const float h = c.height_ * Axis(sa, axis);
            if (!(r > 0) || !(h > 0) || !Finite(r) || !Finite(h)) {
                problem = "capsule radius " + FormatNumber(c.radius_) + " and height " + FormatNumber(c.height_) +
                          " at scale " + Text(scale) + " must be > 0";
                return false;
            }
            // The height includes both caps, but Bullet wants just the straight middle. Radius 0.5
            // and height 4 leave a cylinder of 3 and a halfHeight of 1.5. When the height is less
            // than the diameter the middle is 0 and the capsule is a sphere.
            const float cylinder = std::max(0.f, h - 2 * r);
            g.kind = geometry::Kind::Capsule;
            g.radius = r;
            g.halfHeight = cylinder * 0.5f;
            g.axis = axis;
            if (axis == 0)
                s.btShape = std::make_unique<btCapsuleShapeX>(r, cylinder);
            else if (axis == 2)
                s.btShape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
            else
                s.btShape = std::make_unique<btCapsuleShape>(r, cylinder);
            break;
        }
    }
    // Reached only with a valid shape, so a failed attempt leaves the last good scale in place.
    s.scale = scale;
    return true;
}

// Marks the collider as left out and logs the reason once until Unpark. It does not take anything
// out of Bullet: the caller removes the own object or rebuilds the body.
void PhysicsWorld::Impl::Park(int ci, const std::string& problem) {
    ColliderSlot& s = colliders[ci];
    s.parked = true;
    if (s.reported) return;
    // Set before the check on the body, so a part kept silent here stays silent until it recovers.
    s.reported = true;
    if (s.role == Role::Part && bodies[s.body].parked) return;  // its body's report says it all
    const GameObject& go = s.collider->gameObject();
    Log::Error("Physics: collider on '" + go.name + "' left out of the simulation: " + problem, s.collider);
}

// Needs s.shape's pose and s.btShape to be ready. It does nothing for a collider that is parked or
// already in the world, so callers need not check. The Bullet object is made once and reused, with
// its shape, flags and pose set again each time because the role may have changed.
void PhysicsWorld::Impl::AddOwnObject(int ci) {
    ColliderSlot& s = colliders[ci];
    if (s.inWorld || s.parked) return;
    if (!s.object) s.object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *s.object;
    o.setCollisionShape(s.btShape.get());
    // Bullet's default user index is -1, which here would read as body 0. The index must therefore
    // be set before the object enters the world and the pair filter sees it.
    o.setUserIndex(ci);
    o.setFriction(kFriction);
    int group = kStatic, mask = kMaskStatic, flags = btCollisionObject::CF_STATIC_OBJECT;
    if (s.role == Role::StaticTrigger) {
        group = kStaticTrigger;
        mask = kMaskStaticTrigger;
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    } else if (s.role == Role::BodyTrigger) {
        group = kBodyTrigger;
        mask = kMaskBodyTrigger;
        // Kinematic because it follows its body's transform and is not moved by the solver;
        // without contact response it still gets manifolds, which is what trigger events are built
        // from.
        flags = btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE;
    }
    o.setCollisionFlags(flags);
    o.setWorldTransform(ToBt(s.shape.position, s.shape.rotation));
    // Statics sleep so Bullet never refreshes their bounds; a trigger riding a body is kept
    // awake so its pairs are tested while it moves.
    o.forceActivationState(s.role == Role::BodyTrigger ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    // Bullet takes the bounds from the pose and shape set above and fixes the group and mask now,
    // so a change of role has to remove the object and add it again.
    dynamics.addCollisionObject(&o, group, mask);
    s.inWorld = true;
    ++simulatedColliders;
    // Sleeping bodies are not tested against statics: wake those it now touches (a trigger
    // switched on around a dropped weapon still reports it).
    if (s.role != Role::BodyTrigger) {
        btVector3 min, max;
        o.getCollisionShape()->getAabb(o.getWorldTransform(), min, max);
        WakeBodiesIn(min, max);
    }
}

// Static colliders wake what may have rested on them, because a sleeping body would otherwise hang
// in the air. Triggers hold nothing up, so their removal wakes nobody.
void PhysicsWorld::Impl::RemoveOwnObject(int ci) {
    ColliderSlot& s = colliders[ci];
    if (!s.inWorld) return;
    if (s.role == Role::Static) {
        // The bounds are read first, since the broadphase proxy goes away with the removal.
        const btBroadphaseProxy* proxy = s.object->getBroadphaseHandle();
        WakeBodiesIn(proxy->m_aabbMin, proxy->m_aabbMax);
    }
    dynamics.removeCollisionObject(s.object.get());
    s.inWorld = false;
    --simulatedColliders;
}

// Records the pose even when the object is out of the world, so that a later AddOwnObject finds
// it. For objects in the world it also brings the broadphase bounds up to date, which Bullet does
// by itself only for active ones.
void PhysicsWorld::Impl::PlaceOwnObject(int ci, const Vector3& centre, const Quaternion& rotation) {
    ColliderSlot& s = colliders[ci];
    s.shape.position = centre;
    s.shape.rotation = rotation;
    if (!s.inWorld) return;
    btCollisionObject& o = *s.object;
    o.setWorldTransform(ToBt(centre, rotation));
    if (s.role == Role::BodyTrigger) return;  // awake: Bullet refreshes its bounds
    const btBroadphaseProxy* proxy = o.getBroadphaseHandle();
    // Copied by value because updateSingleAabb overwrites the proxy's bounds, and both the place
    // left and the place reached need waking.
    const btVector3 oldMin = proxy->m_aabbMin, oldMax = proxy->m_aabbMax;
    dynamics.updateSingleAabb(&o);
    if (s.role == Role::Static) WakeBodiesIn(oldMin, oldMax);  // what rested on it falls
    WakeBodiesIn(proxy->m_aabbMin, proxy->m_aabbMax);
}

// Wakes every sleeping body whose broadphase box meets the given bounds. Boxes are larger than
// shapes, so a near neighbour may wake too; it simply falls asleep again.
void PhysicsWorld::Impl::WakeBodiesIn(const btVector3& min, const btVector3& max) {
    struct Waker : btBroadphaseAabbCallback {
        Impl* impl;
        bool process(const btBroadphaseProxy* proxy) override {
            auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
            // Negative user indices are bodies. Own objects are skipped, because waking a static
            // collider would make Bullet refresh its bounds each step.
            if (o->getUserIndex() < 0 && !o->isActive()) o->activate(true);
            return true;
        }
    } waker;
    waker.impl = this;
    broadphase.aabbTest(min, max, waker);
}

// What WakeBodiesIn does, from the few bodies not awake rather than a walk of both trees
// (a volley of bullets made at one spot would each walk past all the others).
void PhysicsWorld::Impl::WakeSleepersIn(const btVector3& min, const btVector3& max) {
    if (!sleepersKnown) {
        sleepers.clear();
        for (int bi = 0; bi < int(bodies.size()); ++bi)
            if (bodies[bi].rb && bodies[bi].inWorld && !bodies[bi].body->isActive()) sleepers.push_back(bi);
        sleepersKnown = true;
    }
    if (sleepers.empty()) return;
    const btDbvtVolume bounds = btDbvtVolume::FromMM(min, max);
    for (int bi : sleepers) {
        BodySlot& b = bodies[bi];
        if (!b.rb || !b.inWorld || b.body->isActive()) continue;
        // The tree leaf's bounds, as the broadphase's own test compares.
        const auto* proxy = static_cast<const btDbvtProxy*>(b.body->getBroadphaseHandle());
        if (Intersect(proxy->leaf->volume, bounds)) b.body->activate(true);
    }
}

void PhysicsWorld::Impl::ComputeRelative(int ci) {
    // Pose of a part in its body object's frame (unscaled).
    ColliderSlot& s = colliders[ci];
    // Needs s.body and a pose already known to be finite: the result of ReadPose is not checked
    // here.
    const BodySlot& b = bodies[s.body];
    Vector3 centre, scale;
    Quaternion rotation;
    ReadPose(s, centre, rotation, scale);
    const Transform& bt = *b.transform;
    const Quaternion inverse = Quaternion::Inverse(bt.rotation());
    // The offset is in world units with all scales already applied. A body at (10, 0, 0) without
    // rotation and a centre at (10, 1, 0) give (0, 1, 0). BuildBody uses it as it is and must not
    // scale it again.
    s.relPosition = inverse * (centre - bt.position());
    s.relRotation = Quaternion::Normalize(inverse * rotation);
}

// Gives the collider its role (static, part or trigger of a body) and puts it in the
// simulation, or parks it when its sizes or pose are bad.
void PhysicsWorld::Impl::Attach(int ci) {
    ColliderSlot& s = colliders[ci];
    Collider& c = *s.collider;
    s.parent = s.transform->parent();
    s.version = s.transform->version();
    s.chainLength = -1;
    s.body = FindOwnerBody(c, -1);
    s.role = c.isTrigger() ? (s.body >= 0 ? Role::BodyTrigger : Role::StaticTrigger)
                           : (s.body >= 0 ? Role::Part : Role::Static);
    Vector3 centre, scale;
    Quaternion rotation;
    std::string problem;
    if (!ReadPose(s, centre, rotation, scale)) {
        Park(ci, "its position, rotation or scale is not a number");
    } else if (!MakeShape(s, scale, problem)) {
        Park(ci, problem);
    } else {
        Unpark(ci);
    }
    if (s.role == Role::Part) {
        BodySlot& b = bodies[s.body];
        b.parts.push_back(ci);
        if (!s.parked) ComputeRelative(ci);
        if (s.body != bodyBeingAdded) BuildBody(s.body);
        return;
    }
    if (s.role == Role::BodyTrigger) bodies[s.body].triggers.push_back(ci);
    s.shape.position = centre;
    s.shape.rotation = rotation;
    AddOwnObject(ci);
}

// Takes the collider out of its body or out of the world but keeps its slot and shape. The caller
// must follow with Attach or free the slot, because the role no longer matches the missing body.
void PhysicsWorld::Impl::Detach(int ci) {
    ColliderSlot& s = colliders[ci];
    if (s.role == Role::Part) {
        BodySlot& b = bodies[s.body];
        // Erased before the rebuild, so that the new compound no longer refers to this shape and
        // the caller can free it.
        std::erase(b.parts, ci);
        BuildBody(s.body);
    } else {
        if (s.role == Role::BodyTrigger) std::erase(bodies[s.body].triggers, ci);
        RemoveOwnObject(ci);
    }
    s.body = -1;
}

// The static object the collider would have been until its body came woke the sleeping
// bodies in its bounds; they wake the same way now.
void PhysicsWorld::Impl::AttachDeferred(int ci) {
    ColliderSlot& s = colliders[ci];
    s.deferred = false;
    Vector3 centre, scale;
    Quaternion rotation;
    const bool posed = ReadPose(s, centre, rotation, scale);
    Attach(ci);
    if (posed && !s.parked && s.btShape) {
        btVector3 min, max;
        s.btShape->getAabb(ToBt(centre, rotation), min, max);
        WakeSleepersIn(min, max);
    }
}

// Colliders whose body did not come after all (disabled or removed in between) join as
// they are, before anything can see the simulation.
void PhysicsWorld::Impl::FlushDeferredNow() {
    for (size_t i = 0; i < deferredColliders.size(); ++i) {
        const int ci = deferredColliders[i];
        if (colliders[ci].collider && colliders[ci].deferred) AttachDeferred(ci);
    }
    deferredColliders.clear();
}

void PhysicsWorld::Impl::PurgePairs(int ci) {
    std::erase_if(previous, [ci](uint64_t key) { return int(key >> 32) == ci || int(uint32_t(key)) == ci; });
}

// A part whose local poses up to its body object, and the scales above, are as last synced:
// the body moved with the part still in place, so its shape and its place in the compound
// stand. Holds only when the scales above the body are uniform (a skewing parent would change
// the part's offset as the body turns). Notes what it read for the next sync either way.
bool PhysicsWorld::Impl::PartStill(ColliderSlot& s) {
    const Transform& bt = *bodies[s.body].transform;
    // Product of the local scales of all the ancestors of the body, built from the inside out.
    Vector3 above = Vector3::one;
    bool uniform = true;
    for (const Transform* x = bt.parent(); x; x = x->parent()) {
        const Vector3 l = x->localScale();
        uniform = uniform && l.x == l.y && l.y == l.z;
        above = Vector3::Scale(l, above);
    }
    // The body's own scale may be uneven, since its axes turn with the body. It still has to match
    // the last value, because it changes the size and offset of the parts.
    const Vector3 bodyScale = Vector3::Scale(above, bt.localScale());
    bool still = uniform && s.chainLength >= 0 && Same(bodyScale, s.bodyScale);
    int n = 0;
    // Climbs from the collider to the body object. A collider on that object itself runs the loop
    // zero times and is still as long as the scales hold.
    for (const Transform* x = s.transform; x != &bt; x = x->parent(), ++n) {
        // Either the climb did not pass the body or the chain has more than four links. The length
        // becomes unknown, so this part is compared by its world pose on each sync.
        if (!x || n == ColliderSlot::kChainLinks) {
            s.chainLength = -1;
            return false;
        }
        ColliderSlot::Link& link = s.chain[n];
        const Vector3 position = x->localPosition(), scale = x->localScale();
        const Quaternion rotation = x->localRotation();
        still = still && n < s.chainLength && link.transform == x && Same(link.position, position) &&
                Same(link.rotation, rotation) && Same(link.scale, scale);
        // Stored even after a mismatch, so one changed link does not leave the others out of date
        // for the next sync.
        link = {x, position, rotation, scale};
    }
    // A chain that got shorter matches link by link, so the length has to match as well.
    still = still && n == s.chainLength;
    s.chainLength = uniform ? n : -1;
    s.bodyScale = bodyScale;
    return still;
}

void PhysicsWorld::Impl::SyncCollider(int ci) {
    ColliderSlot& s = colliders[ci];
    const Transform& t = *s.transform;
    const uint64_t version = t.version();
    if (version == s.version) return;
    s.version = version;
    if (t.parent() != s.parent) {
        // Re-parented: it may now move with another body, or none.
        Detach(ci);
        Attach(ci);
        return;
    }
    // Noted on every sync of a part, so the pose kept is always the one last synced.
    if (s.role == Role::Part && PartStill(s) && !s.parked && !s.dirty) return;
    Vector3 centre, scale;
    Quaternion rotation;
    if (!ReadPose(s, centre, rotation, scale)) {
        if (s.role == Role::Part) {
            if (!s.parked) {
                Park(ci, "its position, rotation or scale is not a number");
                BuildBody(s.body);
            }
        } else {
            RemoveOwnObject(ci);
            Park(ci, "its position, rotation or scale is not a number");
        }
        return;
    }
    const bool rebuild = s.parked || s.dirty || !(scale == s.scale);
    if (rebuild) {
        s.dirty = false;
        std::string problem;
        if (s.role != Role::Part) RemoveOwnObject(ci);
        // The compound still points at the old shape until the body is rebuilt.
        const std::unique_ptr<btCollisionShape> old = std::move(s.btShape);
        if (!MakeShape(s, scale, problem)) {
            Park(ci, problem);
            if (s.role == Role::Part) BuildBody(s.body);
            return;
        }
        Unpark(ci);
        if (s.role == Role::Part) {
            ComputeRelative(ci);
            BuildBody(s.body);
        } else {
            s.shape.position = centre;
            s.shape.rotation = rotation;
            AddOwnObject(ci);
        }
        return;
    }
    if (s.role != Role::Part) {
        PlaceOwnObject(ci, centre, rotation);
        return;
    }
    // A part moved inside its body (an animated hit box): move the compound's child.
    const Vector3 oldPosition = s.relPosition;
    const Quaternion oldRotation = s.relRotation;
    ComputeRelative(ci);
    if (s.relPosition == oldPosition && s.relRotation == oldRotation) return;
    BodySlot& b = bodies[s.body];
    if (b.body->getCollisionShape() != b.compound.get()) {
        BuildBody(s.body);  // a lone part sets the body's frame
        return;
    }
    const auto it = std::find(b.children.begin(), b.children.end(), ci);
    if (it == b.children.end()) return;
    s.shape.position = s.relPosition - b.com;
    s.shape.rotation = s.relRotation;
    b.compound->updateChildTransform(int(it - b.children.begin()), ToBt(s.shape.position, s.shape.rotation), true);
    if (b.inWorld) {
        b.body->activate(true);
        dynamics.updateSingleAabb(b.body.get());
        sleepersKnown = false;
    }
}

// ---------------------------------------------------------------- bodies

int PhysicsWorld::Impl::NewBodySlot() {
    if (!freeBodies.empty()) {
        const int i = freeBodies.back();
        freeBodies.pop_back();
        return i;
    }
    bodies.emplace_back();
    return int(bodies.size()) - 1;
}

// Rebuilds the body's compound from its parts: centre of mass, inertia and bounds follow.
void PhysicsWorld::Impl::BuildBody(int bi) {
    BodySlot& b = bodies[bi];
    btCompoundShape& compound = *b.compound;
    while (compound.getNumChildShapes() > 0) compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
    b.children.clear();
    // Centre of mass: the volume-weighted centre of the parts.
    Vector3 weighted;
    float volume = 0;
    for (int ci : b.parts) {
        const ColliderSlot& s = colliders[ci];
        if (s.parked) continue;
        const Shape& g = s.shape;
        float v = 0;
        switch (g.kind) {
            case geometry::Kind::Box: v = 8 * g.halfExtents.x * g.halfExtents.y * g.halfExtents.z; break;
            case geometry::Kind::Sphere: v = 4.18879f * g.radius * g.radius * g.radius; break;
            case geometry::Kind::Capsule:
                v = 4.18879f * g.radius * g.radius * g.radius + 3.14159f * g.radius * g.radius * 2 * g.halfHeight;
                break;
        }
        weighted += s.relPosition * v;
        volume += v;
    }
    b.com = volume > 0 ? weighted / volume : Vector3::zero;
    b.frameRotation = Quaternion::identity;
    for (int ci : b.parts)
        if (!colliders[ci].parked) b.children.push_back(ci);
    btCollisionShape* shape = &compound;
    if (b.children.size() == 1) {
        // A lone part is the body's shape itself: pairs with it then need no compound
        // algorithm, whose child arrays Bullet allocates each time a pair forms.
        ColliderSlot& s = colliders[b.children[0]];
        b.com = s.relPosition;
        b.frameRotation = s.relRotation;
        s.shape.position = Vector3::zero;
        s.shape.rotation = Quaternion::identity;
        shape = s.btShape.get();
    } else {
        for (int ci : b.children) {
            ColliderSlot& s = colliders[ci];
            s.shape.position = s.relPosition - b.com;
            s.shape.rotation = s.relRotation;
            compound.addChildShape(ToBt(s.shape.position, s.shape.rotation), s.btShape.get());
        }
    }
    if (b.body) {
        b.body->setCollisionShape(shape);
        ApplySettings(bi);
        SetBodyPose(bi, b.position, b.rotation, false);
        if (b.inWorld) {
            broadphase.getOverlappingPairCache()->cleanProxyFromPairs(b.body->getBroadphaseHandle(), &dispatcher);
            dynamics.updateSingleAabb(b.body.get());  // bounds out of range stop its simulation
            sleepersKnown = false;
        }
    }
}

// Mass, inertia, damping, gravity, freeze factors and swept collision from the component.
void PhysicsWorld::Impl::ApplySettings(int bi) {
    BodySlot& b = bodies[bi];
    const Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    const bool kinematic = rb.isKinematic_;
    if (kinematic) {
        body.setMassProps(0, btVector3(0, 0, 0));
        body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        const float mass = rb.mass_ > 0 && Finite(rb.mass_) ? rb.mass_ : 1.f;
        btVector3 inertia(0, 0, 0);
        if (b.children.size() == 1)
            colliders[b.children[0]].btShape->calculateLocalInertia(mass, inertia);
        else if (!b.children.empty())
            b.compound->calculateLocalInertia(mass, inertia);
        if (!(inertia.x() > 0 && inertia.y() > 0 && inertia.z() > 0))
            inertia.setValue(mass * 0.1f, mass * 0.1f, mass * 0.1f);
        body.setMassProps(mass, inertia);
        body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        if (b.kinematic || body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
    }
    body.updateInertiaTensor();
    b.kinematic = kinematic;

    int flags = body.getFlags();
    if (rb.useGravity_) {
        flags &= ~BT_DISABLE_WORLD_GRAVITY;
        body.setFlags(flags);
        body.setGravity(dynamics.getGravity());
    } else {
        body.setFlags(flags | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }

    const RigidbodyConstraints c = rb.constraints_;
    body.setLinearFactor(btVector3(HasAny(c, RigidbodyConstraints::FreezePositionX) ? 0.f : 1.f,
                                   HasAny(c, RigidbodyConstraints::FreezePositionY) ? 0.f : 1.f,
                                   HasAny(c, RigidbodyConstraints::FreezePositionZ) ? 0.f : 1.f));
    body.setAngularFactor(btVector3(HasAny(c, RigidbodyConstraints::FreezeRotationX) ? 0.f : 1.f,
                                    HasAny(c, RigidbodyConstraints::FreezeRotationY) ? 0.f : 1.f,
                                    HasAny(c, RigidbodyConstraints::FreezeRotationZ) ? 0.f : 1.f));
    b.dampingDt = 0;  // converted at the next step

    if (rb.detectionMode_ != CollisionDetectionMode::Discrete && !b.children.empty()) {
        float smallest = 1e30f;
        for (int ci : b.children) {
            const Shape& g = colliders[ci].shape;
            const float size = g.kind == geometry::Kind::Box
                                   ? std::min({g.halfExtents.x, g.halfExtents.y, g.halfExtents.z})
                                   : g.radius;
            smallest = std::min(smallest, size);
        }
        body.setCcdMotionThreshold(smallest);
        body.setCcdSweptSphereRadius(smallest * 0.9f);
    } else {
        body.setCcdMotionThreshold(0);
        body.setCcdSweptSphereRadius(0);
    }
}

void PhysicsWorld::Impl::AddBodyToWorld(int bi) {
    BodySlot& b = bodies[bi];
    if (b.inWorld || b.parked) return;
    if (b.kinematic)
        dynamics.addRigidBody(b.body.get(), kKinematic, kMaskKinematic);
    else
        dynamics.addRigidBody(b.body.get(), kDynamic, kMaskDynamic);
    // Adding resets the body's gravity to the world's.
    if (!b.rb->useGravity_) b.body->setGravity(btVector3(0, 0, 0));
    b.inWorld = true;
    if (!b.body->isActive()) sleepersKnown = false;
}

void PhysicsWorld::Impl::RemoveBodyFromWorld(int bi) {
    BodySlot& b = bodies[bi];
    if (!b.inWorld) return;
    // Bullet drops the body's pairs and contacts here but leaves its velocity, so the caller can
    // still read it.
    dynamics.removeRigidBody(b.body.get());
    b.inWorld = false;
}

// Places the body so its object sits at (position, rotation). A teleport also resets the
// previous pose, so a kinematic body does not take the jump as a velocity.
void PhysicsWorld::Impl::SetBodyPose(int bi, const Vector3& position, const Quaternion& rotation, bool teleport) {
    BodySlot& b = bodies[bi];
    const Vector3 comWorld = position + rotation * b.com;
    const Quaternion frameWorld = rotation * b.frameRotation;
    b.position = position;
    b.rotation = rotation;
    b.comWorld = comWorld;
    b.frameWorld = frameWorld;
    const btTransform pose = ToBt(comWorld, frameWorld);
    b.body->setWorldTransform(pose);
    if (teleport || !b.kinematic) b.body->setInterpolationWorldTransform(pose);
}

// Brings a body up to date with its transform and any pending Move. It may run several times
// before a step, since a pending move is kept until WriteBack.
void PhysicsWorld::Impl::SyncBody(int bi) {
    BodySlot& b = bodies[bi];
    const Transform& t = *b.transform;
    const uint64_t version = t.version();
    const bool moved = version != b.version;
    // The usual case: neither the transform nor a Move changed anything, so a sleeping body is
    // left asleep.
    if (!moved && !b.movePending) return;
    b.version = version;
    Vector3 position = b.position;
    Quaternion rotation = b.rotation;
    if (moved) {
        position = t.position();
        rotation = t.rotation();
    }
    const bool hadMove = b.movePending;
    // A pending move wins over a transform changed in the same interval.
    if (b.movePending) {
        position = b.movePosition;
        rotation = b.moveRotation;
    }
    // Bad numbers must not reach the broadphase, where they would spoil the trees. The body keeps
    // its last good position and rotation and stays out until a good pose arrives.
    if (!Finite(position) || !Finite(rotation)) {
        b.movePending = false;
        if (!b.parked) {
            RemoveBodyFromWorld(bi);
            b.parked = true;
        }
        if (!b.reported) {
            b.reported = true;
            Log::Error("Physics: rigid body on '" + b.rb->gameObject().name +
                           "' left out of the simulation: its position or rotation is not a number",
                       b.rb);
        }
        return;
    }
    if (b.parked) {
        // Cleared first because AddBodyToWorld refuses parked bodies. The pose is set before
        // adding, so that the first bounds are right.
        b.parked = false;
        b.reported = false;
        SetBodyPose(bi, position, rotation, true);
        AddBodyToWorld(bi);
    }
    // Moved by someone else (an agent, a script): the transform wins. A kinematic
    // MovePosition travels there during the step instead, pushing what is in the way.
    const bool teleport = !(b.kinematic && hadMove && !b.moveTeleports);
    // After a recovery above this sets the same pose again.
    SetBodyPose(bi, position, rotation, teleport);
    // A sleeping body would ignore its new surroundings, for instance that there is no longer a
    // floor under it.
    if (!b.kinematic) b.body->activate(true);
}

// After the step: dynamic bodies (and kinematic ones moved by MovePosition) write their
// pose to the transform.
void PhysicsWorld::Impl::WriteBack(int bi) {
    BodySlot& b = bodies[bi];
    if (!b.inWorld) return;
    btRigidBody& body = *b.body;
    Vector3 position, comWorld;
    Quaternion rotation, frame;
    bool changed = false;
    if (b.kinematic) {
        if (!b.movePending) return;
        b.movePending = false;
        changed = true;  // the body went there during the step; the transform follows now
        position = b.movePosition;
        rotation = b.moveRotation;
        comWorld = position + rotation * b.com;
        frame = rotation * b.frameRotation;
    } else {
        b.movePending = false;
        if (!body.isActive()) return;
        const btTransform& pose = body.getWorldTransform();
        frame = Quaternion::Normalize(FromBt(pose.getRotation()));
        rotation = Quaternion::Normalize(frame * Quaternion::Inverse(b.frameRotation));
        comWorld = FromBt(pose.getOrigin());
        position = comWorld - rotation * b.com;
        // Frozen axes stay exactly where they were, whatever the solver's rounding.
        const RigidbodyConstraints c = b.rb->constraints_;
        bool corrected = false;
        if ((c & RigidbodyConstraints::FreezeRotation) == RigidbodyConstraints::FreezeRotation) {
            corrected = corrected || !(rotation == b.rotation);
            rotation = b.rotation;
        }
        const RigidbodyConstraints axes[3] = {RigidbodyConstraints::FreezePositionX,
                                              RigidbodyConstraints::FreezePositionY,
                                              RigidbodyConstraints::FreezePositionZ};
        for (int i = 0; i < 3; ++i) {
            if (!HasAny(c, axes[i])) continue;
            if (Axis(position, i) != Axis(b.position, i)) corrected = true;
            SetAxis(position, i, Axis(b.position, i));
        }
        if (corrected) {
            comWorld = position + rotation * b.com;
            frame = rotation * b.frameRotation;
            body.setWorldTransform(ToBt(comWorld, frame));
            body.setInterpolationWorldTransform(body.getWorldTransform());
        }
    }
    if (!Finite(position) || !Finite(rotation)) return;  // caught before the next step
    changed = changed || !(position.x == b.position.x && position.y == b.position.y && position.z == b.position.z &&
                           rotation.x == b.rotation.x && rotation.y == b.rotation.y && rotation.z == b.rotation.z &&
                           rotation.w == b.rotation.w);
    b.position = position;
    b.rotation = rotation;
    b.comWorld = comWorld;
    b.frameWorld = frame;
    if (!changed) return;
    Transform& t = *b.transform;
    t.SetPositionAndRotation(position, rotation);
    b.version = t.version();
    RefreshAttached(bi);
}

// The body's own write moved its colliders too: note their versions so the next step does
// not take the move for someone else's, and carry its triggers along.
void PhysicsWorld::Impl::RefreshAttached(int bi) {
    // SyncAll took in outside changes just before the step, so the versions noted here stand for
    // the body's own move.
    BodySlot& b = bodies[bi];
    for (int ci : b.parts) colliders[ci].version = colliders[ci].transform->version();
    // Parts need no placing because they move with the body's shape. Triggers have their own
    // Bullet objects and are moved one by one.
    for (int ci : b.triggers) {
        ColliderSlot& s = colliders[ci];
        s.version = s.transform->version();
        Vector3 centre, scale;
        Quaternion rotation;
        if (!s.parked && ReadPose(s, centre, rotation, scale)) PlaceOwnObject(ci, centre, rotation);
    }
}

void PhysicsWorld::Impl::ReleaseBody(int bi) {
    BodySlot& b = bodies[bi];
    RemoveBodyFromWorld(bi);
    // The body and compound stay for the slot's next use (Add builds them afresh in place).
    b.parts.clear();
    b.children.clear();
    b.triggers.clear();
    b.rb = nullptr;
    b.parked = b.reported = b.movePending = false;
    freeBodies.push_back(bi);
}

// ---------------------------------------------------------------- the step

void PhysicsWorld::Impl::SyncAll() {
    // Bodies come first. SyncCollider may call BuildBody, which places the body at b.position, so
    // that value has to be current or the body would jump back to its old pose.
    for (int bi = 0; bi < int(bodies.size()); ++bi)
        if (bodies[bi].rb) SyncBody(bi);
    for (int ci = 0; ci < int(colliders.size()); ++ci)
        if (colliders[ci].collider) SyncCollider(ci);
}

void PhysicsWorld::Impl::Step(float dt) {
    dynamics.maxDepenetrationVelocity = world.application().maxDepenetrationVelocity;
    for (BodySlot& b : bodies) {
        if (!b.rb || !b.inWorld) continue;
        b.preVelocity = FromBt(b.body->getLinearVelocity());
        if (b.dampingDt != dt && dt > 0) {
            // Drag d slows a body by 1 / (1 + d dt) per step; Bullet damps by (1 - x)^dt.
            auto convert = [dt](float drag) {
                if (!(drag > 0)) return 0.f;
                return 1.f - std::pow(1.f / (1.f + drag * dt), 1.f / dt);
            };
            b.body->setDamping(convert(b.rb->drag_), convert(b.rb->angularDrag_));
            b.dampingDt = dt;
        }
    }
    dynamics.stepSimulation(dt, 0, dt);
    sleepersKnown = false;
    for (int bi = 0; bi < int(bodies.size()); ++bi)
        if (bodies[bi].rb) WriteBack(bi);
}

// Turns Bullet's manifolds into a sorted list of touching collider pairs, one contact for each,
// and queues an event for each pair that was not touching after the last step. No callbacks run
// here, so references to slots stay valid throughout.
void PhysicsWorld::Impl::CollectContacts() {
    touching.clear();
    for (int i = 0, n = dispatcher.getNumManifolds(); i < n; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        // Without a compound on either side every point names the same pair.
        auto compound = [this](const btCollisionObject* o) {
            const int ui = o->getUserIndex();
            return ui < 0 && bodies[size_t(-1 - ui)].children.size() > 1;
        };
        const bool perPoint = compound(o0) || compound(o1);
        int lastA = -1, lastB = -1;
        for (int k = 0; k < points; ++k) {
            const btManifoldPoint& p = m->getContactPoint(k);
            // Bullet keeps points for shapes that are merely close, so the distance decides what
            // counts as contact.
            if (p.getDistance() > kTouchDistance) continue;
            const int c0 = ColliderOf(o0, p.m_index0);
            const int c1 = ColliderOf(o1, p.m_index1);
            // Skips a side that cannot be named and a pair just recorded. Repeats that do not
            // follow one another are removed after the sort.
            if (c0 < 0 || c1 < 0 || c0 == c1 || (c0 == lastA && c1 == lastB)) continue;
            lastA = c0;
            lastB = c1;
            Contact c;
            const Vector3 normal = FromBt(p.m_normalWorldOnB);  // from body1 towards body0
            c.point = FromBt((p.m_positionWorldOnA + p.m_positionWorldOnB) * 0.5f);
            const bool inOrder = c0 < c1;
            // Example: c0 = 9 and c1 = 4 give a = 4 and b = 9. Bullet's normal points from 4
            // towards 9, which is from a to b, so it is flipped to keep the rule that it points
            // from b to a.
            c.a = inOrder ? c0 : c1;
            c.b = inOrder ? c1 : c0;
            c.normal = inOrder ? normal : -normal;
            touching.push_back(c);
            if (!perPoint) break;
        }
    }
    // Several manifolds can name the same pair. Sorting brings equal keys together so that unique
    // leaves one of them, and the keys copied from this list come out sorted for the next step's
    // search.
    std::sort(touching.begin(), touching.end(), [](const Contact& x, const Contact& y) { return x.key() < y.key(); });
    touching.erase(std::unique(touching.begin(), touching.end(),
                               [](const Contact& x, const Contact& y) { return x.key() == y.key(); }),
                   touching.end());
    events.clear();
    scratchKeys.clear();
    for (const Contact& c : touching) {
        const uint64_t key = c.key();
        scratchKeys.push_back(key);
        // Touching before and still touching: the key is carried over, but there is no new event.
        if (std::binary_search(previous.begin(), previous.end(), key)) continue;
        const ColliderSlot& a = colliders[c.a];
        const ColliderSlot& b = colliders[c.b];
        PendingEvent e;
        e.a = c.a;
        e.b = c.b;
        e.colliderA = a.collider;
        e.colliderB = b.collider;
        e.idA = a.id;
        e.idB = b.id;
        auto owner = [this](const ColliderSlot& s) -> GameObject* {
            // Only colliders attached to a body on another object have a second object to tell.
            if (s.body < 0) return nullptr;
            GameObject& go = bodies[s.body].rb->gameObject();
            return &go == &s.collider->gameObject() ? nullptr : &go;
        };
        e.ownerA = owner(a);
        e.ownerB = owner(b);
        e.ownerIdA = e.ownerA ? e.ownerA->GetId() : ObjectId{};
        e.ownerIdB = e.ownerB ? e.ownerB->GetId() : ObjectId{};
        e.trigger = a.role == Role::StaticTrigger || a.role == Role::BodyTrigger || b.role == Role::StaticTrigger ||
                    b.role == Role::BodyTrigger;
        e.point = c.point;
        e.normal = c.normal;
        // Static colliders and kinematic bodies count as standing still in the reported relative
        // velocity, even when a kinematic body was moving.
        e.velocityA = a.body >= 0 && !bodies[a.body].kinematic ? bodies[a.body].preVelocity : Vector3::zero;
        e.velocityB = b.body >= 0 && !bodies[b.body].kinematic ? bodies[b.body].preVelocity : Vector3::zero;
        events.push_back(e);
    }
    // Done before Deliver, so a callback that removes a collider purges its keys from the list the
    // next step will read.
    previous.swap(scratchKeys);
}

void PhysicsWorld::Impl::Deliver() {
    // A callback can disable colliders: an event starts only while both ends are still in the
    // simulation. Once started, both sides hear of it (the pair did touch in this step).
    auto exists = [this](Collider* c, ObjectId id) { return world.Resolve(id) == c; };
    auto live = [this, &exists](int slot, Collider* c, ObjectId id) {
        return slot < int(colliders.size()) && colliders[slot].collider == c && exists(c, id);
    };
    for (size_t i = 0; i < events.size(); ++i) {
        const PendingEvent e = events[i];
        if (!live(e.a, e.colliderA, e.idA) || !live(e.b, e.colliderB, e.idB)) continue;
        Collider& a = *e.colliderA;
        Collider& b = *e.colliderB;
        if (e.trigger) {
            Notify(a, e.ownerA, e.ownerIdA,
                   [&](Behaviour& x) { world.SafeCall(x, "OnTriggerEnter", [&] { x.OnTriggerEnter(b); }); });
            if (!exists(e.colliderB, e.idB) || !exists(e.colliderA, e.idA)) continue;
            Notify(b, e.ownerB, e.ownerIdB,
                   [&](Behaviour& x) { world.SafeCall(x, "OnTriggerEnter", [&] { x.OnTriggerEnter(a); }); });
        } else {
            Collision forA{&b, &b.gameObject(), e.velocityA - e.velocityB, e.point, e.normal};
            Notify(a, e.ownerA, e.ownerIdA,
                   [&](Behaviour& x) { world.SafeCall(x, "OnCollisionEnter", [&] { x.OnCollisionEnter(forA); }); });
            if (!exists(e.colliderB, e.idB) || !exists(e.colliderA, e.idA)) continue;
            Collision forB{&a, &a.gameObject(), e.velocityB - e.velocityA, e.point, -e.normal};
            Notify(b, e.ownerB, e.ownerIdB,
                   [&](Behaviour& x) { world.SafeCall(x, "OnCollisionEnter", [&] { x.OnCollisionEnter(forB); }); });
        }
    }
    events.clear();
}

// ---------------------------------------------------------------- queries

// The part of the ray inside the bounds of everything simulated (grown by the sphere's
// radius): an infinite ray becomes a finite one, a ray missing the scene costs nothing.
bool PhysicsWorld::Impl::ClipToWorld(const Vector3& origin, const Vector3& direction, float radius, float& start,
                                     float& end) const {
    btVector3 min, max;
    // The extra 0.1 leaves room for rounding and keeps flat bounds from having no thickness.
    broadphase.getBroadphaseAabb(min, max);
    const Vector3 lo = FromBt(min) - Vector3(radius + 0.1f, radius + 0.1f, radius + 0.1f);
    const Vector3 hi = FromBt(max) + Vector3(radius + 0.1f, radius + 0.1f, radius + 0.1f);
    // Starts at 0, so whatever lies behind the origin is cut away. start and end are written only
    // on success.
    float t0 = 0, t1 = end;
    for (int i = 0; i < 3; ++i) {
        const float o = Axis(origin, i), d = Axis(direction, i);
        // The ray runs parallel to these two planes, so it is between them for its whole length or
        // not at all. Dividing by such a small number would be useless.
        if (std::fabs(d) < 1e-12f) {
            if (o < Axis(lo, i) || o > Axis(hi, i)) return false;
            continue;
        }
        // Example along x: origin -10, direction +1 and grown bounds of -1.1 to 1.1 give 8.9 and
        // 11.1. A ray of length 100 is then cut to the part from 8.9 to 11.1.
        float a = (Axis(lo, i) - o) / d, b = (Axis(hi, i) - o) / d;
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) return false;
    }
    start = t0;
    end = t1;
    return true;
}

// Takes broadphase candidates along a ray and keeps the exact hits: the closest (with the
// reach shrinking to it) or, for RaycastAll, every one.
struct PhysicsWorld::Impl::SweepCallback : btBroadphaseRayCallback {
    const Impl* impl = nullptr;
    Vector3 origin, direction;
    float radius = 0, reach = 0;
    int layerMask = 0;
    bool hitTriggers = true;
    bool all = false;  // every hit (into `hits`) rather than the closest
    std::vector<RaycastHit>* hits = nullptr;
    bool found = false;
    RaycastHit best;

    void Prepare(const Vector3& from, const Vector3& to) {
        const btVector3 d = ToBt(to - from).normalized();
        m_rayDirectionInverse.setValue(d.x() == 0 ? BT_LARGE_FLOAT : 1.f / d.x(),
                                       d.y() == 0 ? BT_LARGE_FLOAT : 1.f / d.y(),
                                       d.z() == 0 ? BT_LARGE_FLOAT : 1.f / d.z());
        m_signs[0] = m_rayDirectionInverse.x() < 0;
        m_signs[1] = m_rayDirectionInverse.y() < 0;
        m_signs[2] = m_rayDirectionInverse.z() < 0;
        m_lambda_max = d.dot(ToBt(to - from));
    }

    void Test(int ci) {
        const ColliderSlot& s = impl->colliders[ci];
        if (!impl->Accepts(s, layerMask, hitTriggers)) return;
        geometry::SweepHit h;
        // For the closest hit the reach shrinks to the best so far, so the exact test can turn
        // away farther shapes early. When collecting all hits it stays at full length.
        const float limit = all || !found ? reach : std::min(reach, best.distance);
        if (!geometry::Sweep(impl->WorldShape(s), origin, direction, radius, limit, h)) return;
        RaycastHit hit{s.collider, h.point, h.normal, h.distance};
        if (all) {
            hits->push_back(hit);
        } else if (!found || h.distance < best.distance) {
            best = hit;
            found = true;
        }
    }

    bool process(const btBroadphaseProxy* proxy) override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const int ui = o->getUserIndex();
        if (ui >= 0) {
            Test(ui);
        } else {
            // A body has one broadphase box for all its parts, so each child gets its own exact
            // test and its own layer and trigger check.
            for (int ci : impl->bodies[-1 - ui].children) Test(ci);
        }
        return true;
    }
};

// The closest hit in one walk of both broadphase trees: the nearer child first, and a node
// is left out once it starts beyond the best hit so far, so the ray shortens as hits come in.
// Bullet's own walk keeps the full ray to the end, so a long aim ray would pay for every
// collider along it (marching the ray in growing pieces helps; this helps more).
void PhysicsWorld::Impl::SweepNearest(SweepCallback& cb) {
    const float origin[3] = {cb.origin.x, cb.origin.y, cb.origin.z};
    float inverse[3];
    for (int i = 0; i < 3; ++i) {
        const float d = Axis(cb.direction, i);
        // A direction component of nearly zero gets a huge inverse in place of a division by zero.
        // An origin outside that pair of planes then gives an entry far beyond any reach, and one
        // inside puts no limit on the ray.
        inverse[i] = std::fabs(d) > 1e-20f ? 1.f / d : (d < 0 ? -1e30f : 1e30f);
    }
    const float r = cb.radius;
    auto limit = [&cb] { return cb.found ? std::min(cb.reach, cb.best.distance) : cb.reach; };
    // Slab test against a node's box grown by the sphere's radius. It gives the distance at which
    // the ray enters, or 0 when it starts inside. Growing the box keeps its corners square, so it
    // can let extra candidates through, which the exact test then decides.
    auto enter = [&](const btDbvtVolume& v, float reach, float& t) {
        float tmin = 0, tmax = reach;
        for (int i = 0; i < 3; ++i) {
            float t0 = (v.Mins()[i] - r - origin[i]) * inverse[i];
            float t1 = (v.Maxs()[i] + r - origin[i]) * inverse[i];
            if (t0 > t1) std::swap(t0, t1);
            tmin = std::max(tmin, t0);
            tmax = std::min(tmax, t1);
            if (tmin > tmax) return false;
        }
        t = tmin;
        return true;
    };
    walk.clear();
    // The broadphase keeps two trees, and an object can be in either one, so both roots go on the
    // same stack.
    for (const btDbvt& set : broadphase.m_sets) {
        float t;
        if (set.m_root && enter(set.m_root->volume, limit(), t)) walk.push_back({set.m_root, t});
    }
    while (!walk.empty()) {
        const Pending p = walk.back();
        walk.pop_back();
        const float reach = limit();
        // The entry was pushed under an older, longer limit. With a hit now at 5, a node entered
        // at 8 is dropped together with everything below it.
        if (p.t > reach) continue;
        if (p.node->isleaf()) {
            // A leaf's data is the broadphase proxy, so the callback that rayTest would call can
            // be used unchanged and updates the best hit read by limit().
            cb.process(static_cast<const btBroadphaseProxy*>(p.node->data));
            continue;
        }
        const btDbvtNode* a = p.node->childs[0];
        const btDbvtNode* b = p.node->childs[1];
        float ta = 0, tb = 0;
        const bool hitA = enter(a->volume, reach, ta);
        const bool hitB = enter(b->volume, reach, tb);
        // After the swap a is the nearer child. Hits found there first shorten the reach and often
        // spare the walk through b.
        if (hitA && hitB && tb < ta) {
            std::swap(a, b);
            std::swap(ta, tb);
        }
        // Farther pushed first, so the nearer is walked first.
        if (hitB) walk.push_back({b, tb});
        if (hitA) walk.push_back({a, ta});
    }
}

// ============================================================================ PhysicsWorld

PhysicsWorld::PhysicsWorld(World& world) : impl_(std::make_unique<Impl>(world)) {
    static_cast<void>(kBulletMemoryInstalled);
}

// Defined here, where Impl is a complete type, because destroying the unique_ptr needs its
// definition.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::OnFixedStep(World&, float fixedDelta) {
    impl_->FlushDeferred();
    impl_->SyncAll();
    impl_->Step(fixedDelta);
    impl_->CollectContacts();
    impl_->Deliver();
}

void PhysicsWorld::HashState(World&, uint64_t& hash) const {
    impl_->FlushDeferred();
    auto mix = [&hash](float f) {
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        hash = (hash ^ bits) * 1099511628211ull;
    };
    for (const BodySlot& b : impl_->bodies) {
        if (!b.rb || !b.inWorld) continue;
        const btVector3 v = b.body->getLinearVelocity(), w = b.body->getAngularVelocity();
        for (float f : {v.x(), v.y(), v.z(), w.x(), w.y(), w.z()}) mix(f);
    }
}

Vector3 PhysicsWorld::gravity() const { return FromBt(impl_->dynamics.getGravity()); }

void PhysicsWorld::gravity(const Vector3& value) {
    if (!Finite(value)) {
        Log::Error("Physics.gravity: " + Text(value) + " is not a number; gravity unchanged");
        return;
    }
    // Awake bodies that use gravity are updated by this call, and bodies added later take the new
    // value from the world.
    impl_->dynamics.setGravity(ToBt(value));
    // Bullet only updates awake bodies; sleeping ones must fall the same way when woken.
    for (BodySlot& b : impl_->bodies)
        if (b.rb && b.body && b.rb->useGravity_) b.body->setGravity(ToBt(value));
}

void PhysicsWorld::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (layer1 < 0 || layer1 >= 32 || layer2 < 0 || layer2 >= 32) {
        Log::Error("Physics.IgnoreLayerCollision: layers " + std::to_string(layer1) + " and " + std::to_string(layer2) +
                   " must be in 0..31");
        return;
    }
    // Set in both directions to keep the matrix symmetric, since PairAllowed looks at one row
    // only. Ignoring layers 3 and 5 sets bit 5 of row 3 and bit 3 of row 5.
    auto set = [&](int a, int b) {
        if (ignore)
            impl_->ignoreMatrix[a] |= 1u << b;
        else
            impl_->ignoreMatrix[a] &= ~(1u << b);
    };
    set(layer1, layer2);
    set(layer2, layer1);
    if (!ignore) return;
    // Pairs already found stay until dropped: drop the ones the matrix now forbids.
    struct Drop : btOverlapCallback {
        const Impl* impl;
        bool processOverlap(btBroadphasePair& pair) override {
            // Returning true tells Bullet to remove the pair, hence the negation.
            return !impl->PairAllowed(static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject),
                                      static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject));
        }
    } drop;
    drop.impl = impl_.get();
    impl_->broadphase.getOverlappingPairCache()->processAllOverlappingPairs(&drop, &impl_->dispatcher);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layer1, int layer2) const {
    // Layers outside the matrix are never ignored, which matches PairAllowed.
    if (layer1 < 0 || layer1 >= 32 || layer2 < 0 || layer2 >= 32) return false;
    return (impl_->ignoreMatrix[layer1] >> layer2) & 1u;
}

void PhysicsWorld::SyncTransforms() {
    impl_->FlushDeferred();
    impl_->SyncAll();
}

// A ray is a sphere cast of radius 0, so both go through the same walk and the same exact test.
bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                           bool hitTriggers, RaycastHit* hit) {
    return SphereCast(origin, 0, direction, maxDistance, layerMask, hitTriggers, hit);
}

bool PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                              int layerMask, bool hitTriggers, RaycastHit* hit) {
    impl_->FlushDeferred();
    Impl::SweepCallback cb;
    cb.impl = impl_.get();
    cb.origin = origin;
    cb.direction = direction;
    cb.radius = radius;
    cb.layerMask = layerMask;
    cb.hitTriggers = hitTriggers;
    cb.reach = maxDistance;
    impl_->SweepNearest(cb);
    if (cb.found && hit) *hit = cb.best;
    return cb.found;
}

void PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                              bool hitTriggers, std::vector<RaycastHit>& out) {
    impl_->FlushDeferred();
    float start = 0, end = maxDistance;
    if (!impl_->ClipToWorld(origin, direction, 0, start, end) || end - start < 1e-6f) return;
    const size_t first = out.size();
    Impl::SweepCallback cb;
    cb.impl = impl_.get();
    cb.origin = origin;
    cb.direction = direction;
    cb.layerMask = layerMask;
    cb.hitTriggers = hitTriggers;
    cb.all = true;
    cb.hits = &out;
    cb.reach = end;
    const Vector3 from = origin + direction * start, to = origin + direction * end;
    cb.Prepare(from, to);
    impl_->broadphase.rayTest(ToBt(from), ToBt(to), cb);
    std::sort(out.begin() + long(first), out.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
}

namespace {

// Broadphase boxes touching the sphere's bounds, then the exact sphere test on each collider.
template <class Impl, class Sink>
struct OverlapCallback : btBroadphaseAabbCallback {
    OverlapCallback(const Impl& impl, const Vector3& centre, float radius, int layerMask, bool hitTriggers, Sink sink)
        : impl(&impl), centre(centre), radius(radius), layerMask(layerMask), hitTriggers(hitTriggers), sink(sink) {}
    const Impl* impl;
    Vector3 centre;
    float radius;
    int layerMask;
    bool hitTriggers;
    Sink sink;
    // The cheap checks for layer, trigger and parking come first. The sink then gets each collider
    // that really meets the sphere, in the order the trees give them.
    void Test(int ci) {
        const ColliderSlot& s = impl->colliders[ci];
        if (impl->Accepts(s, layerMask, hitTriggers) && geometry::Overlaps(impl->WorldShape(s), centre, radius))
            sink(s.collider);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const int ui = o->getUserIndex();
        if (ui >= 0) {
            Test(ui);
        } else {
            for (int ci : impl->bodies[size_t(-1 - ui)].children) Test(ci);
        }
        return true;
    }
};

template <class Impl, class Sink>
void Overlap(Impl& impl, const Vector3& centre, float radius, int layerMask, bool hitTriggers, Sink sink) {
    OverlapCallback<Impl, Sink> cb(impl, centre, radius, layerMask, hitTriggers, sink);
    // The broadphase is asked with the cube around the sphere, so its corners bring in candidates
    // that the exact test turns away.
    const btVector3 c = ToBt(centre), r(radius, radius, radius);
    impl.broadphase.aabbTest(c - r, c + r, cb);
}

}  // namespace

int PhysicsWorld::OverlapSphere(const Vector3& centre, float radius, int layerMask, bool hitTriggers,
                                std::span<Collider*> results) {
    impl_->FlushDeferred();
    int found = 0;
    Overlap(*impl_, centre, radius, layerMask, hitTriggers, [&](Collider* c) {
        if (found < int(results.size())) results[size_t(found)] = c;
        ++found;
    });
    return found;
}

void PhysicsWorld::OverlapSphere(const Vector3& centre, float radius, int layerMask, bool hitTriggers,
                                 std::vector<Collider*>& out) {
    impl_->FlushDeferred();
    Overlap(*impl_, centre, radius, layerMask, hitTriggers, [&](Collider* c) { out.push_back(c); });
}

int PhysicsWorld::colliderCount() const {
    impl_->FlushDeferred();
    int n = impl_->simulatedColliders;
    for (const BodySlot& b : impl_->bodies)
        if (b.rb && b.inWorld) n += int(b.children.size());
    return n;
}

int PhysicsWorld::bodyCount() const {
    impl_->FlushDeferred();
    int n = 0;
    for (const BodySlot& b : impl_->bodies)
        if (b.rb && b.inWorld) ++n;
    return n;
}

// ---------------------------------------------------------------- components

void PhysicsWorld::Add(Collider& collider) {
    if (collider.handle_ >= 0) return;
    const int ci = impl_->NewColliderSlot();
    ColliderSlot& s = impl_->colliders[ci];
    // Made afresh in place (a free slot holds no shape or object any more): assigning a
    // fresh one built it on the stack first and copied it over.
    std::destroy_at(&s);
    std::construct_at(&s);
    s.collider = &collider;
    s.transform = &collider.transform();
    s.id = collider.GetId();
    collider.handle_ = ci;
    if (impl_->BodyDue(collider)) {
        s.deferred = true;
        impl_->deferredColliders.push_back(ci);
        return;
    }
    impl_->Attach(ci);
}

void PhysicsWorld::Remove(Collider& collider) {
    const int ci = collider.handle_;
    if (ci < 0) return;
    ColliderSlot& s = impl_->colliders[ci];
    if (s.deferred) {
        s.deferred = false;
        std::erase(impl_->deferredColliders, ci);
    } else {
        impl_->Detach(ci);
        impl_->PurgePairs(ci);
    }
    s.object.reset();
    s.btShape.reset();
    s.collider = nullptr;
    s.id = {};
    impl_->freeColliders.push_back(ci);
    collider.handle_ = -1;
}

void PhysicsWorld::Refresh(Collider& collider) {
    const int ci = collider.handle_;
    if (ci < 0) return;
    ColliderSlot& s = impl_->colliders[ci];
    if (s.deferred) return;  // its attachment reads the new values
    const bool trigger = s.role == Role::StaticTrigger || s.role == Role::BodyTrigger;
    if (trigger != collider.isTrigger()) {
        // A new role: its old pairs end, and it enters again what it touches.
        impl_->Detach(ci);
        impl_->PurgePairs(ci);
        impl_->Attach(ci);
        return;
    }
    // New sizes or centre: rebuilt in place, keeping its pairs.
    s.version = 0;
    s.dirty = true;
    impl_->SyncCollider(ci);
}

void PhysicsWorld::Add(Rigidbody& rb) {
    if (rb.handle_ >= 0) return;
    const int bi = impl_->NewBodySlot();
    BodySlot& b = impl_->bodies[bi];
    // A reused slot keeps its lists' storage and its Bullet objects' memory: bullets come and
    // go with every shot.
    std::unique_ptr<btCompoundShape> compound = std::move(b.compound);
    std::unique_ptr<btRigidBody> body = std::move(b.body);
    std::vector<int> parts = std::move(b.parts), children = std::move(b.children), triggers = std::move(b.triggers);
    std::destroy_at(&b);
    std::construct_at(&b);
    parts.clear();
    children.clear();
    triggers.clear();
    b.parts = std::move(parts);
    b.children = std::move(children);
    b.triggers = std::move(triggers);
    b.rb = &rb;
    b.transform = &rb.transform();
    b.id = rb.GetId();
    if (compound) {
        while (compound->getNumChildShapes() > 0) compound->removeChildShapeByIndex(compound->getNumChildShapes() - 1);
    } else {
        compound = std::make_unique<btCompoundShape>(false);
    }
    b.compound = std::move(compound);
    btRigidBody::btRigidBodyConstructionInfo info(1.f, nullptr, b.compound.get());
    info.m_friction = kFriction;
    info.m_linearSleepingThreshold = kSleepLinear;
    info.m_angularSleepingThreshold = kSleepAngular;
    if (body) {
        // A new body in the old one's memory: nothing of the old body's state survives.
        body->~btRigidBody();
        new (body.get()) btRigidBody(info);
        b.body = std::move(body);
    } else {
        b.body = std::make_unique<btRigidBody>(info);
    }
    b.body->setUserIndex(-1 - bi);
    rb.handle_ = bi;
    const Transform& t = rb.transform();
    b.position = t.position();
    b.rotation = t.rotation();
    b.version = t.version();
    b.kinematic = rb.isKinematic_;
    // Colliders below that now belong to this body leave their old role.
    std::vector<Collider*>& below = impl_->colliderScratch;
    below.clear();
    detail::CollectInChildren<Collider>(rb.transform(), false, below, false);
    impl_->bodyBeingAdded = bi;
    for (Collider* c : below) {
        if (c->handle_ < 0) continue;
        if (impl_->FindOwnerBody(*c, -1) != bi) continue;
        if (impl_->colliders[c->handle_].deferred) {
            std::erase(impl_->deferredColliders, c->handle_);
            impl_->AttachDeferred(c->handle_);
            continue;
        }
        impl_->Detach(c->handle_);
        impl_->Attach(c->handle_);
    }
    impl_->bodyBeingAdded = -1;
    impl_->BuildBody(bi);
    if (!Finite(b.position) || !Finite(b.rotation)) {
        b.version = 0;  // parked and reported by the next sync
        b.parked = true;
        return;
    }
    impl_->SetBodyPose(bi, b.position, b.rotation, true);
    impl_->AddBodyToWorld(bi);
    SetVelocity(rb, rb.velocity_, false);
    SetVelocity(rb, rb.angularVelocity_, true);
}

void PhysicsWorld::Remove(Rigidbody& rb) {
    const int bi = rb.handle_;
    if (bi < 0) return;
    BodySlot& b = impl_->bodies[bi];
    if (b.inWorld) {
        // Kept in the component, so that adding the body again continues with the same motion.
        rb.velocity_ = FromBt(b.body->getLinearVelocity());
        rb.angularVelocity_ = FromBt(b.body->getAngularVelocity());
    }
    // A copy, because the loop below erases from both lists.
    std::vector<int> attached = b.parts;
    attached.insert(attached.end(), b.triggers.begin(), b.triggers.end());
    impl_->RemoveBodyFromWorld(bi);
    // Cleared before the loop, so that Attach finds an outer body or none, but not this one.
    rb.handle_ = -1;
    for (int ci : attached) {
        ColliderSlot& s = impl_->colliders[ci];
        Collider& c = *s.collider;
        // Going away with the body (destroyed or deactivated): its own OnDisable follows.
        const bool leaving = c.IsDestroyPending() || !c.gameObject().activeInHierarchy();
        if (s.role == Role::Part) {
            // Erased directly and not through Detach, which would rebuild this dying body once for
            // each part.
            std::erase(b.parts, ci);
        } else {
            std::erase(b.triggers, ci);
            impl_->RemoveOwnObject(ci);
        }
        s.body = -1;
        // With this role and no object in the world, the Detach inside Remove has nothing left to
        // take out.
        s.role = Role::Static;  // detached, out of the world
        if (leaving) {
            Remove(c);
        } else {
            impl_->Attach(ci);
        }
    }
    impl_->ReleaseBody(bi);
}

// Applies changed settings to a registered body. A change between kinematic and dynamic also needs
// other broadphase groups, so the body leaves the world and comes back.
void PhysicsWorld::Refresh(Rigidbody& rb) {
    const int bi = rb.handle_;
    if (bi < 0) return;
    BodySlot& b = impl_->bodies[bi];
    // Compared before ApplySettings, which overwrites b.kinematic.
    const bool regroup = b.kinematic != rb.isKinematic_;
    if (regroup) impl_->RemoveBodyFromWorld(bi);
    impl_->ApplySettings(bi);
    if (regroup) {
        // Resets the previous pose too, so a body that has just become kinematic does not start
        // with a velocity left over from its last motion.
        impl_->SetBodyPose(bi, b.position, b.rotation, true);
        impl_->AddBodyToWorld(bi);
    }
    if (b.inWorld) b.body->activate(true);
}

Rigidbody* PhysicsWorld::AttachedBody(const Collider& collider) const {
    if (collider.handle_ < 0) return nullptr;
    impl_->FlushDeferred();
    const int bi = impl_->colliders[collider.handle_].body;
    return bi >= 0 ? impl_->bodies[bi].rb : nullptr;
}

bool PhysicsWorld::IsSimulated(const Collider& collider) const {
    if (collider.handle_ < 0) return false;
    impl_->FlushDeferred();
    const ColliderSlot& s = impl_->colliders[collider.handle_];
    if (s.parked) return false;
    return s.role == Role::Part ? impl_->bodies[s.body].inWorld : s.inWorld;
}

// While the body is out of the world, the component's stored values stand in for Bullet's.
Vector3 PhysicsWorld::GetVelocity(const Rigidbody& rb, bool angular) const {
    if (rb.handle_ < 0) return angular ? rb.angularVelocity_ : rb.velocity_;
    const BodySlot& b = impl_->bodies[rb.handle_];
    if (!b.inWorld) return angular ? rb.angularVelocity_ : rb.velocity_;
    return FromBt(angular ? b.body->getAngularVelocity() : b.body->getLinearVelocity());
}

void PhysicsWorld::SetVelocity(Rigidbody& rb, const Vector3& value, bool angular) {
    if (rb.handle_ < 0) return;
    BodySlot& b = impl_->bodies[rb.handle_];
    if (b.kinematic) return;  // a kinematic body's velocity comes from its moves
    const btVector3 factor = angular ? b.body->getAngularFactor() : b.body->getLinearFactor();
    // Frozen axes are zeroed here, because Bullet does not apply its factors when a velocity is
    // set directly.
    const btVector3 v = ToBt(value) * factor;
    if (angular)
        b.body->setAngularVelocity(v);
    else
        b.body->setLinearVelocity(v);
    // Setting a velocity of zero does not wake a sleeping body, so a script may do it on each step
    // without keeping the body awake.
    if (b.inWorld && !v.fuzzyZero()) b.body->activate(true);
}

void PhysicsWorld::ApplyForce(Rigidbody& rb, const Vector3& value, ForceMode mode, bool torque) {
    const int bi = rb.handle_;
    if (bi < 0) {
        // Not simulated yet: the instant modes still change the velocity it will start with.
        if (mode == ForceMode::VelocityChange || mode == ForceMode::Impulse) {
            // An impulse is divided by the mass and a velocity change is not: an impulse of 10 on
            // mass 2 adds 5. Force and Acceleration need a time step to act over, so they do
            // nothing here.
            const float scale = mode == ForceMode::Impulse && rb.mass_ > 0 ? 1.f / rb.mass_ : 1.f;
            (torque ? rb.angularVelocity_ : rb.velocity_) += value * scale;
        }
        return;
    }
    BodySlot& b = impl_->bodies[bi];
    if (b.kinematic || !b.inWorld) return;
    btRigidBody& body = *b.body;
    const btVector3 v = ToBt(value);
    if (!torque) {
        const float mass = body.getInvMass() > 0 ? 1.f / body.getInvMass() : 0.f;
        switch (mode) {
            case ForceMode::Force: body.applyCentralForce(v); break;
            // Bullet divides forces by the mass, so multiplying first leaves the plain
            // acceleration. Force and Acceleration add up until the next step uses them; the other
            // two modes act at once.
            case ForceMode::Acceleration: body.applyCentralForce(v * mass); break;
            case ForceMode::Impulse: body.applyCentralImpulse(v); break;
            case ForceMode::VelocityChange:
                body.setLinearVelocity(body.getLinearVelocity() + v * body.getLinearFactor());
                break;
        }
    } else {
        const btMatrix3x3& invInertia = body.getInvInertiaTensorWorld();
        const bool invertible = std::fabs(invInertia.determinant()) > 1e-12f;
        switch (mode) {
            case ForceMode::Force: body.applyTorque(v); break;
            case ForceMode::Acceleration:
                // Torque is inertia times angular acceleration, and the inertia is the inverse of
                // what Bullet keeps. A matrix that cannot be inverted is skipped.
                if (invertible) body.applyTorque(invInertia.inverse() * v);
                break;
            case ForceMode::Impulse: body.applyTorqueImpulse(v); break;
            case ForceMode::VelocityChange:
                body.setAngularVelocity(body.getAngularVelocity() + v * body.getAngularFactor());
                break;
        }
    }
    // A sleeping body would not respond to the force. A zero value leaves it asleep.
    if (!v.fuzzyZero()) body.activate(true);
}

void PhysicsWorld::Move(Rigidbody& rb, const Vector3* position, const Quaternion* rotation) {
    const int bi = rb.handle_;
    if (bi < 0) {
        // Without a simulated body there is no step to travel in, so the transform is set at once.
        if (position) rb.transform().position(*position);
        if (rotation) rb.transform().rotation(*rotation);
        return;
    }
    BodySlot& b = impl_->bodies[bi];
    // The first call starts from the current pose, so moving only the position keeps the rotation.
    // Later calls before the step change just what they pass: a position and then a rotation
    // combine, and of two positions the last wins.
    if (!b.movePending) {
        b.movePosition = b.position;
        b.moveRotation = b.rotation;
    }
    if (position) b.movePosition = *position;
    if (rotation) b.moveRotation = Quaternion::Normalize(*rotation);
    b.movePending = true;
    // Decided at the time of the call, so a body made kinematic before the next sync is still
    // placed directly.
    b.moveTeleports = !b.kinematic;
}

void PhysicsWorld::SetSleeping(Rigidbody& rb, bool sleeping) {
    if (rb.handle_ < 0) return;
    BodySlot& b = impl_->bodies[rb.handle_];
    if (b.kinematic || !b.inWorld) return;
    if (sleeping) {
        b.body->setLinearVelocity(btVector3(0, 0, 0));
        b.body->setAngularVelocity(btVector3(0, 0, 0));
        b.body->setActivationState(ISLAND_SLEEPING);
        impl_->sleepersKnown = false;
    } else {
        b.body->activate(true);
    }
}

bool PhysicsWorld::IsSleeping(const Rigidbody& rb) const {
    if (rb.handle_ < 0) return false;
    const BodySlot& b = impl_->bodies[rb.handle_];
    // Kinematic bodies and bodies outside the world do not count as sleeping.
    return b.inWorld && !b.kinematic && !b.body->isActive();
}

void PhysicsWorld::GetPose(const Rigidbody& rb, Vector3& position, Quaternion& rotation, Vector3& centreOfMass) const {
    if (rb.handle_ < 0) {
        position = rb.transform().position();
        rotation = rb.transform().rotation();
        centreOfMass = position;
        return;
    }
    const BodySlot& b = impl_->bodies[rb.handle_];
    // These are the values last synced or stepped. A pending Move does not show until then.
    position = b.position;
    rotation = b.rotation;
    centreOfMass = b.comWorld;
}

}  // namespace fl
