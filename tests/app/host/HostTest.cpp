// The host boots a World the way every front end does: the stores of its data folder, the
// services, the objects that survive scene loads (built in list order, before the first scene)
// and the build list; then frames step with an input source.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/host/Host.h"
#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/PreferencesStore.h"
#include "game/mission/level/RewardLedger.h"

namespace fl::app {
namespace {

namespace fs = std::filesystem;

// Every Singleton appends to this as it wakes, so its order is the wake order. It is global and
// outlives a test, which is why SetUp has to clear it.
std::vector<std::string> gAwakes;

struct Singleton : Behaviour {
    void Awake() override {
        // Every object of the list exists when the first one wakes.
        bool second = false;
        // The |= keeps a match found earlier in the walk; with a plain assignment, an object
        // listed after Second would turn the answer back to false.
        for (GameObject* go : World::Current()->objects()) second |= go->name == "Second";
        gAwakes.push_back(gameObject().name + (second ? " sees Second" : " alone"));
    }
};

// The order here is what the first test expects in gAwakes. The builders only add the component;
// the names logged by Awake are the ones given in this list.
constexpr PersistentObject kList[] = {
    {"First", [](World&, GameObject& go, const ContentPaths&) { go.AddComponent<Singleton>(); }},
    {"Second", [](World&, GameObject& go, const ContentPaths&) { go.AddComponent<Singleton>(); }},
};

struct CountingInput : InputSource {
    int frames = 0;
    void BeforeFrame() override { ++frames; }
};

// Registration order gives the build index: A is 0 and B is 1, so LoadScene(1) in the first test
// must end in B.
bool TwoScenes(World& world, const ContentPaths&, std::string&) {
    for (const char* name : {"A", "B"}) world.scenes().Register(name, [](World& w) { w.CreateGameObject("Scenery"); });
    return true;
}

class HostTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test name and the process id keep tests that run at the same time out of each
        // other's folder.
        folder = fs::temp_directory_path() /
                 ("fieldline-host-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                  "-" + std::to_string(getpid()));
        // A run that ended before TearDown may have left a folder of this name; stored coins in it
        // would change the results.
        fs::remove_all(folder);
        fs::create_directories(folder);
        gAwakes.clear();
    }
    void TearDown() override { fs::remove_all(folder); }
    HostSetup MakeSetup() {
        HostSetup s;
        s.dataFolder = folder;
        s.telemetryFile = false;
        s.scenes = TwoScenes;
        s.persistent = kList;
        return s;
    }
    fs::path folder;
};

TEST_F(HostTest, PersistentObjectsAreBuiltInOrderAndSurviveSceneLoads) {
    Host host(MakeSetup());
    std::string error;
    ASSERT_TRUE(host.Open(error)) << error;
    ASSERT_TRUE(host.LoadContent(error)) << error;
    // Had First woken before Second was built, its entry would read "First alone".
    EXPECT_EQ(gAwakes, (std::vector<std::string>{"First sees Second", "Second sees Second"}));
    host.Start();
    CountingInput input;
    host.Step(&input);
    host.world().scenes().LoadScene(1);
    // The load gets three frames before the active scene is read. With the step before it,
    // BeforeFrame runs 1 + 3 = 4 times, once for each Step.
    for (int i = 0; i < 3; ++i) host.Step(&input);
    EXPECT_EQ(host.world().scenes().GetActiveScene().name, "B");
    EXPECT_TRUE(host.world().Find("First"));
    EXPECT_TRUE(host.world().Find("Second"));
    EXPECT_EQ(input.frames, 4);
}

TEST_F(HostTest, ProgressGoesToTheDataFolderAndOutlivesTheHost) {
    {
        // The block destroys the host before the folder is opened again, so the 4 read below can
        // come only from what was stored there.
        Host host(MakeSetup());
        std::string error;
        ASSERT_TRUE(host.Open(error)) << error;
        PlayerPrefs::SetInt("CurrentLevel", 4);
    }
    auto store = PreferencesStore::Open(folder);
    EXPECT_EQ(store->GetInt("CurrentLevel", 0), 4);
}

// A run killed after a win left its reward owed: the next run pays it before anything else,
// once, and a bad (negative) amount is cleared without touching the balance.
TEST_F(HostTest, CoinsOwedByAnEarlierRunArePaidOnceAtOpen) {
    struct Case {
        int owed, coins, paid, coinsAfter;
    };
    // An owed 300 on a balance of 100 gives 400 in run 0; run 1 must pay 0 and leave 400. The
    // cases share one folder, so each writes both keys anew.
    for (const Case c : {Case{300, 100, 300, 400}, Case{0, 100, 0, 100}, Case{-50, 100, 0, 100}}) {
        {
            // This store goes out of scope before the first host opens the folder.
            auto store = PreferencesStore::Open(folder);
            store->SetAll({{"Coins", c.coins}, {std::string(RewardLedger::kOwedKey), c.owed}});
        }
        for (int run = 0; run < 2; ++run) {
            Host host(MakeSetup());
            std::string error;
            ASSERT_TRUE(host.Open(error)) << error;
            EXPECT_EQ(host.settledOwed(), run == 0 ? c.paid : 0) << "owed " << c.owed << ", run " << run;
            EXPECT_EQ(host.prefs().GetInt("Coins"), c.coinsAfter) << "owed " << c.owed << ", run " << run;
            EXPECT_EQ(host.prefs().GetInt(RewardLedger::kOwedKey), 0);
        }
    }
}

TEST_F(HostTest, ASecondHostOnTheFolderIsRefusedUntilTheFirstCloses) {
    std::string error;
    {
        Host first(MakeSetup());
        ASSERT_TRUE(first.Open(error)) << error;
        PlayerPrefs::SetInt("Coins", 10);
        Host second(MakeSetup());
        EXPECT_FALSE(second.Open(error));
        // Both hosts live in this process, so the id in the message is the test's own: the folder
        // is refused even to its own process.
        EXPECT_EQ(error, "data folder " + folder.string() + " is in use by process " + std::to_string(getpid()));
    }
    Host third(MakeSetup());
    ASSERT_TRUE(third.Open(error)) << error;
    EXPECT_EQ(third.prefs().GetInt("Coins", 0), 10);
}

TEST_F(HostTest, ContentThatRegistersNoSceneLeavesNothingToPlay) {
    HostSetup s = MakeSetup();
    // The callback reports success, so the failure expected below has to come from LoadContent
    // noticing that nothing was registered.
    s.scenes = [](World&, const ContentPaths&, std::string&) { return true; };
    Host host(std::move(s));
    std::string error;
    ASSERT_TRUE(host.Open(error)) << error;
    EXPECT_FALSE(host.LoadContent(error));
    EXPECT_NE(error.find("no scene"), std::string::npos) << error;
}

}  // namespace
}  // namespace fl::app
