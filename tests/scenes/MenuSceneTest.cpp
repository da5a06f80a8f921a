// The menu scene built from the shipped content: its two opening paths and the first-launch
// start, the chapter screen for every stored progress, the shop's coin and advert paths and
// what the equipped gun does in the next level, the key icons and the gun files it leaves.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/DataFiles.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menus/MainMenuManager.h"
#include "game/menus/WeaponManager.h"
#include "game/mission/GlobalValue.h"
#include "game/mission/PrefsKeys.h"
#include "game/mission/level/GameManager.h"
#include "game/monetization/AdsSettingsRegistry.h"
#include "game/monetization/api/IAdsManager.h"
#include "game/player/Pistol.h"
#include "game/player/ThirdPersonController.h"
#include "scenes/GameplayScene.h"
#include "scenes/menu/MenuScene.h"
#include "tests/scenarios/GameplayWorld.h"
#include "tests/scenarios/ScriptedAds.h"

namespace fl {
namespace {

using namespace MirelowMonetization::AdsManagement;

// A null reference counts as not showing, and so does an object that is active itself but sits
// under an inactive parent.
bool Showing(const Ref<GameObject>& o) { return o && o->activeInHierarchy(); }

// Googletest builds a new fixture for each test, so the world and its registered scenes start
// over. The helpers build on each other: OpenShop goes through OpenChapterScreen, which goes
// through OpenMenu.
class MenuSceneTest : public ::testing::Test {
protected:
    World world;
    // Must stay declared after `world`, because members are initialised in declaration order and
    // this call registers the scenes on it. Tests keep the pointer to read, and sometimes alter,
    // the records the menu and shop work on.
    std::shared_ptr<const content::GameContent> content = RegisterGameScenes(world, scenarios::ShippedContent());

