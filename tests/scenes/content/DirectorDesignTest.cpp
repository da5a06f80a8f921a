// The director's, the catalogue's and the props' design records: their defaults pass their own
// tables, content is read straight into the records, and scene references resolve by name once
// the objects exist, leaving empty what names nothing.
#include <gtest/gtest.h>

#include "engine/core/Design.h"
#include "engine/core/World.h"
#include "game/mission/level/GameManagerDesign.h"
#include "game/mission/level/GameManagerRecords.h"
#include "game/mission/level/InteractableProps.h"
#include "game/mission/level/LevelCatalog.h"
#include "scenes/content/DesignReader.h"
#include "scenes/content/GameplaySettings.h"

namespace fl::content {
namespace {

template <class R>
void ExpectDefaultsInRange(const char* record) {
    // Yields the keys whose values break the table; a failure message names just the first, so
    // fixing one may reveal another.
    const auto bad = design::OutOfRange(R{}, R::Fields());
    EXPECT_TRUE(bad.empty()) << record << ": " << (bad.empty() ? "" : std::string(bad.front()));
}

TEST(DirectorDesignTest, EveryRecordsDefaultsLieInItsTable) {
    ExpectDefaultsInRange<GameManagerDesign>("GameManagerDesign");
    ExpectDefaultsInRange<BombLevelDesign>("BombLevelDesign");
    ExpectDefaultsInRange<DirectorHud>("DirectorHud");
    ExpectDefaultsInRange<InteractablePropsDesign>("InteractablePropsDesign");
    ExpectDefaultsInRange<mission::Levels>("Levels");
    ExpectDefaultsInRange<mission::Waves>("Waves");
    ExpectDefaultsInRange<mission::CameraAnglesForPlayer>("CameraAnglesForPlayer");
    ExpectDefaultsInRange<ChapterData>("ChapterData");
    ExpectDefaultsInRange<LevelDetails>("LevelDetails");
}

// Problems pile up over all the reads made through one Reading, so a test that counts them has to
// know what earlier reads left behind.
struct Reading {
    ContentProblems problems;
    AssetIndex assets;
    Reading() {
        assets.loaded = true;
        // The one asset known here; the wave below names it as its voice-over.
        assets.kinds = {{"vo_help", "audioClip"}};
    }
    template <class R>
    bool Read(const char* text, R& record) {
        const auto doc = nlohmann::json::parse(text);
        JsonNode node(doc, "level.json", "", problems);
        // False when a field the table requires is absent. The result is taken before Finish, so a
        // key the table does not know cannot change it.
        const bool complete = ReadFields(node, record, R::Fields(), assets);
        node.Finish();
        return complete;
    }
};

TEST(DirectorDesignTest, ACameraSetUpNeedsItsPlayerAndLimitsAndTurnsEulerAnglesIntoARotation) {
    Reading r;
    mission::CameraAnglesForPlayer angles;
    // The JSON gives three Euler angles while the record holds a quaternion, so the check compares
    // components with the same rotation built directly. Each limit pair is written lowest first:
    // [-40, 50] puts -40 in the minimum.
    EXPECT_TRUE(r.Read(R"({"playerType": "Sniper", "startAngle": [0, 90, 0],
                          "verticalCameraAngle": [-10, 20], "horizontalCameraAngle": [-40, 50]})",
                       angles));
    EXPECT_TRUE(r.problems.empty());
    EXPECT_EQ(angles.playerType, WeaponType::Sniper);
    const Quaternion expected = Quaternion::Euler({0, 90, 0});
    EXPECT_FLOAT_EQ(angles.startAngle.y, expected.y);
    EXPECT_FLOAT_EQ(angles.startAngle.w, expected.w);
    EXPECT_FLOAT_EQ(angles.minHorizontalCameraAngle, -40);

    mission::CameraAnglesForPlayer partial;
    // Both startAngle and horizontalCameraAngle are left out, but just the second is reported, so
    // the start angle is optional and the limits are not. The list was empty after the first read,
    // which makes the single problem this read's own.
    EXPECT_FALSE(r.Read(R"({"playerType": "Sniper", "verticalCameraAngle": [-10, 20]})", partial));
    ASSERT_EQ(r.problems.list().size(), 1u);
    EXPECT_EQ(r.problems.list()[0].pointer, "/horizontalCameraAngle");
}

