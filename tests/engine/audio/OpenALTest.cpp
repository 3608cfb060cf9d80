// The OpenAL back end on OpenAL Soft's null driver (CTest sets ALSOFT_DRIVERS=null): the
// device opens, clips and one-shots start and stop, and OpenAL reports no error.
#include "tests/support/EngineTest.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Register.h"
#include "tests/engine/audio/AudioTestSupport.h"

#include <cstdlib>

using namespace engine;
using audiotest::Tone;

namespace {

class OpenALTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        // Set before the base SetUp, so that the variable is in place when OpenAL Soft looks for
        // its drivers. A value from outside, such as the one CTest gives, is kept.
        if (!std::getenv("ALSOFT_DRIVERS")) setenv("ALSOFT_DRIVERS", "null", 0);
        EngineTest::SetUp();
    }
    void RegisterTypes() override {
        RegisterCoreTypes();
        RegisterAudioTypes();
    }
    void InstallSubsystems(Engine& e) override { InstallAudio(e, AudioBackend::OpenAL); }
};

TEST_F(OpenALTest, PlaysAndStopsClipsWithoutErrors) {
    // InstallAudio can fall back to the null back end, on which the play state checks below could
    // pass without OpenAL being used at all.
    ASSERT_EQ(Audio::backend(), AudioBackend::OpenAL) << "OpenAL Soft's null driver should open";
    LogCapture log;

    GameObject* cam = GameObject::Create("Camera");
    cam->AddComponent<AudioListener>();
    cam->transform()->SetPosition({0, 1, -5});

    auto* engineSound = GameObject::Create("Engine")->AddComponent<AudioSource>();
    engineSound->clip = Tone(0.5f, 1, "EngineLoop");
    engineSound->loop = true;
    engineSound->spatialBlend = 1.0f;
    engineSound->Play();

    auto* sfx = GameObject::Create("Sfx")->AddComponent<AudioSource>();
    auto stereo = Tone(0.1f, 2, "ButtonClick");
    sfx->PlayOneShot(stereo, 0.8f);
    sfx->PlayOneShot(stereo, 0.8f);
    // One voice for the loop and one for each one-shot, although both one-shots share a clip.
    EXPECT_EQ(Audio::liveVoices(), 3);

    // Thirty frames are 0.5 s, enough for the 0.1 s one-shots to end while the loop goes on. Pitch
    // climbs from 1.0 to 2.45 with a new position each frame, so a playing voice is updated
    // throughout.
    for (int i = 0; i < 30; ++i) {
        engineSound->pitch = 1.0f + 0.05f * float(i); // the car speeds up
        engineSound->transform()->SetPosition({0, 0, float(i)});
        Step();
    }
    EXPECT_TRUE(engineSound->isPlaying());
    EXPECT_EQ(sfx->oneShotsPlaying(), 0);
    EXPECT_EQ(Audio::liveVoices(), 1);

    engineSound->Pause();
    Step();
    engineSound->UnPause();
    engineSound->SetTime(0.25f);
    AudioListener::SetVolume(0.5f);
    Step();
    engineSound->Stop();
    Step();
    EXPECT_EQ(Audio::liveVoices(), 0);

    // Voices are reused after a stop; the clip's buffer goes when the clip does.
    engineSound->clip.reset();
    // Each one-shot gets a clip of its own that the test does not hold on to. All start in the
    // same frame and last 0.02 s, so they are over well within the 0.1 s simulated next.
    for (int i = 0; i < 100; ++i)
        sfx->PlayOneShot(Tone(0.02f, 1, "Tick"));
    Simulate(0.1f);
    EXPECT_EQ(Audio::liveVoices(), 0);

    EXPECT_EQ(log.Count(LogType::Error), 0);
    EXPECT_EQ(log.Count(LogType::Warning), 0);
}

} // namespace
