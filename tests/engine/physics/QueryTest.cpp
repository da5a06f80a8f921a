// Ray, sphere cast and overlap queries against a small scene laid out along +Z.
#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/math/Quaternion.h"
#include "tests/engine/physics/PhysicsScene.h"

namespace fl::test {
namespace {

constexpr int kWater = 4;

class QueryScene : public PhysicsScene {
protected:
    GameObject* zone;     // trigger, z 4.9..5.1, layer Water
    GameObject* ghost;    // disabled collider, z 2.5..3.5
    GameObject* skipped;  // Ignore Raycast layer, z 6.5..7.5
    GameObject* wall;     // unit box scaled to 4 x 4 x 1, z 9.5..10.5
    GameObject* ball;     // radius 1 at z 20

    QueryScene() {
        zone = Box("zone", {0, 0, 5}, {4, 4, 0.2f}, kWater);
        zone->GetComponent<Collider>()->isTrigger(true);
        ghost = Box("ghost", {0, 0, 3}, {4, 4, 1});
        ghost->GetComponent<Collider>()->enabled(false);
        skipped = Box("skipped", {0, 0, 7}, {4, 4, 1}, 2);
        wall = Object("wall", {0, 0, 10});
        wall->transform().localScale({4, 4, 1});
        wall->AddComponent<BoxCollider>();
        ball = Ball("ball", {0, 0, 20}, 1);
    }

    std::string FirstHit(int mask, QueryTriggerInteraction q, float maxDistance = Mathf::Infinity) {
        RaycastHit hit;
        if (!Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, maxDistance, mask, q)) return "";
        return hit.gameObject()->name;
    }
};

TEST_F(QueryScene, RaycastHonoursMasksTriggersAndDisabledColliders) {
    using Q = QueryTriggerInteraction;
    struct Case {
        int mask;
        Q triggers;
        const char* expected;
    } cases[] = {
        {Physics::DefaultRaycastLayers, Q::UseGlobal, "zone"},  // triggers are hit by default
        {Physics::DefaultRaycastLayers, Q::Ignore, "wall"},     // and "Ignore Raycast" is skipped
        {Physics::DefaultRaycastLayers, Q::Collide, "zone"},
        {Physics::AllLayers, Q::Ignore, "skipped"},
        {LayerMask::EverythingExcept(LayerMask::GetMask("Water")), Q::Collide, "skipped"},
        {LayerMask::EverythingExcept(LayerMask::GetMask("Water", "Ignore Raycast")), Q::Collide, "wall"},
        {LayerMask::GetMask("Water"), Q::Ignore, ""},
        {LayerMask::GetMask("Water"), Q::Collide, "zone"},
        {LayerMask::Nothing, Q::Collide, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(FirstHit(c.mask, c.triggers), c.expected) << "mask " << c.mask;

    Physics::queriesHitTriggers(false);
    EXPECT_EQ(FirstHit(Physics::DefaultRaycastLayers, Q::UseGlobal), "wall");
    EXPECT_EQ(FirstHit(Physics::DefaultRaycastLayers, Q::Collide), "zone");

    ghost->GetComponent<Collider>()->enabled(true);
    EXPECT_EQ(FirstHit(Physics::DefaultRaycastLayers, Q::Ignore), "ghost");
    ghost->SetActive(false);
    EXPECT_EQ(FirstHit(Physics::DefaultRaycastLayers, Q::Ignore), "wall");

    // Changed at run time: the wall becomes a trigger, the zone a solid moved past the wall.
    wall->GetComponent<Collider>()->isTrigger(true);
    zone->GetComponent<Collider>()->isTrigger(false);
    zone->GetComponent<Collider>()->center({0, 0, 10});
    EXPECT_EQ(FirstHit(Physics::DefaultRaycastLayers, Q::Ignore), "zone");
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, Physics::DefaultRaycastLayers, Q::Ignore));
    EXPECT_NEAR(hit.distance, 14.9f, 1e-4f);
    EXPECT_EQ(FirstHit(Physics::DefaultRaycastLayers, Q::Collide), "wall");
}

TEST_F(QueryScene, RaycastReportsTheClosestSurfaceWithPointAndNormal) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({1, 1, 0}, {0, 0, 2}, hit, 100, Physics::DefaultRaycastLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider, wall->GetComponent<Collider>());
    EXPECT_EQ(hit.transform(), &wall->transform());
    EXPECT_FALSE(hit.isTrigger());
    EXPECT_EQ(hit.rigidbody(), nullptr);
    EXPECT_NEAR(hit.distance, 9.5f, 1e-4f);
    ExpectNear(hit.point, {1, 1, 9.5f});
    ExpectNear(hit.normal, {0, 0, -1});