    // Reads Instance afresh on each call, so a test can load the menu again and go on calling
    // this. It needs a loaded menu, as the pointer is dereferenced unchecked.
    MainMenuManager& Menu() { return *MainMenuManager::Instance; }
    WeaponManager& Shop() { return *WeaponManager::Instance; }
    void OpenMenu() { world.scenes().LoadNow(kMenuSceneName); }
    void Step(double seconds) { world.StepSeconds(seconds); }
    // The menu after its opening, on the chapter screen.
    void OpenChapterScreen() {
        OpenMenu();
        // Six seconds clears the opening, whose end the first test below places between 5.6 and
        // 5.9 seconds.
        Step(6);
        // A fatal assertion returns from this helper only; the calling test still runs its next
        // line.
        ASSERT_TRUE(Showing(Menu().chapterScreen));
    }
    // The weapons screen on the pistols, on the card of gun `card`.
    void OpenShop(int card = 0) {
        OpenChapterScreen();
        Menu().WeaponUpgradeScreen();
        // Family before card, since the card index counts within the chosen family.
        Shop().SwitchGunTypes("Pistol");
        Shop().UpdateUI(card);
    }
    scenarios::ScriptedAds& InstallAds() { return scenarios::ScriptedAds::Create(world); }
    // Returns the record itself, not a copy, so tests can both prepare and check a gun through it.
    // at() throws for an index outside the list, and a negative one becomes a huge size_t and
    // throws too.
    GunData& Pistol(int i) { return *content->guns.pistols.at(static_cast<size_t>(i)); }
};

TEST_F(MenuSceneTest, TheShopPathOpensTheWeaponsScreenAtOnceAndTheOtherWaitsOutTheOpening) {
    prefs::Set(prefs::kGoToShop, 1);
    OpenMenu();
    world.Step();
    EXPECT_TRUE(Showing(Menu().weaponUpgradeScreen));
    EXPECT_FALSE(Showing(Menu().chapterScreen));
    // Opening the shop uses the flag up, and that is why the second opening below takes the timed
    // path with no further setup.
    EXPECT_EQ(prefs::Get(prefs::kGoToShop), 0);

    OpenMenu();
    // The two steps bracket the switch: nothing is up at 5.6 seconds, and the chapter screen is up
    // at 5.9.
    Step(5.6);
    EXPECT_FALSE(Showing(Menu().chapterScreen));
    EXPECT_FALSE(Showing(Menu().weaponUpgradeScreen));
    Step(0.3);
    EXPECT_TRUE(Showing(Menu().chapterScreen));
    EXPECT_FALSE(Showing(Menu().loadingScreen));
    // Every opening puts the settings back.
    EXPECT_FLOAT_EQ(prefs::Get(prefs::kMusicVolume, 0.f), 0.25f);
    EXPECT_EQ(prefs::Get(prefs::kHapticsStatus), 1);
}

TEST_F(MenuSceneTest, TheFirstLaunchGoesStraightIntoTheFirstLevelOnlyFromTheFirstOpening) {
    GlobalValue::SessionCount(1);
    OpenMenu();
    Step(6.5);
    EXPECT_EQ(world.scenes().GetActiveScene().name, kGameplaySceneName);
    EXPECT_EQ(world.scenes().GetActiveScene().buildIndex, world.scenes().IndexOf(kMenuSceneName) + 1);

    // Back in the menu in the same session: the chapter screen, not another level.
    OpenMenu();
    // The session count is still 1 here, so only the earlier opening in this session can keep the
    // menu from starting a level again.
    Step(6.5);
    EXPECT_EQ(world.scenes().GetActiveScene().name, kMenuSceneName);
    EXPECT_TRUE(Showing(Menu().chapterScreen));
}

TEST_F(MenuSceneTest, TheChapterScreenForEveryStoredProgress) {
    const int levels = static_cast<int>(content->chapters[0].data->levelDetails.size());
    const struct {
        int level, chapter;
        int shown;  // the level record shown
    } cases[] = {
        {0, 3, 0},                    // the chapter's last level won: the chapter starts again
        {4, -1, 4},                   // a negative chapter resets as one past the end does
        {levels + 5, 0, levels - 1},  // a level past the chapter shows its last
    };
    for (const auto& c : cases) {
        // Names the stored pair in any failure, since all the cases share the same assertions.
        SCOPED_TRACE("CurrentLevel " + std::to_string(c.level) + ", CurrentChapter " + std::to_string(c.chapter));
        GlobalValue::CurrentLevel(c.level);
        GlobalValue::CurrentChapter(c.chapter);
        OpenChapterScreen();
        Step(1);  // the cells' tweens
        EXPECT_EQ(GlobalValue::CurrentChapter(), 0);
        EXPECT_EQ(Menu().shownLevel(), c.shown);
        const LevelDetails& record = content->chapters[0].data->levelDetails[static_cast<size_t>(c.shown)];
        // The label counts from one while the record index counts from zero: shown index 4 reads
        // "Level 5".
        EXPECT_EQ(Menu().chaptersItemsForInspector.txtName->text, "Level " + std::to_string(c.shown + 1));
        EXPECT_EQ(Menu().chaptersItemsForInspector.txtReward->text, std::to_string(record.levelReward));
        const auto& cells = Menu().chapterLevelBarObj;
        // Fatal because the loop below indexes the cells up to `levels`.
        ASSERT_EQ(static_cast<int>(cells.size()), levels);
        for (int i = 0; i < levels; ++i) {
            Transform& cell = cells[static_cast<size_t>(i)]->transform();
            // Child 0 is on only for cells before the shown one: with 4 shown, cells 0 to 3 have
            // it and cell 4 does not. Child 1 is the marker, shrunk to nothing on those earlier
            // cells and scaled to 1.3 on the shown one.
            EXPECT_EQ(cell.GetChild(0)->gameObject().activeSelf(), i < c.shown) << "cell " << i;
            if (i < c.shown) {
                EXPECT_FLOAT_EQ(cell.GetChild(1)->localScale().x, 0) << "cell " << i;
            }
        }
        const Vector3 marker = cells[static_cast<size_t>(c.shown)]->transform().GetChild(1)->localScale();
        EXPECT_FLOAT_EQ(marker.y, 1.3f);
    }
}

TEST_F(MenuSceneTest, AChapterWhoseFirstLevelIsNotZeroIsReadInsideTheChapter) {
    auto shifted = std::make_shared<content::GameContent>(*content);
    // Copying the content copies only the pointer to the chapter data, so the data is cloned
    // before it is changed; otherwise the fixture's own content would change with it.
    auto data = std::make_shared<ChapterData>(*shifted->chapters[0].data);
    data->startingIndexForLevel = 5;
    shifted->chapters[0].data = data;
    auto menu = std::make_shared<content::MenuContent>();
    // The builder captures both shared pointers by value, which keeps the content alive for as
    // long as the scene stays registered.
    const int index =
        world.scenes().Register("Shifted Menu", [shifted, menu](World& w) { BuildMenuScene(w, *shifted, *menu); });
    GlobalValue::CurrentLevel(2);
    world.scenes().LoadNow(index);
    Step(6);
    // The stored level is already a position inside the chapter: 2 stays 2, and the starting index
    // 5 is neither added to it nor taken from it.
    EXPECT_EQ(Menu().shownLevel(), 2);
    EXPECT_EQ(Menu().chaptersItemsForInspector.txtReward->text, std::to_string(data->levelDetails[2].levelReward));
    EXPECT_TRUE(Menu().chapterLevelBarObj[1]->transform().GetChild(0)->gameObject().activeSelf());
    EXPECT_FALSE(Menu().chapterLevelBarObj[2]->transform().GetChild(0)->gameObject().activeSelf());
}

TEST_F(MenuSceneTest, UpgradingForCoinsChargesTheCostAndTheNextLevelShootsWithIt) {
    OpenShop();
    // Entry 0 is the price of going from level 0 to level 1, cut to whole coins. One coin less
    // must fail and the exact sum must do.
    const int cost = static_cast<int>(Pistol(0).costToUpgrade[0]);
    GlobalValue::TotalCoins(cost - 1);
    Shop().UpgradeGun();  // one coin short, and no ads manager: nothing happens
    EXPECT_EQ(Pistol(0).gunUpgradedLevel, 0);
    EXPECT_EQ(GlobalValue::TotalCoins(), cost - 1);

    GlobalValue::TotalCoins(cost);
    // The coins were set directly in storage, so the card is refreshed before its button is
    // checked.
    Shop().UpdateUI(0);
    EXPECT_TRUE(Showing(Shop().upgradeButton));
    Shop().UpgradeGun();
    EXPECT_EQ(GlobalValue::TotalCoins(), 0);
    EXPECT_EQ(Pistol(0).gunUpgradedLevel, 1);
    EXPECT_TRUE(Showing(Shop().upgradeWithVideoADButton)) << "the next level costs more than is left";
    // Matches the saved text literally, so it also relies on the file having no space after the
    // colon.
    EXPECT_NE(DataFiles::Active().Read("Warden_GunData.json")->find("\"gunUpgradedLevel\":1"), std::string::npos);

    world.scenes().LoadNow(kGameplaySceneName);
    world.Step();
    ThirdPersonController* pistolAgent = GameManager::Instance->player1->GetComponent<ThirdPersonController>();
    ASSERT_TRUE(pistolAgent);
    pistolAgent->EquipWeapon(WeaponType::Pistol);
    Weapon* gun = pistolAgent->currentWeapon.get();
    ASSERT_TRUE(gun);
    // Both tables are indexed by upgrade level, so entry 1 is the gun just paid for. Damage is
    // expected without its fraction: 12.6 in the table would give 12.
    EXPECT_EQ(gun->maxAmmo, static_cast<int>(Pistol(0).magazineSize[1]));
    EXPECT_FLOAT_EQ(gun->damage, std::trunc(Pistol(0).gunDamage[1]));
}

TEST_F(MenuSceneTest, AnAdvertRewardsTheGunChosenWhenItWasAskedForAndNeverPastItsLastLevel) {
    // A Ref turns false once its object is destroyed, so it can show whether the manager outlived
    // the scene loads in OpenShop.
    Ref<scenarios::ScriptedAds> held(&InstallAds());
    GlobalValue::CurrentLevel(Pistol(1).levelToUnlockAt);  // the second pistol is unlocked, not owned
    OpenShop(1);
    ASSERT_TRUE(held) << "the ads manager lives through scene loads";
    ASSERT_EQ(IAdsManager::Instance(), static_cast<IAdsManager*>(held.get()));
    scenarios::ScriptedAds& ads = *held;
    ASSERT_TRUE(Showing(Shop().purchaseWithVideoAdButton));
    Shop().UpgradeGun();
    ASSERT_EQ(ads.pending.size(), 1u);
    Shop().SwitchGunTypes("Sniper");  // the player looks elsewhere while the advert plays
    ASSERT_TRUE(ads.Answer(true));
    EXPECT_TRUE(Pistol(1).isBought);
    // The sniper has the same index, 1, so a reward paid to whichever family is on screen could
    // land here.
    EXPECT_FALSE(content->guns.snipers.at(1)->isBought);

    // Equipped and one level short of the last, two adverts asked for at once pay one level.
    Shop().SwitchGunTypes("Pistol");
    Shop().UpdateUI(1);
    Shop().EquipGun();
    EXPECT_EQ(GlobalValue::CurrentPistol(), 1);
    EXPECT_TRUE(Pistol(1).isSelected);
    EXPECT_FALSE(Pistol(0).isSelected);
    // With five levels this starts at index 3: the first reward reaches 4, the last, and the
    // second must leave it there. Zero coins send both requests to adverts.
    Pistol(1).gunUpgradedLevel = Pistol(1).LevelCount() - 2;
    GlobalValue::TotalCoins(0);
    Shop().UpgradeGun();
    Shop().UpgradeGun();
    ASSERT_EQ(ads.pending.size(), 2u);
    ASSERT_TRUE(ads.Answer(true));
    ASSERT_TRUE(ads.Answer(true));
    EXPECT_EQ(Pistol(1).gunUpgradedLevel, Pistol(1).LevelCount() - 1);
    EXPECT_TRUE(Showing(Shop().gunMaxedBtn));
    // An advert closed early grants nothing.
    GlobalValue::CurrentLevel(Pistol(2).levelToUnlockAt);
    Shop().UpdateUI(1);  // the refresh unlocks by the stored level
    Shop().UpdateUI(2);
    ASSERT_EQ(Shop().selectedGun, 2);
    Shop().UpgradeGun();
    // Answer returns true here although the advert was cut short, so its result does not tell
    // whether a reward was granted.
    ASSERT_TRUE(ads.Answer(false));
    EXPECT_FALSE(Pistol(2).isBought);
}

TEST_F(MenuSceneTest, AChoiceOutsideTheFamilyShowsTheComingSoonPanelOnly) {
    OpenShop();
    // The values -1 and 3 lie just outside the indices 0 to 2, and 1000 lies far beyond.
    for (int bad : {-1, 3, 1000}) {
        Shop().selectedGun = bad;
        Shop().UpdateUI(bad);
        EXPECT_TRUE(Showing(Shop().comingSoon)) << bad;
    }
}

TEST_F(MenuSceneTest, AStatBarWithoutARangeShowsEmpty) {
    OpenShop();
    Pistol(0).gunDamage.assign(Pistol(0).gunDamage.size(), 0.f);  // a gun whose best damage is 0
    Shop().UpdateUI(0);
    Step(0.5);
    // An exact comparison also rejects NaN, which dividing zero by zero would give. The ammo bar
    // being above zero shows that the bars had been filled by then.
    EXPECT_EQ(Shop().damageFill->fillAmount(), 0.f);
    EXPECT_GT(Shop().ammoFill->fillAmount(), 0.f);
}

TEST_F(MenuSceneTest, KeyIconsShowAtMostAsManyKeysAsThereAreIcons) {
    OpenChapterScreen();
    for (int held : {-2, 0, 2, 7}) {
        GlobalValue::TotalKeysCollected(held);
        Menu().UpdateKeyUIMenu();
        int shown = 0;
        for (const auto& key : Menu().keys) shown += Showing(key) ? 1 : 0;
        // Counts below zero show no icons and counts above three show three: -2 gives 0, 2 gives 2
        // and 7 gives 3.
        EXPECT_EQ(shown, std::clamp(held, 0, 3)) << held;
    }
}

TEST_F(MenuSceneTest, TheForcedUpgradeDialogueHoldsALevelThatAsksForIt) {
    const auto& details = content->chapters[0].data->levelDetails;
    const auto it =
        std::find_if(details.begin(), details.end(), [](const LevelDetails& d) { return d.showWeaponUpgrate; });
    ASSERT_NE(it, details.end());
    // The iterator's distance from the start is the level's index in the chapter, which is the
    // form the stored progress takes.
    GlobalValue::CurrentLevel(static_cast<int>(it - details.begin()));
    prefs::Set(prefs::kForcedUpgrade, 1);
    OpenChapterScreen();
    Menu().PlayGame();
    Step(2);
    EXPECT_TRUE(Showing(Menu().upgradeDialogueScreen));
    EXPECT_EQ(world.scenes().GetActiveScene().name, kMenuSceneName);
    EXPECT_EQ(prefs::Get(prefs::kBeenToShop), 1);

    // The stored level is still the one that asks for the upgrade, so turning this flag off is
    // what lets play go ahead.
    prefs::Set(prefs::kForcedUpgrade, 0);
    OpenChapterScreen();
    Menu().PlayGame();
    Step(1);
    EXPECT_EQ(world.scenes().GetActiveScene().name, kGameplaySceneName);
}

TEST_F(MenuSceneTest, TheFirstOpeningWritesEveryFileAndARefusedFileKeepsTheEquippedGunOwned) {
    OpenMenu();
    world.Step();
    for (const char* file : {"Warden_GunData.json", "Viper_GunData.json", "Longbow_GunData.json",
                             "Ryker_CharacterData.json", "Nova_CharacterData.json"})
        EXPECT_TRUE(DataFiles::Active().Exists(file)) << file;
    EXPECT_TRUE(Pistol(0).isBought && Pistol(0).isSelected);
    EXPECT_FALSE(Pistol(1).isBought);

    // The player owns and carries the second pistol; its file is then hand-edited badly.
    Pistol(1).isBought = Pistol(1).isUnlocked = Pistol(1).isSelected = true;
    Pistol(1).SaveGunDataToFile();
    // Ownership is now missing from memory, and the write below replaces the saved file with one
    // whose damage list is empty. Only the stored choice of pistol 1 still points to the gun as
    // owned.
    Pistol(1).isBought = false;  // as the catalogue had it
    GlobalValue::CurrentPistol(1);
    DataFiles::Active().Write("Viper_GunData.json", "{\"gunLevels\": [1, 2], \"gunDamage\": []}");
    // Created before the load so that it catches what the load logs: exactly one error, for the
    // one bad file.
    LogCapture log;
    OpenMenu();
    EXPECT_TRUE(Pistol(1).isBought);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(DataFiles::Active().Exists("Viper_GunData.json.refused"));
}

}  // namespace
}  // namespace fl
