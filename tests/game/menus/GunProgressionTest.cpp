// Gun progression: the fill toward the next gun, its completion, a family with equal unlock
// levels, no next gun, and the gun handed over being the one the panel unlocked.
#include <gtest/gtest.h>

#include "engine/storage/WorldStores.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/menus/GunProgressionManager.h"
#include "tests/game/mission/level/MissionTestScene.h"

namespace fl::mission_test {
namespace {

std::shared_ptr<GunData> Gun(const std::string& name, int unlockAt, bool unlocked) {
    auto gun = std::make_shared<GunData>();
    gun->gunName = name;
    gun->levelToUnlockAt = unlockAt;
    gun->isUnlocked = unlocked;
    gun->isPistol = true;
    return gun;
}

class GunProgressionTest : public MissionScene {
protected:
    void BuildPanel(GunDataList guns) {
        Build([&](GameManager& gm) {
            gm.chapters.push_back({{Level("L0", 1, 1), Level("L1", 1, 1)}});
            GameObject* panelObject = Object("Progression", false);
            panel = panelObject->AddComponent<GunProgressionManager>();
            panel->guns = std::move(guns);
            panel->percentageText = Label("Percent");
            panel->gunFill = world.CreateGameObjectWith<RectTransform>("Fill")->AddComponent<Image>();
            panel->rewardedBtn = Object("Rewarded", false);
            panel->shopBtn = Object("Shop", false);
            panel->lostItBtn = Object("Lost", false);
            panel->claimSniper = Object("Claim", false);
            gm.progressionPanel = panelObject;
        });
        world.Step();
    }
    // The panel opens at the level's end with `stored` as "CurrentLevel".
    void Open(int stored) {
        GlobalValue::CurrentLevel(stored);
        panel->gameObject().SetActive(true);
        world.StepSeconds(3);
    }
    GunProgressionManager* panel = nullptr;
};

struct Fill {
    const char* name;
    int previousUnlock, nextUnlock, stored;
    float fill;
    const char* label;
    bool completes;
};

class FillTest : public GunProgressionTest, public ::testing::WithParamInterface<Fill> {};

TEST_P(FillTest, FillsTowardTheNextGunAndCompletesTheLevelOrUnlocksIt) {
    const Fill& f = GetParam();
    BuildPanel({Gun("A", 0, true), Gun("B", f.previousUnlock, true), Gun("C", f.nextUnlock, false)});
    Open(f.stored);
    EXPECT_NEAR(panel->gunFill->fillAmount(), f.fill, 1e-5f);
    EXPECT_EQ(panel->percentageText->text, f.label);
    EXPECT_EQ(panel->completed(), f.completes);
    EXPECT_EQ(panel->guns[2]->isUnlocked, f.completes);
    EXPECT_EQ(director->levelCompleteStarted(), !f.completes) << "short of the gun, the level completes as usual";
    if (f.completes) {
        // The choices come one by one: the advert at once, the shop 2 s later, "lost it" 1 s after.
        EXPECT_TRUE(panel->rewardedBtn->activeSelf());
        EXPECT_FALSE(panel->shopBtn->activeSelf());
        world.StepSeconds(2);
        EXPECT_TRUE(panel->shopBtn->activeSelf());
        EXPECT_FALSE(panel->lostItBtn->activeSelf());
        world.StepSeconds(1);
        EXPECT_TRUE(panel->lostItBtn->activeSelf());
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, FillTest,
                         ::testing::Values(Fill{"AThird", 2, 5, 4, 1 / 3.f, "33%", false},
                                           Fill{"TwoThirds", 2, 5, 5, 2 / 3.f, "67%", false},
                                           Fill{"Full", 2, 5, 6, 1, "100%", true},
                                           Fill{"EqualUnlockLevelsFillAtOnce", 3, 3, 3, 1, "100%", true},
                                           Fill{"PastTheGunIsHeldAtFull", 2, 5, 12, 1, "100%", true},
                                           Fill{"BeforeThePreviousIsHeldAtEmpty", 4, 8, 1, 0, "0%", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GunProgressionTest, WithEveryGunUnlockedThePanelIsSkipped) {
    BuildPanel({Gun("A", 0, true), Gun("B", 2, true)});
    Open(4);
    EXPECT_FALSE(panel->gameObject().activeSelf());
    EXPECT_TRUE(director->levelCompleteStarted());
}

// The catalogue's leading run of unlocked guns ends at A (B is still locked), so "the last
// unlocked gun of the leading run" would hand over A; the panel hands over D, which it unlocked.
TEST_F(GunProgressionTest, TheClaimHandsOverTheGunThisPanelUnlockedAndEquipsIt) {
    BuildPanel({Gun("A", 0, true), Gun("B", 9, false), Gun("C", 2, true), Gun("D", 4, false)});
    panel->guns[0]->isSelected = true;
    Open(6);
    ASSERT_TRUE(panel->completed());
    ASSERT_EQ(panel->unlockedGun(), panel->guns[3]);
    panel->OnClaimClick();
    EXPECT_TRUE(panel->guns[3]->isSelected);
    EXPECT_TRUE(panel->guns[3]->isBought);
    EXPECT_FALSE(panel->guns[0]->isSelected);
    EXPECT_EQ(GlobalValue::CurrentPistol(), 3);
    const auto saved = WorldStores::Current().dataFiles().Read("D_GunData.json");
    ASSERT_TRUE(saved.has_value());
    EXPECT_NE(saved->find("\"isSelected\": true"), std::string::npos) << *saved;
}

}  // namespace
}  // namespace fl::mission_test
