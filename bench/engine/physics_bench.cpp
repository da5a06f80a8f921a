// Physics queries and steps, ours beside raw Bullet on the same scenes, so the ratios can be
// read off one run. Scenes are static boxes, spheres and capsules scattered over a square
// whose side grows with the count (the same density at 100 and 1,000), seeded.
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "bench/engine/alloc_counter.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {

using fl::Quaternion;
using fl::Vector3;

btVector3 Bt(const Vector3& v) { return {v.x, v.y, v.z}; }

struct Prop {
    int kind;  // 0 box, 1 sphere, 2 capsule
    Vector3 position;
    // In degrees, about the vertical axis.
    float yaw;
    Vector3 size;  // box: full size; sphere: x radius; capsule: x radius, y height
};

// Gives each prop 36 square metres whatever the count: the side is 60 m for 100 props and about
// 190 m for 1,000.
float Side(int count) { return std::sqrt(float(count)) * 6.f; }

std::vector<Prop> Scene(int count) {
    // The fixed seed makes equal counts give equal scenes, so benchmarks can build theirs
    // separately and still measure the same props.
    fl::Random random(7);
    const float half = Side(count) * 0.5f;
    std::vector<Prop> props;
    for (int i = 0; i < count; ++i) {
        Prop p;
        const float roll = random.value();
        // About 60% boxes, 25% spheres and 15% capsules.
        p.kind = roll < 0.6f ? 0 : (roll < 0.85f ? 1 : 2);
        p.position = {random.Range(-half, half), random.Range(0.f, 4.f), random.Range(-half, half)};
        p.yaw = random.Range(0.f, 360.f);
        // Three sizes are drawn whatever the kind, so changing how a kind uses them does not move
        // the props that follow.
        p.size = {random.Range(0.5f, 3.f), random.Range(0.5f, 3.f), random.Range(0.5f, 3.f)};
        // Turns the size into a radius of 0.25 to 1.5 m.
        if (p.kind == 1) p.size.x *= 0.5f;
        // Radius 0.15 to 0.9 m and total height 1.5 to 4 m. A wide, low one can have a height
        // below twice its radius, which RawScene has to clamp.
        if (p.kind == 2) p.size = {p.size.x * 0.3f, p.size.y + 1.f, 0};
        props.push_back(p);
    }
    return props;
}

struct Ray {
    Vector3 origin, direction;
};

std::vector<Ray> Rays(int count) {
    fl::Random random(11);
    const float half = Side(count) * 0.5f;
    std::vector<Ray> rays;
    // 256 rays, so callers can wrap their index with & 255.
    for (int i = 0; i < 256; ++i) {
        const float yaw = random.Range(0.f, 360.f) * fl::Mathf::Deg2Rad;
        const float pitch = random.Range(-5.f, 5.f) * fl::Mathf::Deg2Rad;
        // Starts at 1.5 m, among the props, and looks at most 5 degrees up or down. The direction
        // has length 1, so distances along it are in metres.
        rays.push_back({{random.Range(-half, half), 1.5f, random.Range(-half, half)},
                        Vector3(std::cos(pitch) * std::sin(yaw), std::sin(pitch), std::cos(pitch) * std::cos(yaw))});
    }
    return rays;
}

// ---- our side ----

struct OurScene {
    std::unique_ptr<fl::World> world = std::make_unique<fl::World>();
    explicit OurScene(const std::vector<Prop>& props) {
        for (const Prop& p : props) {
            fl::GameObject* go = world->CreateGameObject("prop");
            go->transform().SetPositionAndRotation(p.position, Quaternion::Euler(0, p.yaw, 0));
            if (p.kind == 0) go->AddComponent<fl::BoxCollider>(p.size);
            if (p.kind == 1) go->AddComponent<fl::SphereCollider>(p.size.x);
            if (p.kind == 2) go->AddComponent<fl::CapsuleCollider>(p.size.x, p.size.y);
        }
        // Lets the colliders settle into the physics world before anything is timed; RawScene runs
        // five passes to match.
        world->StepFrames(5);
    }
};