    // Beyond the wall's reach, or pointing past it.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 9.4f, Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 1, 0}));
    // Along the wall's face from a point on it: touching at the origin is not a hit.
    EXPECT_FALSE(Physics::Raycast({0, 0, 9.5f}, {1, 0, 0}));
    // From inside the wall the wall is not hit; the ball behind it is.
    ASSERT_TRUE(Physics::Raycast({0, 0, 10}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject(), ball);
    EXPECT_NEAR(hit.distance, 9.f, 1e-4f);

    // The ball's surface from an angle: the normal is the radial direction.
    ASSERT_TRUE(Physics::Raycast({0, 0.6f, 25}, {0, 0, -1}, hit));
    EXPECT_EQ(hit.gameObject(), ball);
    EXPECT_NEAR(hit.distance, 5.f - 0.8f, 1e-4f);
    ExpectNear(hit.normal, {0, 0.6f, 0.8f});

    const auto all = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, Mathf::Infinity, Physics::AllLayers);
    std::vector<std::string> names;
    for (const RaycastHit& h : all) names.push_back(h.gameObject()->name);
    EXPECT_EQ(names, (std::vector<std::string>{"zone", "skipped", "wall", "ball"}));
}

TEST_F(QueryScene, RotatedAndMovedStaticCollidersAreFoundWhereTheirTransformIs) {
    // Turned 90 degrees about Y, the 4 x 4 x 1 wall is 1 wide in X: a ray at x = 0.7 passes it.
    wall->transform().rotation(Quaternion::Euler(0, 90, 0));
    Step();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0.7f, 0, 0}, {0, 0, 1}, hit, 100, Physics::DefaultRaycastLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.gameObject(), ball);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, Physics::DefaultRaycastLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.gameObject(), wall);
    EXPECT_NEAR(hit.distance, 8.f, 1e-4f);

    // Moved behind the ball; queries see it after the next step (or SyncTransforms).
    wall->transform().position({0, 0, 30});
    EXPECT_EQ(FirstHit(Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore), "wall");
    Physics::SyncTransforms();
    EXPECT_EQ(FirstHit(Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore), "ball");
    ball->transform().position({0, 0, 40});
    Step();
    // Scaled to half its thickness, the turned wall's face moves from 8 to 9 m.
    wall->transform().localScale({2, 4, 1});
    wall->transform().position({0, 0, 10});
    Step();
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, Physics::DefaultRaycastLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_NEAR(hit.distance, 9.f, 1e-4f);
    wall->transform().position({0, 0, 30});
    Step();
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, Physics::DefaultRaycastLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.gameObject(), wall);
    EXPECT_NEAR(hit.distance, 29.f, 1e-4f);
}

TEST_F(QueryScene, LongRaysFindTheNearestHit) {
    // Far targets behind a long empty stretch, one behind the other.
    Box("far", {0, 0, 900}, {2, 2, 2});
    Box("farther", {0, 0, 950}, {2, 2, 2});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 25}, {0, 0, 1}, hit, 1000));
    EXPECT_EQ(hit.gameObject()->name, "far");
    EXPECT_NEAR(hit.distance, 874.f, 1e-2f);
    // A nearer one added later, in another branch of the tree.
    Box("edge", {0, 0, 36}, {2, 2, 2});
    ASSERT_TRUE(Physics::Raycast({0, 0, 25}, {0, 0, 1}, hit, 1000));
    EXPECT_EQ(hit.gameObject()->name, "edge");
    EXPECT_NEAR(hit.distance, 10.f, 1e-3f);
}

