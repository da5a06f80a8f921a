// The agents: their records' files (written, read back, refused when hand-edited into a bad
// shape), and the agents screen stepping both looks and storing the choices.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/storage/DataFiles.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/menus/Character.h"
#include "game/menus/CharacterSelectionManager.h"
#include "game/mission/GlobalValue.h"

namespace fl {
namespace {

// Five tables of three entries each, one entry per level, so 2 is the last valid index. Each call
// returns a new record, which a test may change without touching another's.
Character Ryker() {
    Character c;
    c.characterName = c.authoredName = "Ryker";
    c.characterLevels = {1, 2, 3};
    c.healthLevels = {100, 115, 130};
    c.hidingLevels = {1, 1.1f, 1.2f};
    c.reloadSpeedLevels = {1, 0.95f, 0.9f};
    c.costToUpgrade = {800, 1200, 0};
    c.levelToUnlockAt = 3;
    return c;
}

// Looked up at each call instead of being kept, so it follows whichever store is active at that
// moment.
DataFiles& Files() { return DataFiles::Active(); }

TEST(CharacterFileTest, WrittenReadBackAndRefusedWhenHandEditedIntoABadShape) {
    World world;
    Character saved = Ryker();
    // Ryker() sets neither this nor isBought, so both must come from the file when they show up in
    // a second record below. 2 is still a valid index into the tables.
    saved.characterUpgradedLevel = 2;
    saved.isBought = true;
    ASSERT_TRUE(saved.SaveCharacterDataToFile());
    const auto text = Files().Read("Ryker_CharacterData.json");
    ASSERT_TRUE(text);
    // The ordered type keeps keys as the file has them. Plain json would sort them, and begin()
    // would say nothing about which key was written first.
    const auto doc = nlohmann::ordered_json::parse(*text);
    EXPECT_EQ(doc.begin().key(), "characterUpgradedLevel");
    EXPECT_TRUE(doc["characterTemplate"].is_null());
    EXPECT_EQ(doc["version"], 1);

    // Starts from the authored record again, so the level and the purchase can only have been read
    // from the file.
    Character loaded = Ryker();
    ASSERT_TRUE(loaded.LoadCharacterDataFromFile());
    EXPECT_EQ(loaded.characterUpgradedLevel, 2);
    EXPECT_TRUE(loaded.isBought);

    // A copy of the valid document with one table changed, so nothing else in it can be the cause
    // of the refusal.
    auto edited = doc;
    edited["healthLevels"] = {100};  // one entry for three levels
    ASSERT_TRUE(Files().Write("Ryker_CharacterData.json", edited.dump()));
    Character kept = Ryker();
    // Opened after the save and the edit, so the single error counted below belongs to this load.
    LogCapture log;
    EXPECT_FALSE(kept.LoadCharacterDataFromFile());
    // Three entries show that the refused table was not copied in before the load gave up.
    EXPECT_EQ(kept.healthLevels.size(), 3u);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_EQ(Files().Read("Ryker_CharacterData.json.refused"), edited.dump());
}

TEST(CharacterFileTest, UpgradingStopsAtTheLastLevelAndUnlockingNeedsTheLevelAfterTheRule) {
    World world;
    Character c = Ryker();
    // Four calls are more than three levels allow. The level must rest at 2, with health at
    // healthLevels[2] = 130. UpgradeCharacter refreshes the current stats itself, as nothing else
    // here does.
    for (int i = 0; i < 4; ++i) c.UpgradeCharacter();
    EXPECT_EQ(c.characterUpgradedLevel, 2);
    EXPECT_EQ(c.currentHealth, 130);
    // levelToUnlockAt is 3, and a stored level equal to it is not enough: 3 stays locked, 4
    // unlocks. A gun, in contrast, unlocks on equality.
    GlobalValue::CurrentLevel(3);
    c.SetCurrentStats();
    EXPECT_FALSE(c.isUnlocked);
    GlobalValue::CurrentLevel(4);
    c.SetCurrentStats();
    EXPECT_TRUE(c.isUnlocked);
}

TEST(CharacterFileTest, TheWholeRecordByTheCurrentCharacterNumber) {
    World world;
    // This pair of calls names its file by the current number, not by the character's name, hence
    // "3_CharacterData.json" below.
    GlobalValue::CurrentCharacter(3);
    LogCapture log;
    EXPECT_EQ(Character::LoadCharacter(), nullptr);
    EXPECT_TRUE(log.Contains("File not found: "));
    Ryker().SaveCharacter();
    EXPECT_TRUE(log.Contains("Character data saved successfully."));
    ASSERT_TRUE(Files().Exists("3_CharacterData.json"));
    auto back = Character::LoadCharacter();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->characterName, "Ryker");
}

// The agents screen in texture mode over two looks for him and three for her.
struct AgentsScreen {
    // Declared before the pointers because it holds the objects they point to; they are good only
    // as long as this world lives.
    World world;
    CharacterSelectionManager* screen = nullptr;
    Button* left = nullptr;
    Button* right = nullptr;
    Button* selectMale = nullptr;