// ---- raw Bullet, set up as DEPENDENCIES.md advises for statics ----

struct RawScene {
    // Marks the probe of Overlap. Bullet gives objects a user index of -1, so no prop carries this
    // value.
    static constexpr int kProbe = -7;
    // Each of these is built from those above it, and C++ destroys them in reverse, so the order
    // must stay.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &configuration};
    // Bullet keeps plain pointers to shapes and objects; these vectors own them.
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;

    explicit RawScene(const std::vector<Prop>& props) {
        // Only active objects get their bounds updated in a pass. The props are put to sleep
        // below, so they cost nothing there.
        world.setForceUpdateAllAabbs(false);
        for (const Prop& p : props) {
            // Bullet takes half extents, while Prop holds the full size.
            if (p.kind == 0) shapes.push_back(std::make_unique<btBoxShape>(Bt(p.size * 0.5f)));
            if (p.kind == 1) shapes.push_back(std::make_unique<btSphereShape>(p.size.x));
            // Bullet wants the height of the cylinder between the caps: radius 0.5 and height 2
            // give 1. Radius 0.9 and height 1.5 would give -0.3, which is held at 0 and leaves a
            // sphere.
            if (p.kind == 2)
                shapes.push_back(std::make_unique<btCapsuleShape>(p.size.x, std::max(0.f, p.size.y - 2 * p.size.x)));
            auto o = std::make_unique<btCollisionObject>();
            // Shape and pose must be set before the object is added, because adding it works out
            // its bounds from them.
            o->setCollisionShape(shapes.back().get());
            const Quaternion q = Quaternion::Euler(0, p.yaw, 0);
            o->setWorldTransform(btTransform(btQuaternion(q.x, q.y, q.z, q.w), Bt(p.position)));
            o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            o->forceActivationState(ISLAND_SLEEPING);
            // Statics collide with every group but their own, so overlapping props form no pairs.
            // Ray and contact queries use the default group and still find them.
            world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                                     btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
            objects.push_back(std::move(o));
        }
        world.updateAabbs();
        // As our scene after its first steps: the broadphase has had a few updates.
        for (int i = 0; i < 5; ++i) world.performDiscreteCollisionDetection();
    }
    ~RawScene() {
        // Removing an object needs the broadphase and dispatcher, so it happens here, while they
        // and the objects are still alive.
        for (auto& o : objects) world.removeCollisionObject(o.get());
    }

    // Bullet takes two end points and returns the hit as a fraction of the way: 0.25 of a 50 m ray
    // is 12.5 m. On a miss, distance keeps the caller's value.
    bool Raycast(const Ray& r, float length, float& distance) {
        const btVector3 from = Bt(r.origin), to = Bt(r.origin + r.direction * length);
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        world.rayTest(from, to, cb);
        if (!cb.hasHit()) return false;
        distance = cb.m_closestHitFraction * length;
        return true;
    }

    // Sphere overlap the plain way: contactTest, keeping touching points, once per object.
    int Overlap(const Vector3& centre, float radius, std::vector<const btCollisionObject*>& found) {
        btSphereShape sphere(radius);
        btCollisionObject probe;
        probe.setCollisionShape(&sphere);
        probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(centre)));
        struct Collect : btCollisionWorld::ContactResultCallback {
            std::vector<const btCollisionObject*>* out;
            btScalar addSingleResult(btManifoldPoint& p, const btCollisionObjectWrapper* a, int, int,
                                     const btCollisionObjectWrapper* b, int, int) override {
                // Bullet also reports points that are close but apart; a positive distance is a
                // gap, not a touch.
                if (p.getDistance() > 0) return 0;
                const btCollisionObject* other = a->getCollisionObject();
                // The probe can be on either side of the pair, so the one that is not the probe is
                // taken.
                if (other->getUserIndex() == kProbe) other = b->getCollisionObject();
                // One object can report several points, so it is added only the first time.
                if (std::find(out->begin(), out->end(), other) == out->end()) out->push_back(other);
                return 0;
            }
        } cb;
        // Has to be set before contactTest, as the callback recognizes the probe by it.
        probe.setUserIndex(kProbe);
        // Clearing keeps the capacity, so a caller who reuses the vector does not pay for growing
        // it again.
        found.clear();
        cb.out = &found;
        world.contactTest(&probe, cb);
        return int(found.size());
    }
};

