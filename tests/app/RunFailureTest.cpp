// How a run ends when it cannot go on: a broken contract, a game loop that throws, a level that
// never ends, content with nothing to play, and files that cannot be read. Each gives its own
// exit code and a message that says what happened.
#include <gmock/gmock.h>

#include <stdexcept>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "game/mission/level/GameManager.h"
#include "app/host/GameScenes.h"
#include "tests/scenarios/Arena.h"
#include "tests/app/RunFixture.h"

namespace fl::app_test {
using namespace ::fl::scenarios;
namespace {

using ::testing::HasSubstr;

// Breaks a contract on its tenth frame, as a programmer's mistake would.
class BreaksAContract : public Behaviour {
public:
    void Update() override {
        if (++frames_ == 10) FL_EXPECT(false, "do not do that; do this instead");
    }

private:
    int frames_ = 0;
};

// A part of the engine that fails outside any component (so nothing catches it for the game).
class FailingSystem : public WorldSystem {
public:
    explicit FailingSystem(World&) {}
    void OnSimulate(World& world, float) override {
        if (world.frame() == 30) throw std::runtime_error("the physics went away");
    }
};

app::SceneRegistrar SceneOf(std::function<void(World&)> build) {
    return [build](World& world, const ContentPaths&, std::string&) {
        world.scenes().Register("Test", build);
        return true;
    };
}

class RunFailureTest : public RunTest {};

TEST_F(RunFailureTest, ABrokenContractIsLoggedWithItsSiteCountedAndTheRunPlaysOn) {
    options.levels = 1;
    const app::SceneRegistrar arena = ArenaScenes(DefaultArena());
    const app::PlayResult r = Play([&](World& w, const ContentPaths& paths, std::string& error) {
        w.CreateGameObject("Bug")->AddComponent<BreaksAContract>();  // outside the scene: lives the whole run
        return arena(w, paths, error);
    });
    EXPECT_EQ(r.exitCode, app::kExitContract);
    EXPECT_EQ(r.summary.contractViolations, 1u);
    EXPECT_EQ(r.summary.won, 1);  // the game went on to the level's end
    EXPECT_THAT(r.error, HasSubstr("1 contract violation; the first at frame 10: do not do that; do this instead"));
    EXPECT_THAT(r.error, HasSubstr("RunFailureTest.cpp"));
    EXPECT_THAT(r.firstErrors, ::testing::Contains(HasSubstr("contract violation in Update of Bug [BreaksAContract]")));
    EXPECT_FALSE(r.summary.worldHash.empty());
}

TEST_F(RunFailureTest, ABrokenContractOutlivesAnotherEndOfTheRun) {
    // The scene starts no level: the run ends as content with nothing to play, but the
    // broken contract decides the exit code.
    const app::PlayResult r = Play(SceneOf([](World& w) { w.CreateGameObject("Bug")->AddComponent<BreaksAContract>(); }));
    EXPECT_EQ(r.exitCode, app::kExitContract);
    EXPECT_THAT(r.error, HasSubstr("1 contract violation; the first at frame 10"));
    EXPECT_THAT(r.error, HasSubstr("started no level"));
}

TEST_F(RunFailureTest, AGameLoopThatThrowsStopsTheRun) {
    const app::PlayResult r = Play(SceneOf([](World& w) { w.GetSystem<FailingSystem>(); }));
    EXPECT_EQ(r.exitCode, app::kExitCrash);
    EXPECT_THAT(r.error, HasSubstr("the game loop crashed at frame 30: the physics went away"));
}

TEST_F(RunFailureTest, ALevelThatNeverEndsIsReportedAsStuck) {
    ArenaSpec layout = DefaultArena();
    layout.levels[0].waves[0].enemies.clear();  // a wave of no enemies has no last kill
    options.maxLevelSeconds = 20;
    const app::PlayResult r = Play(ArenaScenes(layout));
    EXPECT_EQ(r.exitCode, app::kExitCrash);
    EXPECT_THAT(r.error, HasSubstr("the level has not ended after 20 s of play"));
    EXPECT_EQ(r.summary.levelsPlayed, 0);
}

TEST_F(RunFailureTest, ContentWithNothingToPlayStopsTheRun) {
    const app::PlayResult unreadable = Play([](World&, const ContentPaths& paths, std::string& error) {
        error = "no chapter under " + paths.root.string() + " has a level that loads";
        return false;
    });
    EXPECT_EQ(unreadable.exitCode, app::kExitContent);
    EXPECT_THAT(unreadable.error, HasSubstr("the content cannot be played: no chapter under"));

    const app::PlayResult noScene = Play([](World&, const ContentPaths&, std::string&) { return true; });
    EXPECT_EQ(noScene.exitCode, app::kExitContent);
    EXPECT_THAT(noScene.error, HasSubstr("no scene to play"));

    LogCapture quiet;  // the director complains about its empty catalogue
    const app::PlayResult empty =
        Play(SceneOf([](World& w) { w.CreateGameObject("GameManager")->AddComponent<GameManager>(); }));
    EXPECT_EQ(empty.exitCode, app::kExitContent);
    EXPECT_THAT(empty.error, HasSubstr("the gameplay scene has no levels to play"));
}

TEST_F(RunFailureTest, AnEmptyContentFolderNamesWhatItLacks) {
    const auto content = folder / "content";
    std::filesystem::create_directories(content);
    options.contentDir = content;
    LogCapture quiet;
    const app::PlayResult r = Play(app::RegisterGameScenes);
    EXPECT_EQ(r.exitCode, app::kExitContent);
    EXPECT_THAT(r.error, HasSubstr("has a level that loads"));
    EXPECT_THAT(r.error, HasSubstr("assets.json#: cannot be read"));
}

TEST_F(RunFailureTest, FilesThatCannotBeReadAreNamed) {
    options.backend = folder / "missing-backend.json";
    app::PlayResult r = Play(ArenaScenes(DefaultArena()));
    EXPECT_EQ(r.exitCode, app::kExitSetup);
    EXPECT_THAT(r.error, HasSubstr("cannot read the backend file"));
    EXPECT_THAT(r.error, HasSubstr("missing-backend.json"));

    options.backend.reset();
    options.replay = folder / "missing.recording";
    r = Play(ArenaScenes(DefaultArena()));
    EXPECT_EQ(r.exitCode, app::kExitSetup);
    EXPECT_THAT(r.error, HasSubstr("cannot read the recording"));

    options.replay.reset();
    const auto file = folder / "not-a-folder";
    std::ofstream(file) << "x";
    options.dataDir = file;
    r = Play(ArenaScenes(DefaultArena()));
    EXPECT_EQ(r.exitCode, app::kExitSetup);
    EXPECT_THAT(r.error, HasSubstr("cannot use data folder"));
}

TEST_F(RunFailureTest, ARunWhoseProgressCannotBeSavedSaysSoWhateverTheVerbosity) {
    std::filesystem::create_directories(*options.dataDir / "prefs.sqlite3-wal");  // the store cannot open
    options.levels = 1;
    options.json = true;
    const app::PlayResult r = Play(ArenaScenes(DefaultArena()));
    EXPECT_EQ(r.exitCode, app::kExitNotSaved);
    EXPECT_THAT(r.error, HasSubstr("progress could not be saved to " + options.dataDir->string()));
    ASSERT_FALSE(r.storageErrors.empty());
    EXPECT_THAT(r.storageErrors[0], HasSubstr("will not be saved"));
    std::ostringstream report;
    app::PlaySession::PrintResult(report, r, options);
    const auto doc = nlohmann::json::parse(report.str());
    EXPECT_EQ(doc.at("exitCode"), app::kExitNotSaved);
    EXPECT_THAT(doc.at("storageErrors")[0].get<std::string>(), HasSubstr("will not be saved"));
}

}  // namespace
}  // namespace fl::app_test
