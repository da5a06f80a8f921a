/*
 * Checks that a table of typed fields lets an inspector read and edit a live component.
 * GuardDesign describes its members in Fields, Guard inherits them, and the inspector turns each
 * table row into a field with a key, a setter and a text. Edits go through the setter, which
 * answers whether the value was accepted.
 */
#include "engine/draw/DesignInspector.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"

namespace fl::test {
namespace {

// The gap at 1 is deliberate test data: a number between two valid stances must still be refused.
enum class Stance { Stand = 0, Crouch = 2 };
constexpr design::EnumName kStances[] = {{"Stand", 0}, {"Crouch", 2}};

struct GuardDesign {
    bool alert = false;
    int rounds = 6;
    float speed = 1.5f;
    float minPause = 1, maxPause = 3;
    Stance stance = Stance::Stand;
    std::string callSign = "bravo";
    static design::Table<GuardDesign> Fields() {
        using D = GuardDesign;
        // Static, because the returned table refers to this array after the function has ended.
        static const design::Field<D> fields[] = {
            {"alert", &D::alert},
            {"rounds", &D::rounds, design::Between(1, 30)},
            {"speed", &D::speed, design::Between(0, 10)},
            {"pause", design::IntervalMember<D>{&D::minPause, &D::maxPause}, design::Between(0, 60)},
            {"stance", design::Enum<&D::stance>(kStances)},
            {"callSign", &D::callSign},
        };
        return fields;
    }
};

class Guard : public Behaviour, public GuardDesign {};

// The reference points into the record, so the record must outlive it. A key that is missing
// throws and so fails the test by name.
InspectedField& Field(InspectedRecord& r, std::string_view key) {
    for (InspectedField& f : r.fields)
        if (f.key == key) return f;
    throw std::runtime_error("no field " + std::string(key));
}

// The inspector edits the component's own record, only within the table's ranges, and counts
// every edit it lets through.
TEST(DesignInspector, EditsTheLiveRecordOnlyWithinItsRanges) {
    World world;
    GameObject* go = world.CreateGameObject("guard");
    auto* guard = go->AddComponent<Guard>();
    DesignInspector& inspector = world.GetSystem<DesignInspector>();
    inspector.Register<Guard, GuardDesign>("GuardDesign");
    auto records = inspector.RecordsOf(*go);
    ASSERT_EQ(records.size(), 1u);
    InspectedRecord& r = records[0];
    EXPECT_EQ(r.name, "GuardDesign");
    // Seven members make six fields, since minPause and maxPause share the row "pause" as parts 0
    // and 1.
    ASSERT_EQ(r.fields.size(), 6u);

    struct Edit {
        const char* key;
        int part;
        double value;
        bool accepted;
    } edits[] = {
        {"rounds", 0, 12, true},  {"rounds", 0, 31, false},  {"rounds", 0, 0, false},
        {"speed", 0, 2.25, true}, {"speed", 0, -0.5, false}, {"speed", 0, std::nan(""), false},
        {"pause", 1, 5, true},    {"pause", 0, 6, false},  // the lower end may not pass the upper
        {"pause", 0, 0.5, true},  {"alert", 0, 1, true},     {"stance", 0, 2, true},
        {"stance", 0, 1, false},  // no such stance
    };
    int accepted = 0;
    // The edits build on one another. Pause starts as [1, 3]; setting part 1 to 5 gives [1, 5], so
    // 6 for part 0 is refused although it lies within 0 to 60, and 0.5 then gives [0.5, 5]. NaN
    // needs its own case because every ordered comparison with it is false.
    for (const Edit& e : edits) {
        SCOPED_TRACE(std::string(e.key) + " " + std::to_string(e.value));
        EXPECT_EQ(Field(r, e.key).set(e.part, e.value), e.accepted);
        accepted += e.accepted;
    }
    EXPECT_EQ(guard->rounds, 12);
    EXPECT_FLOAT_EQ(guard->speed, 2.25f);
    EXPECT_FLOAT_EQ(guard->minPause, 0.5f);
    EXPECT_FLOAT_EQ(guard->maxPause, 5);
    EXPECT_TRUE(guard->alert);
    EXPECT_EQ(guard->stance, Stance::Crouch);
    // Six edits pass, and the refused ones must not be counted.
    EXPECT_EQ(inspector.edits(), accepted);

    // The record was fetched before the edits, yet its text shows the values of now.
    EXPECT_EQ(Field(r, "pause").text(), "[0.5, 5]");
    EXPECT_EQ(Field(r, "speed").text(), "2.25");
    EXPECT_EQ(Field(r, "stance").text(), "Crouch");
    EXPECT_EQ(Field(r, "callSign").text(), "bravo");
    EXPECT_EQ(Field(r, "callSign").kind, InspectedField::Kind::Text) << "text is shown, not edited";
    EXPECT_TRUE(inspector.RecordsOf(*world.CreateGameObject("crate")).empty());
}

}  // namespace
}  // namespace fl::test