// How often our closest hit agrees with Bullet's (hit or miss, and the distance within 2 cm;
// Bullet's iterative ray test rounds box edges by the collision margin).
double Agreement(int count, float length) {
    const auto props = Scene(count);
    const auto rays = Rays(count);
    OurScene ours(props);
    RawScene raw(props);
    int agree = 0;
    for (const Ray& r : rays) {
        fl::RaycastHit hit;
        const bool a = fl::Physics::Raycast(r.origin, r.direction, hit, length);
        float d = 0;
        const bool b = raw.Raycast(r, length, d);
        // Two misses agree, and so do hits at 12.50 and 12.51 m; a hit against a miss does not.
        if (a == b && (!a || std::fabs(hit.distance - d) < 0.02f)) ++agree;
    }
    return double(agree) / double(rays.size());
}

void BM_RaycastOurs(benchmark::State& state) {
    const int count = int(state.range(0));
    const float length = float(state.range(1));
    // The Physics queries name no World. This call builds its own scene and destroys it before
    // returning, so only one World is alive when the timed scene is used.
    const double agreement = Agreement(count, length);
    const auto rays = Rays(count);
    OurScene scene(Scene(count));
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        const Ray& r = rays[i++ & 255];
        fl::RaycastHit hit;
        // Adds 1 for a hit and 0 for a miss, which hit_rate turns into a share of the rays.
        hits += fl::Physics::Raycast(r.origin, r.direction, hit, length);
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit_rate"] = double(hits) / double(state.iterations());
    state.counters["agrees_with_bullet"] = agreement;
}

void BM_RaycastRawBullet(benchmark::State& state) {
    const int count = int(state.range(0));
    const float length = float(state.range(1));
    // Same seeds as on our side, so both cast the same rays into the same props.
    const auto rays = Rays(count);
    RawScene scene(Scene(count));
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        float d = 0;
        hits += scene.Raycast(rays[i++ & 255], length, d);
        benchmark::DoNotOptimize(d);
    }
    state.counters["hit_rate"] = double(hits) / double(state.iterations());
}

std::vector<Vector3> Centres(int count) {
    fl::Random random(13);
    const float half = Side(count) * 0.5f;
    std::vector<Vector3> out;
    // 256 centres at a height of 1 m, wrapped by callers with & 255.
    for (int i = 0; i < 256; ++i) out.push_back({random.Range(-half, half), 1.f, random.Range(-half, half)});
    return out;
}

void BM_OverlapSphereOurs(benchmark::State& state) {
    const int count = int(state.range(0));
    const auto centres = Centres(count);
    const auto props = Scene(count);
    OurScene scene(props);
    // The same set as Bullet's contact test, centre by centre.
    RawScene raw(props);
    std::vector<const btCollisionObject*> rawFound;
    // Larger than the biggest scene of 1,000 props, so no result is cut short and the counts can
    // be compared.
    std::vector<fl::Collider*> buffer(2048);
    int same = 0;
    // Compares how many each side finds at a centre, outside the timed loop.
    for (const Vector3& c : centres)
        same += fl::Physics::OverlapSphereNonAlloc(c, 20, buffer) == raw.Overlap(c, 20, rawFound);
    size_t i = 0, found = 0;
    for (auto _ : state) found += size_t(fl::Physics::OverlapSphereNonAlloc(centres[i++ & 255], 20, buffer));
    state.counters["found"] = double(found) / double(state.iterations());
    state.counters["same_count_as_bullet"] = double(same) / double(centres.size());
}

