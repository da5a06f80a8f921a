// The content checks: the shipped content is sound, and each kind of fault in a copy of it is
// reported with its file, its JSON pointer and what was expected, while the rest still loads
// and builds.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/enemies/EnemyAI.h"
#include "scenes/content/GameContent.h"
#include "scenes/content/ValidateContent.h"
#include "game/mission/level/GameManager.h"
#include "tests/scenarios/GameplayWorld.h"
#include "tests/scenes/DesignCompare.h"

namespace fl::scene_test {
using namespace ::fl::scenarios;
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Each problem becomes its own non-fatal failure, so one run lists everything wrong with the
// shipped content instead of stopping at the first.
TEST(ShippedContent, Validates) {
    LogCapture quiet;
    const std::vector<ContentProblem> problems = ValidateContent(ShippedContent());
    for (const auto& p : problems) ADD_FAILURE() << p.ToString();
}

// A scratch copy of the shipped content, edited per case.
class ContentCopy {
public:
    // The random suffix keeps copies made by different tests or parallel runs apart. The copy is
    // recursive because the content is a tree of folders, and a failure throws, which fails the
    // test before it checks anything.
    ContentCopy() {
        std::random_device seed;
        root_ = fs::temp_directory_path() / ("fieldline-content-" + std::to_string(seed()));
        fs::copy(ShippedContent().root, root_, fs::copy_options::recursive);
    }
    // The error_code overload is used because an exception leaving a destructor would end the
    // whole test program. A folder that can't be removed is simply left behind.
    ~ContentCopy() {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    ContentPaths paths() const { return ContentPaths::At(root_); }
    // Throws when the file isn't valid JSON, so a file broken with WriteText can't be read or
    // edited afterwards.
    json Read(const std::string& file) const {
        std::ifstream in(root_ / file);
        return json::parse(in);
    }
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the content is loaded. The whole file is replaced, and a new one is created if its folder
    // already exists.
    void Write(const std::string& file, const json& doc) const { std::ofstream(root_ / file) << doc.dump(2); }
    void WriteText(const std::string& file, const std::string& text) const { std::ofstream(root_ / file) << text; }
    // Rewrites the file after the callback has changed the parsed document. Assigning to a key
    // that an object lacks adds it, which is how the MisspeltField case gets a noOfEnemy field
    // beside the real noOfEnemies.
    void Edit(const std::string& file, const std::function<void(json&)>& edit) const {
        json doc = Read(file);
        edit(doc);
        Write(file, doc);
    }

private:
    fs::path root_;
};

// These paths must stay above kFaults: globals in one source file are initialised in order of
// definition, and the table copies these strings into its rows.
const std::string kLevel1 = "levels/chapter1/level01.json";
const std::string kLevel4 = "levels/chapter1/level04.json";

// One way to break the content and the report it must cause. The file and pointer have to match
// exactly, while expected need only appear somewhere in the text, so wording around it may change.
// An empty pointer means the file as a whole, as when it can't be parsed or read.
struct Fault {
    const char* name;
    std::function<void(const ContentCopy&)> make;
    std::string file;
    std::string pointer;
    std::string expected;  // a part of what the problem says
};

// GoogleTest finds this by argument-dependent lookup, so it has to sit in the same namespace as
// Fault. Without it a failing case would print the struct as raw bytes.
void PrintTo(const Fault& f, std::ostream* os) { *os << f.name; }

class ContentFault : public ::testing::TestWithParam<Fault> {};

// Runs once per row of kFaults, each time on a fresh copy, so no fault can reach another case. The
// fault is made before the log capture starts, which leaves only what validation itself logs to be
// searched.
TEST_P(ContentFault, IsReportedWithFileAndPointer) {
    const Fault& f = GetParam();
    ContentCopy copy;
    f.make(copy);
    LogCapture log;
    const std::vector<ContentProblem> problems = ValidateContent(copy.paths());
    // One matching problem is enough. Others may stand beside it, since a single edit can upset
    // several checks.
    const auto found = std::find_if(problems.begin(), problems.end(), [&](const ContentProblem& p) {
        return p.file == f.file && p.pointer == f.pointer && p.expected.find(f.expected) != std::string::npos;
    });
    // Collects every problem found, so that a failure shows what was reported in place of the
    // wanted one.
    std::string all;
    for (const auto& p : problems) all += "\n  " + p.ToString();
    EXPECT_NE(found, problems.end()) << "wanted " << f.file << "#" << f.pointer << ": ..." << f.expected << "...; got" << all;
    // Loading logs what it reports, naming the same place.
    EXPECT_TRUE(log.Contains(f.file + "#" + f.pointer)) << all;
}

// Each row gives the name, the edit, the file, the JSON pointer and a part of the message. Names
// become part of the test names, so they must be unique and hold only letters, digits and
// underscores. The pointer says where the problem is reported, which may be a field that is
// absent, as in CameraWithoutLimits, or one other than the field edited, as in
// BossStartingBelowItsSwitch.
const Fault kFaults[] = {
    {"NotJson", [](const ContentCopy& c) { c.WriteText(kLevel1, "{\"waves\": [}"); }, kLevel1, "", "not valid JSON"},
    {"WrongType", [](const ContentCopy& c) { c.Edit(kLevel1, [](json& d) { d["waves"][0]["noOfEnemies"] = "two"; }); },
     kLevel1, "/waves/0/noOfEnemies", "expected a whole number"},
    {"MisspeltField", [](const ContentCopy& c) { c.Edit(kLevel1, [](json& d) { d["waves"][0]["noOfEnemy"] = 2; }); },
     kLevel1, "/waves/0/noOfEnemy", "unknown field"},
    {"UnknownWaypoint",
     [](const ContentCopy& c) { c.Edit(kLevel1, [](json& d) { d["waves"][0]["targetPosFemaleList"][0] = "nowhere"; }); },
     kLevel1, "/waves/0/targetPosFemaleList/0", "no point is named \"nowhere\""},
    {"BarrelThatIsAPoint",
     [](const ContentCopy& c) { c.Edit(kLevel1, [](json& d) { d["waves"][0]["barrelToExplode"] = "p1_start"; }); },
     kLevel1, "/waves/0/barrelToExplode", "no prop is named \"p1_start\""},
    {"UnknownStart", [](const ContentCopy& c) { c.Edit(kLevel1, [](json& d) { d["startingPosPlayer1"] = "nowhere"; }); },
     kLevel1, "/startingPosPlayer1", "no point is named \"nowhere\""},
    {"UnknownArchetype",
     [](const ContentCopy& c) { c.Edit(kLevel1, [](json& d) { d["waves"][0]["enemies"][0]["archetype"] = "ninja"; }); },
     kLevel1, "/waves/0/enemies/0/archetype", "expected an archetype"},
    {"UnknownZoneTag", [](const ContentCopy& c) { c.Edit(kLevel1, [](json& d) { d["zones"][1]["tag"] = "Teleport"; }); },
     kLevel1, "/zones/1/tag", "expected one of"},
    {"WaveThatCannotEnd", [](const ContentCopy& c) { c.Edit(kLevel1, [](json& d) { d["waves"][0]["noOfEnemies"] = 5; }); },
     kLevel1, "/waves/0/noOfEnemies", "could never end"},
    {"LevelWithoutWaves", [](const ContentCopy& c) { c.Edit(kLevel1, [](json& d) { d["waves"] = json::array(); }); },
     kLevel1, "/waves", "at least one wave"},
    {"CameraWithoutLimits",
     [](const ContentCopy& c) { c.Edit(kLevel1, [](json& d) { d["waves"][0]["cameraAngles"][0].erase("verticalCameraAngle"); }); },
     kLevel1, "/waves/0/cameraAngles/0/verticalCameraAngle", "missing"},
    {"ControlledPlayerNeverShown",
     [](const ContentCopy& c) { c.Edit(kLevel1, [](json& d) { d["waves"][0]["playerType"] = "Sniper"; }); },
     kLevel1, "/waves/0/playerType", "no wave up to this one shows it"},
    {"MiniBossCoversNotParallel",
     [](const ContentCopy& c) { c.Edit(kLevel4, [](json& d) { d["waves"][1]["enemies"][0]["covers"].erase(2); }); },
     kLevel4, "/waves/1/enemies/0/covers", "one cover per run point"},
    {"StoppingShortOfCover",
     [](const ContentCopy& c) {
         // 0.3 is a valid number but over the limit of 0.1, so this tests the rule about covers
         // and not the type check.
         c.Edit("enemies/archetypes.json", [](json& d) { d["archetypes"]["armed"]["stoppingDistance"] = 0.3; });
     },
     "enemies/archetypes.json", "/archetypes/armed/stoppingDistance", "below 0.1"},
    {"BadValueInAnEnemyOverride",
     [](const ContentCopy& c) {
         // The JSON library reads a braced pair that starts with a string as a key and its value,
         // so this builds {"shootDuration": [5, 2]}, a range whose minimum of 5 is above its
         // maximum of 2.
         c.Edit(kLevel1, [](json& d) { d["waves"][0]["enemies"][0]["overrides"] = {{"shootDuration", {5, 2}}}; });
     },
     kLevel1, "/waves/0/enemies/0/overrides/shootDuration", "min <= max"},
    {"UnknownClipInAnEnemyOverride",
     [](const ContentCopy& c) {
         // The inner braces make a list of one clip, which is why the pointer ends in /0.
         c.Edit(kLevel1, [](json& d) { d["waves"][0]["enemies"][0]["overrides"] = {{"hitClips", {"sfx_kazoo"}}}; });
     },
     kLevel1, "/waves/0/enemies/0/overrides/hitClips/0", "\"sfx_kazoo\" is not there"},
    {"EnemyOverrideStoppingShortOfCover",
     [](const ContentCopy& c) {
         // The same limit as for the archetype, but broken in one enemy's override, so the report
         // must point into the level file and not into archetypes.json.
         c.Edit(kLevel1, [](json& d) { d["waves"][0]["enemies"][0]["overrides"] = {{"stoppingDistance", 0.5}}; });
     },
     kLevel1, "/waves/0/enemies/0/overrides/stoppingDistance", "below 0.1"},
    {"BossStartingBelowItsSwitch",
     [](const ContentCopy& c) {
         // Only maxHealth is raised, yet the problem is reported at health: 100000 / 1.33 is about
         // 75188, and the boss's unchanged starting health is below that.
         c.Edit("enemies/archetypes.json", [](json& d) { d["archetypes"]["boss"]["maxHealth"] = 100000; });
     },
     "enemies/archetypes.json", "/archetypes/boss/health", "maxHealth / 1.33"},
    {"BadPlayerValue",
     [](const ContentCopy& c) { c.Edit("levels/gameplay.json", [](json& d) { d["player2"]["velocity"] = 0; }); },
     "levels/gameplay.json", "/player2/velocity", "a number in [0.1, 50]"},
    {"BadWeaponValue",
     [](const ContentCopy& c) { c.Edit("levels/gameplay.json", [](json& d) { d["sniper"]["aimFOV"] = 180; }); },
     "levels/gameplay.json", "/sniper/aimFOV", "a number in [1, 179]"},
    {"CrosshairFrameOfAnotherKind",
     [](const ContentCopy& c) {
         // mat_ground does exist, so this checks the kind of the asset and not its presence. Only
         // the second frame is changed, and the pointer must name that index.
         c.Edit("levels/gameplay.json", [](json& d) { d["crosshair"]["idleStates"][1] = "mat_ground"; });
     },
     "levels/gameplay.json", "/crosshair/idleStates/1", "is a material"},
    {"FaceSkinsNotParallel",
     [](const ContentCopy& c) { c.Edit("levels/gameplay.json", [](json& d) { d["director"]["textureForFace"].erase(0); }); },
     "levels/gameplay.json", "/director/textureForFace", "one face texture per entry of textures"},
    {"MissingAsset",
     [](const ContentCopy& c) { c.Edit("levels/gameplay.json", [](json& d) { d["director"]["music"] = "sfx_kazoo"; }); },
     "levels/gameplay.json", "/director/music", "\"sfx_kazoo\" is not there"},
    {"AssetOfAnotherKind",
     [](const ContentCopy& c) { c.Edit("levels/gameplay.json", [](json& d) { d["director"]["enemyImage"] = "mat_ground"; }); },
     "levels/gameplay.json", "/director/enemyImage", "is a material"},
    {"MaterialWithoutItsTexture",
     [](const ContentCopy& c) { c.Edit("assets.json", [](json& d) { d["mat_enemy_body"]["mainTexture"] = "tex_gone"; }); },
     "assets.json", "/mat_enemy_body/mainTexture", "expected the name of a texture"},
    {"TargetCountOff",
     [](const ContentCopy& c) { c.Edit("chapters.json", [](json& d) { d["chapters"][0]["levels"][0]["totalTarget"] = 99; }); },
     "chapters.json", "/chapters/0/levels/0/totalTarget", "the sum of noOfEnemies"},
    {"LevelFileMissing",
     [](const ContentCopy& c) {
         // The report names the level file that can't be read, not the chapters.json entry that
         // asks for it.
         c.Edit("chapters.json", [](json& d) { d["chapters"][0]["levels"][1]["file"] = "levels/chapter1/level99.json"; });
     },
     "levels/chapter1/level99.json", "", "cannot be read"},
    {"StrayLevelFile", [](const ContentCopy& c) { c.Write("levels/chapter1/level07.json", c.Read(kLevel1)); },
     "levels/chapter1/level07.json", "", "not listed in chapters.json"},
    {"GunTablesOfDifferentLengths",
     [](const ContentCopy& c) { c.Edit("guns/pistols.json", [](json& d) { d["guns"][0]["gunDamage"].erase(0); }); },
     "guns/pistols.json", "/guns/0/gunDamage", "one per entry of gunLevels"},
    // Content that loads but cannot be played.
    {"WaveHeavierThanAFrameHolds",
     [](const ContentCopy& c) {
         c.Edit(kLevel1, [](json& d) {
             json& enemies = d["waves"][0]["enemies"];
             // Copied by value, because push_back below may move the array's elements and leave a
             // reference to the first one dangling.
             const json first = enemies[0];
             for (int i = 0; i < 40; ++i) {
                 json copy = first;
                 // Each clone gets its own name, crowd_0 to crowd_39, so the wave is too heavy
                 // without also repeating a name. With the two shipped enemies it holds 42.
                 copy["name"] = "crowd_" + std::to_string(i);
                 enemies.push_back(copy);
             }
         });
     },
     kLevel1, "/waves/0/enemies", "a frame holds at most"},
    {"EnemyFarOutside",
     [](const ContentCopy& c) {
         // 1e308 still fits a double, so it parses as an ordinary number, but it is far beyond
         // what a float can hold (about 3.4e38).
         c.Edit(kLevel1, [](json& d) { d["waves"][0]["enemies"][0]["position"] = json::array({1e308, 0, 0}); });
     },
     kLevel1, "/waves/0/enemies/0/position", "outside the level's walkable floor"},
    {"NoFloorToWalkOn",
     [](const ContentCopy& c) {
         // Only the nav value of each box changes, so the geometry itself stays valid and the
         // level merely has nothing to walk on. The loop has to take each box by reference, or it
         // would edit copies.
         c.Edit(kLevel1, [](json& d) {
             for (json& box : d["geometry"]) box["nav"] = "obstacle";
         });
     },
     kLevel1, "/geometry", "no box is walkable"},
    {"StartOffTheFloor",
     [](const ContentCopy& c) { c.Edit(kLevel1, [](json& d) { d["points"][0]["position"] = json::array({0, 0, -70}); }); },
     kLevel1, "/startingPosPlayer1", "cannot walk there"},
    {"GunThatCannotHurt",
     [](const ContentCopy& c) { c.Edit("guns/pistols.json", [](json& d) { d["guns"][0]["gunDamage"][0] = 0; }); },
     "guns/pistols.json", "/guns/0/gunDamage/0", "cannot hurt"},
    // The settings assets are checked as a run reads them.
    {"AdsSettingOfTheWrongType",
     [](const ContentCopy& c) { c.Edit("settings/ads_settings.json", [](json& d) { d["showBannerOnLoad"] = "yes"; }); },
     "settings/ads_settings.json", "/showBannerOnLoad", "true or false"},
    {"AnalyticsKeyOfTheWrongType",
     [](const ContentCopy& c) {
         c.Edit("settings/analytics_settings.json", [](json& d) { d["gameAnalytics"]["gameKey"] = 5; });
     },
     "settings/analytics_settings.json", "/gameAnalytics/gameKey", "expected a string"},
};

// The services' backend is checked as a run reads it (its reader names places its own way, so
// only the problem list is compared here).
TEST(ContentValidation, ReadsTheServicesBackend) {
    // A small table of its own, because the parameterised test also demands a log line in the
    // file#pointer form, which this reader doesn't promise.
    const struct {
        const char* name;
        std::function<void(const ContentCopy&)> make;
        std::string pointer, expected;
    } cases[] = {
        {"wrong type",
         [](const ContentCopy& c) { c.Edit("backend/services.json", [](json& d) { d["latencyJitterMs"] = "slow"; }); },
         "/latencyJitterMs", "whole number"},
        {"not JSON", [](const ContentCopy& c) { c.WriteText("backend/services.json", "{\"firebase\": "); }, "",
         "JSON"},
    };
    // Every case gets a fresh copy, and the check at the end is non-fatal, so a failure in the
    // first case still lets the second run.
    for (const auto& k : cases) {
        ContentCopy copy;
        k.make(copy);
        LogCapture log;
        const std::vector<ContentProblem> problems = ValidateContent(copy.paths());
        const bool found = std::any_of(problems.begin(), problems.end(), [&](const ContentProblem& p) {
            return p.file == "backend/services.json" && p.pointer == k.pointer &&
                   p.expected.find(k.expected) != std::string::npos;
        });
        std::string all;
        for (const auto& p : problems) all += "\n  " + p.ToString();
        EXPECT_TRUE(found) << k.name << ":" << all;
    }
}

TEST(ContentValidation, ReadsTheBackendScenariosAndWarnsOnThePlaceholderMaxKey) {
    ContentCopy copy;
    // The scenario is a new file that nothing else in the copy is told about, so finding it shows
    // that the scenarios folder itself is searched.
    copy.WriteText("backend/scenarios/broken.json", R"({"ads": {"admob": {"all": {"fill": 2}}}})");
    LogCapture log;
    const std::vector<ContentProblem> problems = ValidateContent(copy.paths());
    // Fatal on purpose, since the next lines index the first entry. The exact count also shows
    // that the placeholder key is not among the problems.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].file, "backend/scenarios/broken.json");
    EXPECT_EQ(problems[0].pointer, "/ads/admob/all/fill");

    // Warnings come from a separate call, and the broken scenario adds none to them.
    const auto warnings = ContentWarnings(copy.paths());
    ASSERT_EQ(warnings.size(), 1u) << "the shipped key is the placeholder";
    EXPECT_EQ(warnings[0].pointer, "/maxSDKKey");
    // The key is read from the copy instead of being written out here, so the check follows the
    // settings file if its placeholder changes.
    const std::string placeholder = copy.Read("settings/ads_settings.json")["maxSDKKey"];
    EXPECT_EQ(warnings[0].ToString().find(placeholder), std::string::npos) << "the key is never shown";
    // Any warning still left after the key is replaced would have another cause, so an empty list
    // ties the warning to the placeholder.
    copy.Edit("settings/ads_settings.json", [](json& d) { d["maxSDKKey"] = std::string(86, 'k'); });
    EXPECT_TRUE(ContentWarnings(copy.paths()).empty());
}

// The last argument names each case after its row, giving names such as
// Faults/ContentFault.IsReportedWithFileAndPointer/NotJson. Without it the cases would only be
// numbered, and a filter by number would shift whenever a row is inserted.
INSTANTIATE_TEST_SUITE_P(Faults, ContentFault, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<Fault>& info) { return std::string(info.param.name); });

// A bad enemy is left out; its wave, its level and the rest of the chapter still load, and the
// scene builds and plays with what is valid.
TEST(ContentFaultTolerance, AnInvalidEnemyIsLeftOutAndTheRestIsKept) {
    ContentCopy copy;
    // The second enemy's path now names a point that doesn't exist. The first enemy stays
    // untouched, so it is the one that must survive.
    copy.Edit(kLevel1, [](json& d) { d["waves"][0]["enemies"][1]["path"] = json::array({"nowhere"}); });
    LogCapture log;
    const content::GameContent loaded = content::LoadContent(copy.paths());
    // The size checks are fatal because the lines after them index into these lists.
    ASSERT_EQ(loaded.chapters.size(), 1u);
    ASSERT_EQ(loaded.chapters[0].levels.size(), 6u);
    const content::LevelData& level = loaded.chapters[0].levels[0];
    ASSERT_EQ(level.waves.size(), 3u);
    ASSERT_EQ(level.waves[0].enemies.size(), 1u);
    EXPECT_EQ(level.waves[0].enemies[0].name, "d1_e1");
    // The next wave is the control: it keeps both of its enemies although its neighbour lost one.
    EXPECT_EQ(level.waves[1].enemies.size(), 2u);
    EXPECT_TRUE(log.Contains(kLevel1 + "#/waves/0/enemies/1/path/0"));

    // Builds the scene from the same faulty copy, so the count of enemy brains under the wave
    // shows that the builder also leaves the bad enemy out, not just the loader.
    GameplayWorld run(0, 0, copy.paths());
    const auto brains = run.director().chapters[0].levels[0].waves[0].waveObject->GetComponentsInChildren<EnemyAI>(true);
    EXPECT_EQ(brains.size(), 1u);
}

// A level's enemy is its archetype with the fields its overrides name: every other field of
// every record keeps the archetype's value, not the record's default.
TEST(EnemyOverrides, ChangeTheFieldsTheyNameAndKeepTheArchetypesOthers) {
    ContentCopy copy;
    copy.Edit(kLevel1, [](json& d) {
        // The overrides touch several records at once: health, ai, baseAI, agent and build.
        // Rebuilding any of them from defaults would therefore show up as extra differences below.
        d["waves"][0]["enemies"][0]["overrides"] = {{"health", 75},          {"shootDuration", {1, 1.5}},
                                                    {"speed", 2},            {"deadClips", {"sfx_enemy_death_1"}},
                                                    {"faceRenderer", false}, {"deathByRagdoll", true}};
    });
    LogCapture log;
    const content::GameContent loaded = content::LoadContent(copy.paths());
    // The overrides are all valid, so any problem here means the comparisons below may not be
    // testing what they seem to.
    for (const auto& p : loaded.problems) ADD_FAILURE() << p.ToString();
    const content::EnemyTuning& armed = loaded.archetypes.at("armed");
    // The archetype is not the defaults, or keeping it could not be told from resetting.
    EXPECT_NE(Differences(armed.ai, EnemyAIDesign{}), Keys{});
    EXPECT_NE(Differences(armed.baseAI, BaseCustomAIDesign{}), Keys{});

    const auto& enemies = loaded.chapters[0].levels[0].waves[0].enemies;
    ASSERT_EQ(enemies.size(), 2u);
    const content::EnemyTuning& e = enemies[0].tuning;
    // One named field changes two: health is set to 75, and maxHealth takes the same value because
    // the override leaves it out.
    EXPECT_EQ(Differences(e.health, armed.health), (Keys{"health", "maxHealth"}));
    EXPECT_FLOAT_EQ(e.health.maxHealth, 75);  // follows health when not given
    // Differences lists the fields in which two records disagree, so an exact match proves both
    // that the named fields changed and that no other did.
    EXPECT_EQ(Differences(e.ai, armed.ai), (Keys{"shootDuration", "deathByRagdoll"}));
    EXPECT_EQ(Differences(e.baseAI, armed.baseAI), Keys{"deadClips"});
    EXPECT_EQ(Differences(e.agent, armed.agent), Keys{"speed"});
    EXPECT_EQ(Differences(e.build, armed.build), Keys{"faceRenderer"});
    // Body parts are compared by number only, as no override names them.
    EXPECT_EQ(e.bodyParts.size(), armed.bodyParts.size());

    // The second enemy was given no overrides in this test, so it must equal the archetype. A
    // difference would mean that the first enemy's values had leaked into its neighbour.
    const content::EnemyTuning& plain = enemies[1].tuning;
    EXPECT_EQ(Differences(plain.ai, armed.ai), Keys{});
    EXPECT_EQ(Differences(plain.baseAI, armed.baseAI), Keys{});
    EXPECT_EQ(Differences(plain.health, armed.health), Keys{});
}

}  // namespace
}  // namespace fl::scene_test
