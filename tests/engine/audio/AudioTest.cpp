/*
 * Plays a half-second clip through an AudioSource in steps of 0.1 s, with the time scale at 0, and
 * checks how long it counts as playing and what the AudioSystem records. The fixture builds the
 * world, clip and source before each test. Sounds advance on real time, so only the listener's
 * pause holds them; each accepted play leaves an entry in played(), which the later tests read
 * back.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace fl::test {
namespace {

struct AudioFixture : ::testing::Test {
    World world;
    std::shared_ptr<AudioClip> shot = std::make_shared<AudioClip>("Shot", 0.5f);
    AudioSource* source = nullptr;
    void SetUp() override {
        source = world.CreateGameObject("Gun")->AddComponent<AudioSource>();
        source->clip = shot;
        Time::timeScale(0);  // a paused game: sounds still run on real time
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(0.1);
    }
};

TEST_F(AudioFixture, ASoundPlaysForItsLengthInRealTimeAndHoldsWhileTheListenerIsPaused) {
    source->Play();
    Frames(4);
    EXPECT_TRUE(source->isPlaying()) << "0.4 s into a 0.5 s clip";
    Frames(1);
    EXPECT_FALSE(source->isPlaying()) << "0.5 s: done, although scaled time stood still";

    source->Play();
    Frames(2);
    AudioListener::pause(true);
    // Ten frames are 1.0 s, twice the clip's length, so a sound that kept running would be over by
    // now.
    Frames(10);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.2, 1e-6) << "nothing advances while the listener is paused";
    AudioListener::pause(false);
    // 0.2 s were heard before the pause; two frames bring it to 0.4 s and the third to the full
    // 0.5 s.
    Frames(2);
    EXPECT_TRUE(source->isPlaying());
    Frames(1);
    EXPECT_FALSE(source->isPlaying());

    source->loop = true;
    source->Play();
    // 1.2 s goes past the end of the clip twice.
    Frames(12);
    EXPECT_TRUE(source->isPlaying()) << "a loop never ends on its own";
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioFixture, EveryPlayIsRecordedWithItsVolumeAndSource) {
    LogCapture log;
    source->volume = 0.5f;
    Frames(1);
    source->PlayOneShot(shot, 0.5f);
    source->PlayOneShot(nullptr);
    EXPECT_TRUE(log.Contains("PlayOneShot: the clip is empty on 'Gun'"));
    source->Play();
    source->enabled(false);
    source->Play();  // disabled: refused
    EXPECT_TRUE(log.Contains("'Gun' is disabled"));

    const auto& played = world.GetSystem<AudioSystem>().played();
    // Four plays were asked for, but the empty clip and the disabled source leave no entry.
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].clip, "Shot");
    // The one-shot's own volume is multiplied by the source's: 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(played[0].volume, 0.25f);
    EXPECT_EQ(played[0].source, "Gun");
    EXPECT_EQ(played[0].kind, AudioPlayKind::OneShot);
    // One frame of 0.1 s came before the play, so entries are stamped with real time; scaled time
    // would give 0.
    EXPECT_NEAR(played[0].time, 0.1, 1e-9);
    EXPECT_EQ(played[1].kind, AudioPlayKind::Play);
    EXPECT_FLOAT_EQ(played[1].volume, 0.5f);
}

TEST_F(AudioFixture, AClipPlayedAtAPointLivesOnATemporaryObjectForTheClipsLength) {
    AudioSource::PlayClipAtPoint(shot, {1, 2, 3}, 0.7f);
    GameObject* temp = world.Find("One shot audio");
    ASSERT_NE(temp, nullptr);
    EXPECT_EQ(temp->transform().position(), Vector3(1, 2, 3));
    // The object is destroyed within the frames below, so its end is watched through a Ref; the
    // raw pointer must not be used after that.
    Ref<GameObject> ref = temp;
    Frames(4);
    EXPECT_TRUE(ref);
    Frames(1);
    EXPECT_FALSE(ref) << "destroyed when the clip ended, on real time";
    const auto& played = world.GetSystem<AudioSystem>().played();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].kind, AudioPlayKind::ClipAtPoint);
    EXPECT_FLOAT_EQ(played[0].volume, 0.7f);
}

}  // namespace
}  // namespace fl::test