void BM_OverlapSphereOursVector(benchmark::State& state) {
    const int count = int(state.range(0));
    const auto centres = Centres(count);
    OurScene scene(Scene(count));
    size_t i = 0;
    // Returns a new vector for each query; set beside the buffer version, this shows what that
    // convenience costs.
    for (auto _ : state) benchmark::DoNotOptimize(fl::Physics::OverlapSphere(centres[i++ & 255], 20));
}

void BM_OverlapSphereRawContactTest(benchmark::State& state) {
    const int count = int(state.range(0));
    const auto centres = Centres(count);
    RawScene scene(Scene(count));
    std::vector<const btCollisionObject*> found;
    // Reserved ahead, so the timed queries do not grow the vector.
    found.reserve(2048);
    size_t i = 0, total = 0;
    // The time includes making the probe and the search for duplicates, which are part of doing it
    // this way.
    for (auto _ : state) total += size_t(scene.Overlap(centres[i++ & 255], 20, found));
    state.counters["found"] = double(total) / double(state.iterations());
}

// ---- one fixed step: 50 dynamic bodies dropped onto 200 static colliders ----

struct StepScene {
    std::vector<Prop> statics;
    std::vector<Vector3> drops;
    StepScene() {
        // 199 props, because each benchmark adds a floor as the 200th static.
        statics = Scene(199);
        // Lowers the props from 0 to 4 m down to 0 to 1 m, below the drops, which start at 3 m or
        // higher.
        for (Prop& p : statics) p.position.y = p.position.y * 0.25f;
        fl::Random random(17);
        // Drops cover the middle 80% of the square, about 34 m either way of the 42 m that the
        // props cover.
        const float half = Side(199) * 0.4f;
        for (int i = 0; i < 50; ++i) drops.push_back({random.Range(-half, half), random.Range(3.f, 8.f), random.Range(-half, half)});
    }
};

void BM_StepOurs(benchmark::State& state) {
    const bool keepAwake = state.range(0) != 0;
    StepScene layout;
    OurScene scene(layout.statics);
    fl::World& world = *scene.world;
    fl::GameObject* floor = world.CreateGameObject("floor");
    // A slab 1 m thick centred at -0.5, so its top lies at y = 0.
    floor->transform().position({0, -0.5f, 0});
    floor->AddComponent<fl::BoxCollider>(Vector3(400, 1, 400));
    std::vector<fl::Rigidbody*> bodies;
    for (size_t i = 0; i < layout.drops.size(); ++i) {
        fl::GameObject* go = world.CreateGameObject("body");
        go->transform().position(layout.drops[i]);
        // Odd bodies are boxes and even ones spheres, 25 of each, as on the raw side.
        if (i % 2)
            go->AddComponent<fl::BoxCollider>(Vector3(0.6f, 0.6f, 0.6f));
        else
            go->AddComponent<fl::SphereCollider>(0.3f);
        bodies.push_back(go->AddComponent<fl::Rigidbody>());
    }
    fl::PhysicsWorld& physics = world.GetSystem<fl::PhysicsWorld>();
    // Steps only the physics, without the rest of a World frame. 600 steps are ten simulated
    // seconds, enough for the drops to land and come to rest.
    for (int i = 0; i < 600; ++i) physics.OnFixedStep(world, 1.f / 60.f);  // settle
    const uint64_t allocationsBefore = fl::bench::AllocationCount();
    int sleeping = 0;
    for (auto _ : state) {
        // Waking the bodies is part of the timed work, as it is on the raw side.
        if (keepAwake)
            for (fl::Rigidbody* rb : bodies) rb->WakeUp();
        physics.OnFixedStep(world, 1.f / 60.f);
    }
    // Read once the timing is over, to show how much of the load was asleep.
    for (fl::Rigidbody* rb : bodies) sleeping += rb->IsSleeping();
    state.counters["new_per_step"] =
        double(fl::bench::AllocationCount() - allocationsBefore) / double(state.iterations());
    state.counters["asleep"] = sleeping;
    state.counters["bodies"] = physics.bodyCount();
    state.counters["colliders"] = physics.colliderCount();
}

