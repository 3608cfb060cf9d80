// Play state of sources on the null back end, over frames: clips end, loops wrap, one-shots
// come and go, and the device's voices follow.
#include "tests/support/EngineTest.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Register.h"
#include "tests/engine/audio/AudioTestSupport.h"

using namespace engine;
using audiotest::Tone;

namespace {

// Runs on the null back end, so these tests check play state and voice counts and never touch a
// sound device.
class AudioSourceTest : public testsupport::EngineTest {
protected:
    void RegisterTypes() override {
        RegisterCoreTypes();
        RegisterAudioTypes();
    }
    void InstallSubsystems(Engine& e) override { InstallAudio(e, AudioBackend::Null); }

    // The clip is set only after AddComponent, so nothing sounds until a test calls Play itself.
    // Passing nullptr gives a source that can only play one-shots.
    AudioSource* MakeSource(std::shared_ptr<AudioClip> clip, const char* name = "Speaker") {
        auto* s = GameObject::Create(name)->AddComponent<AudioSource>();
        s->clip = std::move(clip);
        return s;
    }
};

TEST_F(AudioSourceTest, PlayStateOverTime) {
    struct Row {
        const char* what;
        bool loop, mute;
        float pitch;
        float seconds; // simulated after Play
        bool playing;
        float time; // expected position
    };
    // A 1 s clip at 1/60 s frames.
    const std::vector<Row> rows = {
        {"just before its end", false, false, 1.0f, 0.95f, true, 0.95f},
        {"after its end", false, false, 1.0f, 1.0f, false, 0.0f},
        {"muted still plays", false, true, 1.0f, 0.5f, true, 0.5f},
        {"muted also ends", false, true, 1.0f, 1.0f, false, 0.0f},
        {"looping wraps", true, false, 1.0f, 2.5f, true, 0.5f},
        {"double pitch ends at half time", false, false, 2.0f, 0.5f, false, 0.0f},
        {"half pitch", false, false, 0.5f, 1.5f, true, 0.75f},
        {"pitch 0 holds still", false, false, 0.0f, 3.0f, true, 0.0f},
        {"pitch above 3 counts as 3", false, false, 5.0f, 0.3f, true, 0.9f},
    };
    // Each row gets its own source. Position is simulated time times pitch: looping for 2.5 s over
    // a 1 s clip wraps twice and leaves 0.5. Pitch 5 held to 3 gives 0.3 * 3 = 0.9, where an
    // unlimited 5 would reach 1.5 and end the clip.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        AudioSource* s = MakeSource(Tone(1.0f));
        s->loop = r.loop;
        s->mute = r.mute;
        s->pitch = r.pitch;
        s->Play();
        EXPECT_TRUE(s->isPlaying());
        EXPECT_EQ(Audio::liveVoices(), 1);
        Simulate(r.seconds);
        EXPECT_EQ(s->isPlaying(), r.playing);
        EXPECT_NEAR(s->time(), r.time, 1e-3f);
        EXPECT_EQ(Audio::liveVoices(), r.playing ? 1 : 0);
        // Rows that are still playing here hold a voice; without this the next row would count two
        // instead of one.
        Object::DestroyImmediate(s->gameObject());
    }
}

