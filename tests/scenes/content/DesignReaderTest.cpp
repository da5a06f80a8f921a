// A design record read through its field table: every kind of field, the problems a bad value
// raises (at its JSON pointer, keeping the value it had), overrides over an archetype's values
// and asset references resolved from a World's catalogue.
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/core/Design.h"
#include "engine/core/World.h"
#include "scenes/content/DesignReader.h"

namespace fl::content {
namespace {

enum class Mood { Calm, Angry };
// Each number must equal the enumerator's value. A value with no entry, such as 7, counts as out
// of range.
constexpr design::EnumName kMoods[] = {{"calm", 0}, {"angry", 1}};

struct SampleDesign {
    bool brave = false;
    int lives = 3;
    float speed = 1.5f;
    std::string title = "none";
    std::vector<std::string> tags;
    Vector3 offset{0, 1, 0};
    // Two members filled from the one key "wait", so a problem with either is reported under that
    // key.
    float minWait = 1, maxWait = 2;
    Mood mood = Mood::Calm;
    AssetRef<AudioClip> shout;
    std::vector<AssetRef<AudioClip>> cries;

    static design::Table<SampleDesign> Fields() {
        using D = SampleDesign;
        // The order here is the order in which problems and out-of-range keys come back, and the
        // tests below compare those lists exactly.
        static const design::Field<D> fields[] = {
            {"brave", &D::brave},
            {"lives", &D::lives, design::Between(0, 9)},
            {"speed", &D::speed, design::Between(0, 10)},
            {"title", &D::title},
            {"tags", &D::tags},
            {"offset", &D::offset},
            {"wait", design::IntervalMember<D>{&D::minWait, &D::maxWait}, design::Between(0, 60)},
            {"mood", design::Enum<&D::mood>(kMoods)},
            {"shout", design::Asset<&D::shout>()},
            {"cries", design::Asset<&D::cries>()},
        };
        return fields;
    }
};

struct SampleReading {
    ContentProblems problems;
    AssetIndex assets;
    SampleReading() {
        assets.loaded = true;
        // "red" is in the index but is a material, which lets a test name an asset that exists and
        // is still wrong for an audio clip field.
        assets.kinds = {{"yell", "audioClip"}, {"sob", "audioClip"}, {"red", "material"}};
    }
    // The start record is taken by value and read over, so the caller's archetype stays as it was
    // and fields absent from the JSON keep its values.
    SampleDesign Read(const nlohmann::json& doc, SampleDesign start = {}) {
        JsonNode node(doc, "sample.json", "", problems);
        ReadFields(node, start, SampleDesign::Fields(), assets);
        // Runs after the fields are read, when the keys nobody asked for are known; that is why
        // "/colour" ends the list of problems below.
        node.Finish();
        return start;
    }
    std::vector<std::string> Where() const {
        std::vector<std::string> out;
        for (const auto& p : problems.list()) out.push_back(p.pointer);
        return out;
    }
};

TEST(DesignReaderTest, ReadsEveryKindOfFieldThroughTheTable) {
    SampleReading r;
    // "_note" is in no table and still raises no problem, unlike "colour" in the next test: the
    // leading underscore marks it as a note.
    SampleDesign d = r.Read(nlohmann::json::parse(R"({
        "brave": true, "lives": 7, "speed": 2.5, "title": "Sam", "tags": ["a", "b"],
        "offset": [1, 2, 3], "wait": [3, 4], "mood": "angry", "shout": "yell", "cries": ["sob", "yell"],
        "_note": "designers may leave notes"})"));
    EXPECT_TRUE(r.problems.empty());
    EXPECT_TRUE(d.brave);
    EXPECT_EQ(d.lives, 7);
    EXPECT_FLOAT_EQ(d.speed, 2.5f);
    EXPECT_EQ(d.title, "Sam");
    EXPECT_EQ(d.tags, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(d.offset, Vector3(1, 2, 3));
    EXPECT_FLOAT_EQ(d.minWait, 3);
    EXPECT_FLOAT_EQ(d.maxWait, 4);
    EXPECT_EQ(d.mood, Mood::Angry);
    EXPECT_EQ(d.shout.name, "yell");
    ASSERT_EQ(d.cries.size(), 2u);
    EXPECT_EQ(d.cries[1].name, "yell");
}

TEST(DesignReaderTest, ABadValueIsReportedWhereItIsAndKeepsWhatTheFieldHad) {
    SampleReading r;
    SampleDesign archetype;
    archetype.lives = 5;
    archetype.shout.name = "yell";
    // Each value fails for its own reason: 12 is above the limit of 9, [1, 2] is one number short
    // of a vector, [5, 4] is an interval that runs backwards, "red" is the wrong kind of asset and
    // "nothing" is not in the index.
    SampleDesign d = r.Read(nlohmann::json::parse(R"({
        "brave": 1, "lives": 12, "speed": "fast", "offset": [1, 2], "wait": [5, 4],
        "mood": "sleepy", "shout": "red", "cries": ["nothing"], "colour": "blue"})"),
                            archetype);
    EXPECT_EQ(r.Where(), (std::vector<std::string>{"/brave", "/lives", "/speed", "/offset", "/wait", "/mood", "/shout",
                                                   "/cries/0", "/colour"}));
    EXPECT_FALSE(d.brave);
    EXPECT_EQ(d.lives, 5);  // the archetype's, not the default
    EXPECT_FLOAT_EQ(d.speed, 1.5f);
    EXPECT_EQ(d.offset, Vector3(0, 1, 0));
    EXPECT_FLOAT_EQ(d.maxWait, 2);
    EXPECT_EQ(d.mood, Mood::Calm);
    EXPECT_EQ(d.shout.name, "yell");
    // The one bad element is not kept as an empty reference.
    EXPECT_TRUE(d.cries.empty());
    // Index 5 is "/mood", counting from 0 in the order checked above.
    EXPECT_NE(r.problems.list()[5].expected.find("one of \"calm\", \"angry\""), std::string::npos);
}

TEST(DesignReaderTest, DefaultsLieInTheirRangesAndAssetReferencesResolveFromTheCatalogue) {
    SampleReading r;
    SampleDesign d = r.Read(nlohmann::json::parse(R"({"shout": "yell", "cries": ["sob"], "title": ""})"));
    World world;
    auto& catalog = world.GetSystem<AssetCatalog>();
    // The clips must be in the catalogue before the references are resolved, and the handles kept
    // here let the test compare identity, not just names.
    auto yell = catalog.GetOrCreate<AudioClip>("yell");
    auto sob = catalog.GetOrCreate<AudioClip>("sob");
    design::ResolveAssets(d, SampleDesign::Fields(), catalog);
    EXPECT_EQ(d.shout.get(), yell.get());
    ASSERT_EQ(d.cries.size(), 1u);
    EXPECT_EQ(d.cries[0].get(), sob.get());
    EXPECT_TRUE(d.title.empty());
    EXPECT_TRUE(design::OutOfRange(SampleDesign{}, SampleDesign::Fields()).empty());
    SampleDesign bad;
    bad.lives = 10;
    // 0.5 lies within 0 to 60, but below the default minWait of 1, so it is the order of the two
    // ends that puts "wait" in the list.
    bad.maxWait = 0.5f;
    bad.mood = static_cast<Mood>(7);
    EXPECT_EQ(design::OutOfRange(bad, SampleDesign::Fields()),
              (std::vector<std::string_view>{"lives", "wait", "mood"}));
}

}  // namespace
}  // namespace fl::content