TEST_F(QueryScene, SphereCastTouchesFacesAndEdgesExactly) {
    RaycastHit hit;
    const auto ignore = QueryTriggerInteraction::Ignore;
    ASSERT_TRUE(Physics::SphereCast({1.8f, 0, 0}, 0.5f, {0, 0, 1}, hit, 100, Physics::DefaultRaycastLayers, ignore));
    EXPECT_EQ(hit.gameObject(), wall);
    EXPECT_NEAR(hit.distance, 9.f, 1e-4f);
    ExpectNear(hit.point, {1.8f, 0, 9.5f});
    ExpectNear(hit.normal, {0, 0, -1});

    // 0.3 m outside the wall's side edge: the sphere grazes the edge 0.4 m before the face.
    ASSERT_TRUE(Physics::SphereCast({2.3f, 0, 0}, 0.5f, {0, 0, 1}, hit, 100, Physics::DefaultRaycastLayers, ignore));
    EXPECT_EQ(hit.gameObject(), wall);
    EXPECT_NEAR(hit.distance, 9.1f, 1e-4f);
    ExpectNear(hit.point, {2, 0, 9.5f});
    ExpectNear(hit.normal, {0.6f, 0, -0.8f});

    // Off the corner (2, 2, 9.5) diagonally: the sphere meets the corner itself.
    ASSERT_TRUE(Physics::SphereCast({2.3f, 2.3f, 0}, 0.5f, {0, 0, 1}, hit, 100, Physics::DefaultRaycastLayers, ignore));
    const float dz = std::sqrt(0.25f - 0.18f);
    EXPECT_NEAR(hit.distance, 9.5f - dz, 1e-4f);
    ExpectNear(hit.point, {2, 2, 9.5f});
    ExpectNear(hit.normal, Vector3(0.3f, 0.3f, -dz) / 0.5f);

    // 0.6 m outside it misses the wall and finds nothing (the ball is behind the wall's line).
    EXPECT_FALSE(Physics::SphereCast({2.6f, 0, 0}, 0.5f, {0, 0, 1}, hit, 100, Physics::DefaultRaycastLayers, ignore));

    // Starting inside the trigger zone: the zone is not reported, the wall is.
    ASSERT_TRUE(Physics::SphereCast({0, 0, 5}, 0.5f, {0, 0, 1}, hit, 100, Physics::DefaultRaycastLayers,
                                    QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.gameObject(), wall);
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject(), zone);
    EXPECT_TRUE(hit.isTrigger());
}

TEST_F(QueryScene, OverlapSphereIsExactAndFiltered) {
    auto names = [](std::vector<Collider*> found) {
        std::vector<std::string> out;
        for (Collider* c : found) out.push_back(c->gameObject().name);
        std::sort(out.begin(), out.end());
        return out;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 6}, 1.f)), (V{"skipped", "zone"}));
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 6}, 1.f, Physics::AllLayers, QueryTriggerInteraction::Ignore)),
              (V{"skipped"}));
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 6}, 1.f, Physics::DefaultRaycastLayers)), (V{"zone"}));
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 3}, 0.4f)), V{});  // the disabled one

    // Off the wall's corner (2, 2, 9.5) by sqrt(0.75) = 0.866 m: bounds overlap, the box does not.
    EXPECT_EQ(names(Physics::OverlapSphere({2.5f, 2.5f, 9}, 0.85f)), V{});
    EXPECT_EQ(names(Physics::OverlapSphere({2.5f, 2.5f, 9}, 0.88f)), (V{"wall"}));
    // Touching the ball's surface counts.
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 22}, 1.f)), (V{"ball"}));

    Collider* storage[1] = {};
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 6}, 1.f, storage), 1);
    EXPECT_NE(storage[0], nullptr);
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 6}, 1.f, std::span<Collider*>()), 0);
}

TEST_F(PhysicsScene, ChildCollidersOfABodyAreHitAsThemselves) {
    GameObject* body = Object("enemy", {0, 0, 10});
    Rigidbody* rb = Dynamic(body, false);
    rb->isKinematic(true);
    GameObject* head = Object("head", {0, 1.7f, 10}, &body->transform());
    head->AddComponent<SphereCollider>(0.2f);
    GameObject* torso = Object("torso", {0, 1, 10}, &body->transform());
    torso->AddComponent<CapsuleCollider>(0.3f, 1.2f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 1.7f, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject(), head);
    EXPECT_EQ(hit.rigidbody(), rb);
    EXPECT_NEAR(hit.distance, 9.8f, 1e-4f);
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject(), torso);
    EXPECT_NEAR(hit.distance, 9.7f, 1e-4f);

    // The body moves (an agent walks it): its parts follow after the step.
    body->transform().position({3, 0, 10});
    Step();
    ASSERT_TRUE(Physics::Raycast({3, 1.7f, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject(), head);
    EXPECT_FALSE(Physics::Raycast({0, 1.7f, 0}, {0, 0, 1}));
}

}  // namespace
}  // namespace fl::test
