// The sniper scene's content: the shipped chapters, levels, boss and cut scene as the flow needs
// them, and faults in a copy of them reported at their pointers while the rest still loads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "scenes/content/SniperContent.h"
#include "tests/scenarios/GameplayWorld.h"

namespace fl::scene_test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Loads the base game content first because the sniper loader takes it as an argument. The log
// capture lives until the return, so messages logged by either load are held there, and the tests
// read faults from the returned problems list instead.
content::SniperContent LoadSniper(const ContentPaths& paths) {
    LogCapture quiet;
    const content::GameContent base = content::LoadContent(paths);
    return content::LoadSniperContent(paths, base);
}

// Both the file and the JSON pointer must match exactly, so a fault reported at a parent or a
// child of the expected pointer doesn't count.
bool HasProblem(const content::SniperContent& c, const std::string& file, const std::string& pointer) {
    for (const auto& p : c.problems)
        if (p.file == file && p.pointer == pointer) return true;
    return false;
}

TEST(SniperContent, TheShippedFlowHasTwoChaptersTenLevelsTheBossAndTheCutScene) {
    const content::SniperContent c = LoadSniper(scenarios::ShippedContent());
    for (const auto& p : c.problems) ADD_FAILURE() << p.ToString();
    ASSERT_EQ(c.chapters.size(), 2u);
    EXPECT_GE(c.LevelCount(), 10) << "the sniper tutorial starts at level index 8";
    // Level indexes run on across chapters, so the second chapter starts where the first one's
    // level list ends: with five levels in the first, indexes 0 to 4, the start is 5.
    const int second = c.chapters[1].data->startingIndexForLevel;
    EXPECT_NE(second, 0) << "the chapter advance needs a non-zero start";
    EXPECT_EQ(second, static_cast<int>(c.chapters[0].levels.size()));
    int bosses = 0;
    for (const auto& chapter : c.chapters)
        for (const auto& level : chapter.levels) {
            EXPECT_EQ(level.level.record.waves.size(), 0u) << "waves live in level.waves";
            if (!level.boss) continue;
            ++bosses;
            EXPECT_TRUE(level.isBossLevel);
            EXPECT_GE(level.boss->waypoints.size(), 4u) << "every run target by health is there";
        }
    EXPECT_EQ(bosses, 1);
    EXPECT_FALSE(c.cutScene.empty());
}

class SniperContentCopy : public ::testing::Test {
protected:
    // Copies the whole shipped content tree into a temp folder with a random suffix, so edits stay
    // out of the shipped files and runs side by side don't share a copy.
    SniperContentCopy() {
        std::random_device seed;
        root_ = fs::temp_directory_path() / ("fieldline-sniper-content-" + std::to_string(seed()));
        fs::copy(scenarios::ShippedContent().root, root_, fs::copy_options::recursive);
    }
    // The error_code overload keeps a failed removal from throwing out of the destructor; the
    // result is ignored and at worst a folder stays behind.
    ~SniperContentCopy() override {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    // Rewrites one JSON file of the copy, named relative to its root. The file must already exist
    // and parse, or json::parse throws. The inner scope closes the reader before the same path is
    // opened for writing, and the temporary writer closes at the end of its statement, so a load
    // that follows sees the full text.
    void Edit(const std::string& file, const std::function<void(json&)>& edit) const {
        json doc;
        {
            std::ifstream in(root_ / file);
            doc = json::parse(in);
        }
        edit(doc);
        std::ofstream(root_ / file) << doc.dump(2);
    }
    ContentPaths paths() const { return ContentPaths::At(root_); }
    fs::path root_;
};

TEST_F(SniperContentCopy, ABossWithUnknownPointsIsLeftOutAndItsLevelStillPlays) {
    const content::SniperContent before = LoadSniper(paths());
    // Flow entry 9 is the second chapter's level 4, since that chapter starts at 5. The count is
    // read before the edit so the check below follows the shipped numbers.
    const int bossWaveKills = before.chapters[1].levels[4].level.waves[2].record.noOfEnemies;
    Edit("sniper/flow.json", [](json& d) {
        d["levels"][9]["shotgunBoss"]["waypoints"][1] = "nowhere";
        d["levels"][9]["shotgunBoss"]["coverSpots"][0]["spot"] = "no_hide";
    });
    const content::SniperContent c = LoadSniper(paths());
    EXPECT_TRUE(HasProblem(c, "sniper/flow.json", "/levels/9/shotgunBoss/waypoints/1"));
    EXPECT_TRUE(HasProblem(c, "sniper/flow.json", "/levels/9/shotgunBoss/coverSpots/1"));
    ASSERT_EQ(c.LevelCount(), 10);
    EXPECT_FALSE(c.chapters[1].levels[4].boss);
    // The wave's enemy count includes the boss, so leaving the boss out must lower it by one;
    // otherwise the wave would wait for a kill that can't come.
    EXPECT_EQ(c.chapters[1].levels[4].level.waves[2].record.noOfEnemies, bossWaveKills - 1)
        << "without the boss its wave counts only its enemies";
}

TEST_F(SniperContentCopy, FlowEntriesAndChapterStartsThatMatchNoLevelAreReported) {
    Edit("sniper/flow.json", [](json& d) {
        // One wrong file name gives two faults: the entry that matches no level, and the level
        // file that no entry names any more, reported on the list as a whole.
        d["levels"][0]["file"] = "sniper/levels/s99.json";
        d["levels"][9]["shotgunBoss"]["wave"] = 7;
    });
    // The first chapter holds five levels, so a start of 4 disagrees with it.
    Edit("sniper/chapters.json", [](json& d) { d["chapters"][1]["startingIndexForLevel"] = 4; });
    const content::SniperContent c = LoadSniper(paths());
    EXPECT_TRUE(HasProblem(c, "sniper/flow.json", "/levels/0/file"));
    EXPECT_TRUE(HasProblem(c, "sniper/flow.json", "/levels")) << "s01 has no entry now";
    EXPECT_TRUE(HasProblem(c, "sniper/flow.json", "/levels/9/shotgunBoss/wave"));
    EXPECT_TRUE(HasProblem(c, "sniper/chapters.json", "/chapters/1/startingIndexForLevel"));
    EXPECT_EQ(c.LevelCount(), 10) << "every level still loads";
}

}  // namespace
}  // namespace fl::scene_test
