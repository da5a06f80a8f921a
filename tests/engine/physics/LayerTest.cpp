// Layer names, masks and the layer collision matrix.
#include "engine/core/Log.h"
#include "tests/engine/physics/PhysicsScene.h"

namespace fl::test {
namespace {

TEST_F(PhysicsScene, LayerNamesAndMasks) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    EXPECT_EQ(LayerMask::NameToLayer("Enemy"), -1);
    EXPECT_EQ(LayerMask::LayerToName(4), "Water");
    // Layer 9 is valid but has no name, while 32 is one past the last layer. Both give an empty
    // name.
    EXPECT_EQ(LayerMask::LayerToName(9), "");
    EXPECT_EQ(LayerMask::LayerToName(32), "");

    LayerMask::SetLayerName(8, "Enemy");
    LayerMask::SetLayerName(3, "Cover");
    EXPECT_EQ(LayerMask::NameToLayer("Enemy"), 8);
    EXPECT_EQ(LayerMask::LayerToName(3), "Cover");
    EXPECT_EQ(LayerMask::GetMask("Enemy", "Water"), (1 << 8) | (1 << 4));
    EXPECT_EQ(LayerMask::GetMask(), 0);

    LogCapture log;
    // An unknown name is left out and the rest of the mask is kept.
    EXPECT_EQ(LayerMask::GetMask("Enemy", "Nope"), 1 << 8);
    LayerMask::SetLayerName(1, "Renamed");  // built in
    LayerMask::SetLayerName(40, "Far");
    // The three bad calls above log one warning and two errors between them.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    EXPECT_EQ(LayerMask::LayerToName(1), "TransparentFX");

    // The two checks belong together: the first shows that bit 8 is cleared, the second that no
    // other bit is.
    EXPECT_EQ(LayerMask::EverythingExcept(LayerMask::GetMask("Enemy")) & (1 << 8), 0);
    EXPECT_EQ(LayerMask::EverythingExcept(LayerMask::GetMask("Enemy")) | (1 << 8), LayerMask::Everything);
    EXPECT_FALSE(LayerMask(Physics::DefaultRaycastLayers).Contains(2));
    EXPECT_TRUE(LayerMask(Physics::DefaultRaycastLayers).Contains(0));
    EXPECT_TRUE(LayerMask(Physics::DefaultRaycastLayers).Contains(31));
}

TEST_F(PhysicsScene, LayerNamesBelongToTheirWorld) {
    LayerMask::SetLayerName(8, "Enemy");
    {
        World other;
        // The LayerMask functions take no world, so they answer for the current one. Creating a
        // second world makes it current, and the end of this block hands the role back to the
        // fixture's world.
        EXPECT_EQ(LayerMask::NameToLayer("Enemy"), -1);
    }
    EXPECT_EQ(LayerMask::NameToLayer("Enemy"), 8);
}

TEST_F(PhysicsScene, IgnoredLayerPairsNeitherCollideNorReport) {
    constexpr int kFloor = 8, kDebris = 9;
    GameObject* floor = Box("floor", {0, -0.5f, 0}, {20, 1, 20}, kFloor);
    auto* floorLog = floor->AddComponent<ContactLog>();
    GameObject* debris = Ball("debris", {0, 1, 0}, 0.25f, kDebris);
    Dynamic(debris);
    GameObject* crate = Box("crate", {3, 1, 0}, {1, 1, 1});
    Dynamic(crate);
    Physics::IgnoreLayerCollision(kFloor, kDebris);
    // Set as (floor, debris) and read as (debris, floor): the order of a pair does not matter.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(kDebris, kFloor));
    world.StepSeconds(1.5);
    // In 1.5 s of free fall the debris drops about 11 m, far below the floor, whose underside is
    // at y -1.
    EXPECT_LT(debris->transform().position().y, -2.f);  // fell through
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.05f);
    // The crate, on layer 0, is the control: it lands and is reported, while the debris passed
    // through unheard.
    EXPECT_EQ(floorLog->collisions, std::vector<std::string>{"crate"});
    // Queries ignore the matrix: the floor is still hit by a ray on any layer.
    EXPECT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10, LayerMask::OfLayer(kFloor)));
}

}  // namespace
}  // namespace fl::test