// A level's objects, named as content names them: two points, a lock and a barrel.
class SceneNames : public ::testing::Test {
protected:
    World world;
    // Plain pointers to objects that the world creates; the map owns nothing.
    std::map<std::string, GameObject*> named;
    InteractableProps* barrel = nullptr;

    void SetUp() override {
        world.BeginBuild();
        for (const char* name : {"p1", "p2", "lock"}) named[name] = world.CreateGameObject(name);
        GameObject* b = world.CreateGameObject("barrel");
        // The barrel alone gets this component, which is what sets it apart from "lock" when a
        // field asks for an InteractableProps.
        barrel = b->AddComponent<InteractableProps>();
        named["barrel"] = b;
    }
    // The returned function holds references to the fixture and to the caller's vector, so both
    // must outlive it. A name that is not found is noted as "key: name" and answered with null.
    design::SceneLookup Lookup(std::vector<std::string>& missing) {
        return [this, &missing](const std::string& name, std::string_view key) -> GameObject* {
            auto it = named.find(name);
            if (it != named.end()) return it->second;
            missing.push_back(std::string(key) + ": " + name);
            return nullptr;
        };
    }
};

TEST_F(SceneNames, AWaveReadsNamesAndResolvesThemOnceTheObjectsExistDroppingWhatNamesNothing) {
    Reading r;
    mission::Waves wave;
    ASSERT_TRUE(r.Read(R"({"noOfEnemies": 3, "lerpCamTarget": "p2", "targetPosFemaleList": ["p1", "gone", "p2"],
                          "enablesObjectInWave": ["lock"], "breakableLock": "lock", "barrelToExplode": "barrel",
                          "virtualDollyCam": "nowhere", "levelVoiceOver": "vo_help"})",
                       wave));
    EXPECT_TRUE(r.problems.empty());
    EXPECT_EQ(wave.noOfEnemies, 3);
    // "gone" still counts here, since reading takes names without asking whether the objects
    // exist.
    EXPECT_EQ(wave.targetPosFemaleList.size(), 3u);
    EXPECT_FALSE(wave.lerpCamTarget) << "a name only, until the scene resolves it";

    std::vector<std::string> missing;
    design::ResolveSceneRefs(wave, mission::Waves::Fields(), Lookup(missing));
    // The lookup returns a GameObject each time, and the field's type decides what is kept of it:
    // its transform here, the object itself for breakableLock, a component for barrelToExplode.
    EXPECT_EQ(wave.lerpCamTarget.get(), &named["p2"]->transform());
    // Dropping "gone" closes the gap, so "p2" moves from index 2 to index 1. Code that pairs this
    // list with another by index can't rely on the positions written in the content.
    ASSERT_EQ(wave.targetPosFemaleList.size(), 2u);
    EXPECT_EQ(wave.targetPosFemaleList[0].get(), &named["p1"]->transform());
    EXPECT_EQ(wave.targetPosFemaleList[1].name, "p2");
    EXPECT_EQ(wave.breakableLock.get(), named["lock"]);
    EXPECT_EQ(wave.barrelToExplode.get(), barrel);
    EXPECT_FALSE(wave.virtualDollyCam);
    EXPECT_EQ(wave.virtualDollyCam.name, "nowhere") << "the name stays beside the empty handle";
    // The order is that of the lookups, not of the JSON text, where targetPosFemaleList comes
    // before virtualDollyCam.
    EXPECT_EQ(missing, (std::vector<std::string>{"virtualDollyCam: nowhere", "targetPosFemaleList: gone"}));

    // A name of the wrong kind resolves to nothing rather than to the wrong thing.
    mission::Waves wrong;
    // "lock" is a known name, so the lookup succeeds and adds nothing to missing; the handle stays
    // empty because that object has no InteractableProps.
    ASSERT_TRUE(r.Read(R"({"noOfEnemies": 1, "barrelToExplode": "lock"})", wrong));
    design::ResolveSceneRefs(wrong, mission::Waves::Fields(), Lookup(missing));
    EXPECT_FALSE(wrong.barrelToExplode);
}

}  // namespace
}  // namespace fl::content
