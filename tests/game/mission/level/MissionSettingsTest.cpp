// The director's in-level settings screen: slow time, volumes, haptics buttons, resume.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/mission/PrefsKeys.h"
#include "game/player/PlayerHealth.h"
#include "tests/game/mission/level/FakeAdsManager.h"
#include "tests/game/mission/level/MissionTestScene.h"

namespace fl::mission_test {
namespace {

// SetUp builds a level with a single wave and steps the world once, so each test begins inside a
// running wave with the controls on.
class MissionSettingsTest : public MissionScene {
protected:
    void SetUp() override {
        Build([&](GameManager& gm) {
            gm.chapters.push_back({{Level("L0", 1, 1)}});
            gm.settingsScreen = Object("Settings", false);
            gm.soundSlider = world.CreateGameObjectWith<RectTransform>("Music")->AddComponent<Slider>();
            gm.sfxSlider = world.CreateGameObjectWith<RectTransform>("Sfx")->AddComponent<Slider>();
            gm.onBtnImg = world.CreateGameObjectWith<RectTransform>("On")->AddComponent<Image>();
            gm.offBtnImg = world.CreateGameObjectWith<RectTransform>("Off")->AddComponent<Image>();
            gm.gameplayAudioSource = Object("MusicSource")->AddComponent<fl::AudioSource>();
            // The null entry stands for an unassigned source; ChangeSFX has to skip it and still
            // reach the others.
            gm.sfxSources = {Object("Shot")->AddComponent<fl::AudioSource>(), nullptr};
        });
        world.Step();
    }
};

TEST_F(MissionSettingsTest, OpeningSlowsTimeAndClosingResumesWithTheResumeEventTwice) {
    // Stored before the screen opens, because opening is what reads it and picks the button to
    // show.
    prefs::Set(prefs::kHapticsStatus, 1);
    director->SettingsScreen();
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.01f);
    EXPECT_TRUE(director->settingsScreen->activeSelf());
    EXPECT_FALSE(controlsCanvas->activeSelf());
    EXPECT_FLOAT_EQ(director->soundSlider->value(), 0.1f) << "absent music volume opens at 0.1";
    EXPECT_FLOAT_EQ(director->sfxSlider->value(), 1.f);
    // Haptics on: the "off" button shows.
    EXPECT_TRUE(director->offBtnImg->gameObject().activeSelf());
    // The buttons exclude each other and offer the opposite of the current state: with haptics on,
    // only the "off" button is visible.
    EXPECT_FALSE(director->onBtnImg->gameObject().activeSelf());

    director->CloseSettingsScreen();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(director->settingsScreen->activeSelf());
    EXPECT_TRUE(controlsCanvas->activeSelf());
    const auto events = DesignEvents();
    EXPECT_EQ(std::count(events.begin(), events.end(), "MainMenu:Play:Level1:Wave1:SettingsResume"), 2);
    EXPECT_EQ(GameDataJson().back(), PathJson({"Level1", "Wave1", "Settings", "Resume"}));
}

// Each handler reads the current value of its slider, so the slider is set first. The music volume
// is both stored and applied to the source.
TEST_F(MissionSettingsTest, SlidersStoreAndApplyTheVolumes) {
    director->soundSlider->value(0.4f);
    director->ChangeSoundSettings();
    // The fallback is 0, so reading 0.4 proves that the value was really stored.
    EXPECT_FLOAT_EQ(prefs::Get(prefs::kMusicVolume, 0.f), 0.4f);
    EXPECT_FLOAT_EQ(director->gameplayAudioSource->volume, 0.4f);
    director->sfxSlider->value(0.7f);
    director->ChangeSFX();
    EXPECT_FLOAT_EQ(director->sfxSources[0]->volume, 0.7f);
    // Passing 0 turns haptics off, which brings up the "on" button.
    director->ToggleHaptics(0);
    EXPECT_TRUE(director->onBtnImg->gameObject().activeSelf());
}

// Health is granted only in the answer to the advert, not on the press. A press without an ads
// manager and an advert closed early both leave the health alone.
TEST_F(MissionSettingsTest, TheMedkitTradesAWatchedRewardedAdvertFor500HealthOnBothPlayers) {
    // No ads manager in the run: the button does nothing and breaks nothing.
    director->HealthRewardAdButton();
    // The ads manager joins a scene that is already running, so the director has to find it at the
    // time of the press and cannot rely on a lookup made at start.
    world.BeginBuild();
    auto* ads = Object("Ads")->AddComponent<FakeAdsManager>();
    world.EndBuild();
    auto health = [](GameObject* p) { return p->GetComponent<PlayerHealth>()->health; };
    const float before1 = health(player1), before2 = health(player2);

    director->HealthRewardAdButton();
    EXPECT_EQ(ads->calls, (std::vector<std::string>{"Rewarded:LevelComplete"}));
    ads->Answer(false);
    EXPECT_FLOAT_EQ(health(player1), before1) << "closed early: no health";
    director->HealthRewardAdButton();
    ads->Answer(true);
    EXPECT_FLOAT_EQ(health(player1), before1 + 500);
    EXPECT_FLOAT_EQ(health(player2), before2 + 500);
    const auto events = DesignEvents();
    // Every press is counted, including the first one that found no ads manager, which makes
    // three; the kit itself is reported once, for the advert watched to the end.
    EXPECT_EQ(std::count(events.begin(), events.end(), "MainMenu:Play:Level1:Wave1:Kit"), 3);
    EXPECT_EQ(std::count(events.begin(), events.end(), "MainMenu:Play:Level1:KitGiven"), 1);
    EXPECT_EQ(GameDataJson().back(), PathJson({"Level1", "Complete", "Claim"}));
}

}  // namespace
}  // namespace fl::mission_test