TEST_F(AudioSourceTest, PlayedInUpdateCountsFromTheNextFrame) {
    struct Starter : MonoBehaviour {
        AudioSource* source = nullptr;
        void Update() override {
            // Equality rather than >= makes this a single call; Play on later frames would restart
            // the clip each time.
            if (Time::frameCount() == 3) source->Play();
        }
    };
    AudioSource* s = MakeSource(Tone(0.1f)); // 6 frames long
    GameObject::Create("Starter")->AddComponent<Starter>()->source = s;
    // Play happens inside the third frame and that frame must not count, so the position is still
    // 0. Five more frames reach 5/60 s, short of 0.1 s, and the sixth ends the clip.
    Step(3);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0f);
    Step(5);
    EXPECT_TRUE(s->isPlaying());
    Step(1);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, StopPauseAndRestart) {
    AudioSource* s = MakeSource(Tone(1.0f));
    s->Play();
    Simulate(0.5f);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(s->isPaused());
    // Twice the clip's length, so a clock still running during the pause could not go unnoticed.
    Simulate(2.0f);
    EXPECT_NEAR(s->time(), 0.5f, 1e-3f);
    EXPECT_EQ(Audio::liveVoices(), 1) << "a paused clip keeps its voice";
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    Simulate(0.25f);
    EXPECT_NEAR(s->time(), 0.75f, 1e-3f);
    s->Play(); // restarts
    EXPECT_EQ(s->time(), 0.0f);
    EXPECT_EQ(Audio::liveVoices(), 1);
    Simulate(0.25f);
    // The restarted clip stands at 0.25 s; the jump to 0.9 s leaves 0.1 s, which the next 0.2 s
    // run past.
    s->SetTime(0.9f);
    Simulate(0.2f);
    EXPECT_FALSE(s->isPlaying());

    s->Play();
    // Moves the position off 0, so that the 0 read below is the work of Stop and not of Play.
    Step();
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0f);
    EXPECT_EQ(Audio::liveVoices(), 0);
    s->UnPause(); // nothing to resume
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, OneShotsOverlapAndAreCounted) {
    // No clip of its own: isPlaying must stay false however many one-shots sound.
    AudioSource* s = MakeSource(nullptr, "Sfx");
    s->volume = 0.5f;
    auto click = Tone(0.1f, 1, "ButtonClick");
    auto coin = Tone(0.3f, 1, "Coin");
    Audio::ClearPlayLog();
    s->PlayOneShot(click, 1.0f);
    s->PlayOneShot(coin, 0.5f);
    // One frame apart, so the third entry logs frame 1 and the second click ends a frame after the
    // first.
    Step();
    s->PlayOneShot(click);
    EXPECT_EQ(s->oneShotsPlayed(), 3);
    EXPECT_EQ(s->oneShotsPlaying(), 3);
    EXPECT_FALSE(s->isPlaying()) << "one-shots leave the source's own clip alone";
    EXPECT_EQ(Audio::liveVoices(), 3);

    auto log = Audio::playLog();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].clip, "ButtonClick");
    EXPECT_EQ(log[0].source, "Sfx");
    EXPECT_TRUE(log[0].oneShot);
    // The logged volume is the source's times the call's: 0.5 * 0.5.
    EXPECT_FLOAT_EQ(log[1].volume, 0.25f);
    EXPECT_EQ(log[1].frame, 0);
    EXPECT_EQ(log[2].frame, 1);

    // Each counts from the frame after its start: the first click (0.1 s) is over after
    // frames 1..6, the second (started after frame 1) after frames 2..7.
    Simulate(0.07f); // frames 2..6
    EXPECT_EQ(s->oneShotsPlaying(), 2) << "the first click is over";
    Simulate(0.05f); // frames 7..9
    // The coin is left: 0.3 s is 18 frames and only 9 have run.
    EXPECT_EQ(s->oneShotsPlaying(), 1);
    s->Stop();
    EXPECT_EQ(s->oneShotsPlaying(), 0);
    EXPECT_EQ(Audio::liveVoices(), 0);
    // The played count is a running total that Stop leaves alone, unlike the playing count.
    EXPECT_EQ(s->oneShotsPlayed(), 3);

    LogCapture capture;
    s->PlayOneShot(nullptr);
    EXPECT_TRUE(capture.Contains("without a clip", LogType::Warning));
    EXPECT_EQ(s->oneShotsPlayed(), 3);
}

TEST_F(AudioSourceTest, PlayOnAwakeAndDisabling) {
    GameObject* go = GameObject::Create("Music");
    // Inactive while it is set up, so that clip and loop are in place by the time the source
    // becomes enabled and starts by itself.
    go->SetActive(false);
    auto* s = go->AddComponent<AudioSource>();
    s->clip = Tone(1.0f);
    s->loop = true;
    go->SetActive(true);
    EXPECT_TRUE(s->isPlaying()) << "plays when it becomes enabled";
    Simulate(0.5f);
    s->PlayOneShot(Tone(1.0f));
    s->SetEnabled(false);
    EXPECT_FALSE(s->isPlaying()) << "disabling stops it";
    EXPECT_EQ(s->oneShotsPlaying(), 0);
    EXPECT_EQ(Audio::liveVoices(), 0);

    LogCapture log;
    s->Play();
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(log.Count(LogType::Warning), 1) << "warned once";

    // Enabling started the clip earlier in this test; with the flag off the same step must leave
    // the source silent.
    s->playOnAwake = false;
    s->SetEnabled(true);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, AssigningAnotherClipStopsTheOneThatPlays) {
    AudioSource* s = MakeSource(Tone(1.0f));
    s->Play();
    Step();
    // Changing the clip is enough to end play, with no call to Stop. isPlaying is false at once,
    // while the voice count is checked only after the next frame.
    s->clip = Tone(1.0f, 1, "Other");
    EXPECT_FALSE(s->isPlaying());
    Step();
    EXPECT_EQ(Audio::liveVoices(), 0);
    s->Play();
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioSourceTest, ClocksRunOnRealTimeAndStopForTheListenerPause) {
    AudioSource* s = MakeSource(Tone(1.0f));
    s->Play();
    Time::SetTimeScale(0.0f); // the game paused: sound goes on
    Simulate(0.5f);
    EXPECT_NEAR(s->time(), 0.5f, 1e-3f);

    // Unlike Pause on a source, the listener's pause leaves isPlaying true and only holds the
    // position.
    AudioListener::SetPause(true);
    Simulate(1.0f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.5f, 1e-3f);
    AudioListener::SetPause(false);
    // 0.5 s already played plus 0.6 s passes the 1 s end.
    Simulate(0.6f);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, ShutdownWithSoundsPlayingLeavesNothingBehind) {
    AudioSource* s = MakeSource(Tone(1.0f));
    s->loop = true;
    s->Play();
    s->PlayOneShot(Tone(1.0f));
    Step();
    // The old source is not used after this; the test goes on with a new one, to show that the new
    // engine's audio runs and ends clips as usual.
    Restart(); // the engine shuts down with both sounding, then a new one starts
    EXPECT_EQ(Audio::liveVoices(), 0);
    EXPECT_TRUE(Audio::installed());
    AudioSource* again = MakeSource(Tone(0.5f));
    again->Play();
    Simulate(0.6f);
    EXPECT_FALSE(again->isPlaying());
}

} // namespace
