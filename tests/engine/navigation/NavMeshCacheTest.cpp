/*
 * Checks that a baked navigation tile can be stored on disk and read back unchanged, keyed by the
 * source boxes and the build settings. Most tests bake with BuildNavMeshTile, hand the result to
 * Store and ask Load for it, with a string that receives the reason when an entry is refused. The
 * last test goes through NavMeshSystem instead and compares an agent's walk on a fresh bake with
 * one on a cached bake. Each test works in its own temporary folder, which is removed before and
 * after it.
 */
#include "engine/navigation/NavMeshCache.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/navigation/NavMeshSystem.h"
#include "tests/engine/navigation/NavTestScene.h"

namespace fl {
namespace {

namespace fs = std::filesystem;

// Each box is a centre, three half-extent vectors and a walkable flag. The ground therefore spans
// -10 to 10 in X and Z with its top at y = 0, and the crate stands on it, 4 x 2 x 4. Moving crateX
// changes the geometry and so the cache key.
std::vector<NavBox> Yard(float crateX = 0) {
    NavBox ground{{0, -0.5f, 0}, {{10, 0, 0}, {0, 0.5f, 0}, {0, 0, 10}}, true};
    NavBox crate{{crateX, 1, 0}, {{2, 0, 0}, {0, 1, 0}, {0, 0, 2}}, false};
    return {ground, crate};
}

class NavMeshCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep test processes running at the same time out of each
        // other's folders.
        folder = fs::temp_directory_path() / ("navcache-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids get reused, and a leftover entry would turn an expected miss into a hit.
        fs::remove_all(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Copies with an explicit length, so zero bytes inside the tile are compared too.
    static std::string Bytes(const NavMeshTileData& tile) {
        return {reinterpret_cast<const char*>(tile.bytes()), static_cast<size_t>(tile.size())};
    }

    fs::path folder;
    NavMeshBuildSettings settings;
};

TEST_F(NavMeshCacheTest, AStoredBakeComesBackByteForByteAndOnlyForTheSameInputs) {
    NavMeshCache cache(folder);
    const NavMeshBuildResult baked = BuildNavMeshTile(Yard(), settings);
    ASSERT_TRUE(baked.error.empty());
    std::string why;
    // An empty reason marks a plain miss; a damaged entry also fails to load but must give a
    // reason.
    EXPECT_FALSE(cache.Load(Yard(), settings, why)) << "nothing stored yet";
    EXPECT_TRUE(why.empty()) << "a missing entry is not a problem: " << why;
    ASSERT_TRUE(cache.Store(Yard(), settings, baked, why)) << why;

    auto loaded = cache.Load(Yard(), settings, why);
    ASSERT_TRUE(loaded) << why;
    EXPECT_EQ(Bytes(loaded->tile), Bytes(baked.tile));
    EXPECT_EQ(loaded->polygons, baked.polygons);
    EXPECT_EQ(loaded->vertices, baked.vertices);
    EXPECT_EQ(loaded->cellSize, baked.cellSize);

    // Moved geometry or other settings never read the old tile.
    EXPECT_FALSE(cache.Load(Yard(0.5f), settings, why));
    NavMeshBuildSettings wider = settings;
    wider.agentRadius = 0.6f;
    EXPECT_FALSE(cache.Load(Yard(), wider, why));
}

TEST_F(NavMeshCacheTest, ADamagedEntryIsRefusedWithAReason) {
    NavMeshCache cache(folder);
    std::string why;
    ASSERT_TRUE(cache.Store(Yard(), settings, BuildNavMeshTile(Yard(), settings), why)) << why;
    // Damage is written to the exact file Load will look up for these inputs.
    const fs::path path = cache.PathFor(Yard(), settings);
    std::string good;
    {
        std::ifstream in(path, std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), {});
    }
    struct Damage {
        const char* name;
        std::string bytes;
    };
    std::string flipped = good;
    // Flipping one bit keeps the length, so a size check alone cannot catch this case.
    flipped[good.size() / 2] ^= 0x40;
    const Damage cases[] = {
        {"a flipped byte in the tile", flipped},
        {"cut short", good.substr(0, good.size() - 100)},
        {"empty", ""},
        {"someone else's file", std::string(good.size(), 'x')},
    };
    for (const Damage& d : cases) {
        SCOPED_TRACE(d.name);
        // The temporary stream is destroyed at the end of this statement, so the bytes are flushed
        // and the file closed before Load opens it.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << d.bytes;
        EXPECT_FALSE(cache.Load(Yard(), settings, why));
        EXPECT_FALSE(why.empty());
    }
}

TEST_F(NavMeshCacheTest, WritersSharingTheFolderLeaveAWholeEntry) {
    NavMeshCache cache(folder);
    const NavMeshBuildResult baked = BuildNavMeshTile(Yard(), settings);
    std::vector<std::thread> writers;
    // All 160 stores use the same inputs and so compete for one entry. Each thread has its own
    // reason string because Store writes to it.
    for (int i = 0; i < 8; ++i)
        writers.emplace_back([&] {
            std::string why;
            for (int n = 0; n < 20; ++n) EXPECT_TRUE(cache.Store(Yard(), settings, baked, why)) << why;
        });
    // The threads hold references to cache and baked, and the checks below need every write
    // finished.
    for (auto& w : writers) w.join();
    std::string why;
    auto loaded = cache.Load(Yard(), settings, why);
    ASSERT_TRUE(loaded) << why;
    EXPECT_EQ(Bytes(loaded->tile), Bytes(baked.tile));
    for (const auto& entry : fs::directory_iterator(folder))
        EXPECT_EQ(entry.path().extension(), ".navtile") << "no temporary left behind: " << entry.path();
}

TEST_F(NavMeshCacheTest, ASceneBakedFromTheCacheWalksAsTheFreshBakeDoes) {
    // Every call builds a new world, so the folder is all that one walk can pass to the next.
    auto walk = [&](bool& fromCache) {
        World world;
        NavMeshSystem& nav = world.GetSystem<NavMeshSystem>();
        nav.SetCache(std::make_shared<NavMeshCache>(folder));
        test::AddBox(world, "ground", {0, -0.5f, 0}, {20, 1, 20}, true);
        test::AddBox(world, "crate", {0, 1, 0}, {4, 2, 4}, false);
        NavMeshAgent* agent = test::AddAgent(world, {-6, 0, 0});
        world.Step();
        // The step may already have baked the mesh; Bake runs only if it has not.
        EXPECT_TRUE(nav.hasNavMesh() || nav.Bake());
        fromCache = nav.lastBakeFromCache();
        // The crate covers x from -2 to 2, so the straight line from -6 to 6 is blocked and the
        // path depends on the baked mesh.
        agent->SetDestination({6, 0, 0});
        EXPECT_GT(test::StepUntilAtRest(world, *agent), 0);
        uint64_t hash = 0;
        nav.HashState(world, hash);
        return std::make_pair(agent->transform().position(), hash);
    };
    // Both flags start opposite to what is expected, so the checks pass only if walk sets them.
    bool first = true, second = false;
    // Order matters: the first walk fills the empty folder that the second one reads.
    const auto fresh = walk(first);
    const auto cached = walk(second);
    EXPECT_FALSE(first);
    EXPECT_TRUE(second);
    // Position and state hash are compared exactly, since a cached tile must not change the
    // simulation at all.
    EXPECT_EQ(fresh.first, cached.first);
    EXPECT_EQ(fresh.second, cached.second);
}

}  // namespace
}  // namespace fl