    AgentsScreen() {
        world.BeginBuild();
        GameObject* go = world.CreateGameObject("Agents");
        screen = go->AddComponent<CharacterSelectionManager>();
        screen->characterType = CharacterType::Texture;
        // Two looks against three: with equal counts, a step that wrapped both sides by one shared
        // length would go unnoticed.
        for (int i = 0; i < 2; ++i) screen->maleMaterial.push_back(std::make_shared<Material>());
        for (int i = 0; i < 3; ++i) screen->femaleMaterial.push_back(std::make_shared<Material>());
        screen->maleModel = world.CreateGameObject("Him");
        screen->femaleModel = world.CreateGameObject("Her");
        screen->maleMesh = screen->maleModel->AddComponent<SkinnedMeshRenderer>();
        screen->femaleMesh = screen->femaleModel->AddComponent<SkinnedMeshRenderer>();
        left = world.CreateGameObject("Left")->AddComponent<Button>();
        right = world.CreateGameObject("Right")->AddComponent<Button>();
        selectMale = world.CreateGameObject("Select Male")->AddComponent<Button>();
        screen->leftButton = left;
        screen->rightButton = right;
        // Only his select button and border are made. Her side is checked through its index alone.
        screen->selectMaleButton = selectMale;
        screen->maleSelectionBorder = world.CreateGameObject("Border")->AddComponent<Image>();
        world.EndBuild();
        world.Step();  // the buttons are wired on the first frame
    }
};

TEST(AgentsScreenTest, LeftFromTheFirstLookShowsEachSidesLastAndTheSidesWrapApart) {
    AgentsScreen s;
    // One press moves both sides. From index 0 each wraps to its own last look: 1 of two, 2 of
    // three.
    s.left->Press();
    EXPECT_EQ(s.screen->selectedMaleIndex, 1);
    EXPECT_EQ(s.screen->selectedFemaleIndex, 2);
    EXPECT_EQ(s.screen->maleMesh->sharedMaterial(), s.screen->maleMaterial[1]);
    s.right->Press();
    s.right->Press();
    EXPECT_EQ(s.screen->selectedMaleIndex, 1);    // 1 -> 0 -> 1 of two
    EXPECT_EQ(s.screen->selectedFemaleIndex, 1);  // 2 -> 0 -> 1 of three
}

TEST(AgentsScreenTest, SelectStoresTheLookOnDisplayAndTheBorderFollowsIt) {
    AgentsScreen s;
    EXPECT_TRUE(s.screen->maleSelectionBorder->enabled()) << "look 0 is the stored choice at first";
    // Stepping to look 1 only changes the display. The stored choice is still 0, so the border
    // goes off.
    s.right->Press();
    EXPECT_FALSE(s.screen->maleSelectionBorder->enabled());
    // The store and the border both change within the press: no frame is stepped before the
    // checks.
    s.selectMale->Press();
    EXPECT_EQ(GlobalValue::CurrentMale(), 1);
    EXPECT_TRUE(s.screen->maleSelectionBorder->enabled());
}

}  // namespace
}  // namespace fl
