// The small screen components: the fade panel's sequence, the self-hiding timed bar, the
// effects source's volume and the screen singleton.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/menus/screen/FadeInOutUI.h"
#include "game/menus/screen/ProgressBar.h"
#include "game/menus/screen/SoundSFX.h"
#include "game/menus/screen/UIManager.h"

namespace fl {
namespace {

class FadePanelTest : public ::testing::Test {
protected:
    // A panel as a scene holds it: active when built, hidden by its fade as it wakes.
    FadeInOutUI* MakePanel(bool autoFadeOut = true) {
        // Components added between BeginBuild and EndBuild wake at EndBuild, so the fade already
        // has its CanvasGroup and its autoFadeOut value when it wakes.
        world.BeginBuild();
        GameObject* go = world.CreateGameObjectWith<RectTransform>("Panel");
        group = go->AddComponent<CanvasGroup>();
        auto* fade = go->AddComponent<FadeInOutUI>();
        fade->autoFadeOut = autoFadeOut;
        world.EndBuild();
        panel = go;
        return fade;
    }

    World world;
    // panel and group point at the panel made last; the World owns the objects, so both pointers
    // are good only as long as it lives.
    GameObject* panel = nullptr;
    CanvasGroup* group = nullptr;
};

TEST_F(FadePanelTest, ShowingFadesInHoldsFadesOutAndHides) {
    struct Case {
        bool autoFadeOut;
        bool shownAfterTenSeconds;
    };
    for (const Case c : {Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(c.autoFadeOut ? "auto fade-out" : "no auto fade-out");
        MakePanel(c.autoFadeOut);
        EXPECT_FALSE(panel->activeSelf()) << "the panel starts hidden";
        panel->SetActive(true);
        // Read before a frame has run: showing the panel must set alpha to 0 at once, or it would
        // flash at its old alpha.
        EXPECT_FLOAT_EQ(group->alpha, 0);
        // The default sequence fades in for 1 s, holds for 2 s and fades out for 1 s, so alpha is
        // about 0.5 both at 0.5 s and at 3.5 s.
        world.StepSeconds(0.5);
        EXPECT_NEAR(group->alpha, 0.5f, 0.02f);
        world.StepSeconds(0.6);
        EXPECT_FLOAT_EQ(group->alpha, 1) << "the fade ends on its end value exactly";
        world.StepSeconds(2.4);  // 3.5 s: fading out
        EXPECT_NEAR(group->alpha, c.autoFadeOut ? 0.5f : 1.f, 0.05f);
        // Ten seconds in all, well past the 4 s end. With autoFadeOut off the panel must still be
        // up, since nothing starts the fade-out.
        world.StepSeconds(6.5);
        EXPECT_EQ(panel->activeSelf(), c.shownAfterTenSeconds);
    }
}

TEST_F(FadePanelTest, StartFadeRestartsTheSequenceInsteadOfRunningASecondAndShowsAHiddenPanel) {
    FadeInOutUI* fade = MakePanel();
    panel->SetActive(true);
    world.StepSeconds(2);  // holding
    fade->StartFade();
    EXPECT_FLOAT_EQ(group->alpha, 0);
    // Counted from the restart, 2.5 s falls in the hold between 1 s and 3 s, so alpha is 1 if the
    // new sequence alone drives it.
    world.StepSeconds(2.5);  // the first sequence would be half way out by now
    EXPECT_FLOAT_EQ(group->alpha, 1);
    // 4.1 s after the restart, just past its end at 4 s.
    world.StepSeconds(1.6);
    EXPECT_FALSE(panel->activeSelf());
    fade->StartFade();  // on the hidden panel: shown and run, not refused
    EXPECT_TRUE(panel->activeSelf());
    world.StepSeconds(0.5);
    EXPECT_NEAR(group->alpha, 0.5f, 0.05f);
}

TEST_F(FadePanelTest, TheFadeOutTakesTheDurationSetWhileShown) {
    FadeInOutUI* fade = MakePanel();
    fade->fadeInDuration = 0.1f;
    fade->displayDuration = 0.2f;
    // Showing starts the sequence, and fadeOutDuration is changed after that, so the fade must
    // read it when the fade-out begins. The end then comes at 0.1 + 0.2 + 1.5 = 1.8 s, between the
    // checks at 1.5 s and 1.9 s; with the default 1 s the panel would be gone at 1.3 s.
    panel->SetActive(true);
    fade->fadeOutDuration = 1.5f;  // as a hit sets it on the blood splash
    world.StepSeconds(1.5);
    EXPECT_TRUE(panel->activeSelf());
    world.StepSeconds(0.4);
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(FadePanelTest, WithoutACanvasGroupItSaysSoAndStaysOff) {
    // Capturing starts before the build because the error is logged as the component wakes in
    // EndBuild.
    LogCapture log;
    world.BeginBuild();
    GameObject* go = world.CreateGameObjectWith<RectTransform>("Panel");
    auto* fade = go->AddComponent<FadeInOutUI>();
    world.EndBuild();
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("needs a CanvasGroup"));
    EXPECT_FALSE(fade->enabled());
    go->SetActive(true);
    // A direct call must do nothing either, even though StartFade normally shows and runs a hidden
    // panel.
    fade->StartFade();
    world.StepSeconds(5);
    EXPECT_TRUE(go->activeSelf()) << "nothing fades or hides it";
}

TEST(TimedProgressBarTest, FillsOverItsTimeThenHidesItsPanelButNotWhilePaused) {
    for (const float scale : {1.f, 0.f}) {
        SCOPED_TRACE("time scale " + std::to_string(scale));
        World world;
        GameObject* panel = world.CreateGameObjectWith<RectTransform>("Panel");
        // The bar sits two levels below the panel because it hides its grandparent; the frame
        // between them keeps its own active flag.
        GameObject* frame = world.CreateGameObjectWith<RectTransform>("Frame", &panel->transform());
        GameObject* bar = world.CreateGameObjectWith<RectTransform>("Bar", &frame->transform());
        auto* fill = bar->AddComponent<Image>();
        // The bar is switched off while ProgressBar is added, so showing it on the next line is
        // what starts the fill from 0.
        bar->SetActive(false);
        bar->AddComponent<ProgressBar>();
        bar->SetActive(true);
        EXPECT_FLOAT_EQ(fill->fillAmount(), 0);
        Time::timeScale(scale);
        world.StepSeconds(2.9);
        EXPECT_TRUE(panel->activeSelf());
        world.StepSeconds(0.2);
        // The fill takes 3 s. At 3.1 s the panel is hidden at scale 1 and still shown at scale 0,
        // where game time does not advance.
        EXPECT_EQ(panel->activeSelf(), scale == 0);
        EXPECT_TRUE(frame->activeSelf()) << "only the grandparent goes";
        if (scale == 0) {
            world.StepSeconds(10);
            EXPECT_FLOAT_EQ(fill->fillAmount(), 0);
            EXPECT_TRUE(panel->activeSelf());
        }
    }
}

TEST(SoundSFXTest, TheSourceTakesTheEffectsVolumeEachTimeItIsShown) {
    World world;
    GameObject* go = world.CreateGameObject("Effects");
    auto* source = go->AddComponent<AudioSource>();
    go->AddComponent<SoundSFX>();
    EXPECT_FLOAT_EQ(source->volume, 0.5f) << "no stored volume";
    PlayerPrefs::SetFloat("sfxVolume", 0.2f);
    // The stored volume is read when the object is shown, so it takes an off and on again for the
    // new 0.2 to reach the source.
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_FLOAT_EQ(source->volume, 0.2f);
}

TEST(UIManagerTest, ALaterCopyRemovesItsOwnObject) {
    World world;
    GameObject* first = world.CreateGameObject("UI");
    first->AddComponent<UIManager>();
    GameObject* second = world.CreateGameObject("UI copy");
    second->AddComponent<UIManager>();
    // The copy's removal is checked after a frame has run, and the first object must remain both
    // in the World and as Instance.
    world.Step();
    EXPECT_EQ(UIManager::Instance.get(), first->GetComponent<UIManager>());
    EXPECT_FALSE(world.Find("UI copy"));
    EXPECT_TRUE(world.Find("UI"));
}

}  // namespace
}  // namespace fl