void BM_StepRawBullet(benchmark::State& state) {
    const bool keepAwake = state.range(0) != 0;
    StepScene layout;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
    world.setForceUpdateAllAabbs(false);
    world.setGravity(btVector3(0, -9.81f, 0));
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    // Prepares a static as RawScene does: asleep, and not paired with other statics.
    auto addStatic = [&](btCollisionShape* shape, const btTransform& pose) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shape);
        o->setWorldTransform(pose);
        o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        o->forceActivationState(ISLAND_SLEEPING);
        world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        statics.push_back(std::move(o));
    };
    for (const Prop& p : layout.statics) {
        if (p.kind == 0) shapes.push_back(std::make_unique<btBoxShape>(Bt(p.size * 0.5f)));
        if (p.kind == 1) shapes.push_back(std::make_unique<btSphereShape>(p.size.x));
        if (p.kind == 2) shapes.push_back(std::make_unique<btCapsuleShape>(p.size.x, std::max(0.f, p.size.y - 2 * p.size.x)));
        const Quaternion q = Quaternion::Euler(0, p.yaw, 0);
        addStatic(shapes.back().get(), btTransform(btQuaternion(q.x, q.y, q.z, q.w), Bt(p.position)));
    }
    // Half extents again: this is the same 400 x 1 x 400 m floor.
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(200, 0.5f, 200)));
    addStatic(shapes.back().get(), btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    // One box and one sphere shape serve all 50 bodies, with the sizes used on our side.
    btBoxShape box(btVector3(0.3f, 0.3f, 0.3f));
    btSphereShape sphere(0.3f);
    for (size_t i = 0; i < layout.drops.size(); ++i) {
        btCollisionShape* shape = i % 2 ? static_cast<btCollisionShape*>(&box) : &sphere;
        btVector3 inertia;
        // Bullet does not work out inertia by itself; it is computed here for a mass of 1.
        shape->calculateLocalInertia(1, inertia);
        // There is no motion state, so the body takes its pose from the start transform set next.
        btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, shape, inertia);
        info.m_startWorldTransform.setOrigin(Bt(layout.drops[i]));
        // A body has to be slower than 0.1 in both linear and angular speed before it may fall
        // asleep.
        info.m_linearSleepingThreshold = info.m_angularSleepingThreshold = 0.1f;
        bodies.push_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(bodies.back().get());
    }
    // With 0 substeps Bullet advances by exactly the time given, in one step, without saving up or
    // interpolating. Each call is therefore one fixed step, like OnFixedStep.
    for (int i = 0; i < 600; ++i) world.stepSimulation(1.f / 60.f, 0, 1.f / 60.f);
    for (auto _ : state) {
        if (keepAwake)
            for (auto& b : bodies) b->activate(true);
        world.stepSimulation(1.f / 60.f, 0, 1.f / 60.f);
    }
    int sleeping = 0;
    for (auto& b : bodies) sleeping += !b->isActive();
    state.counters["asleep"] = sleeping;
    // The bodies and statics are declared after the world and so are destroyed before it. Taking
    // them out first keeps the world from reaching destroyed objects as it shuts down.
    for (auto& b : bodies) world.removeRigidBody(b.get());
    for (auto& o : statics) world.removeCollisionObject(o.get());
}

}  // namespace

// Pairs side by side: (colliders, ray length in m).
BENCHMARK(BM_RaycastOurs)->Args({100, 50})->Args({1000, 50})->Args({100, 1000})->Args({1000, 1000});
// Keep these arguments equal to those above, or the pairs no longer compare.
BENCHMARK(BM_RaycastRawBullet)->Args({100, 50})->Args({1000, 50})->Args({100, 1000})->Args({1000, 1000});
BENCHMARK(BM_OverlapSphereOurs)->Arg(100)->Arg(1000);
BENCHMARK(BM_OverlapSphereOursVector)->Arg(100)->Arg(1000);
BENCHMARK(BM_OverlapSphereRawContactTest)->Arg(100)->Arg(1000);
// 0: bodies as they settle (most asleep), 1: every body kept awake.
BENCHMARK(BM_StepOurs)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepRawBullet)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
