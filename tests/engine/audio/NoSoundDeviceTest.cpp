// A machine without a sound device: OpenAL cannot open one, so the game logs one warning and
// goes on with the null back end, play state and all. Its own executable, because OpenAL Soft
// reads its driver list once per process.
#include "tests/support/EngineTest.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Register.h"
#include "tests/engine/audio/AudioTestSupport.h"

#include <cstdlib>

using namespace engine;

namespace {

class NoSoundDeviceTest : public testsupport::EngineTest {
protected:
    void RegisterTypes() override {
        RegisterCoreTypes();
        RegisterAudioTypes();
    }
};

TEST_F(NoSoundDeviceTest, FallsBackToTheNullBackEndWithOneWarning) {
    // No driver OpenAL Soft knows: opening the default device fails as on a build machine.
    setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
    LogCapture log;
    InstallAudio(*engine, AudioBackend::OpenAL);
    EXPECT_EQ(Audio::backend(), AudioBackend::Null);
    EXPECT_EQ(log.Count(LogType::Warning), 1);
    EXPECT_TRUE(log.Contains("without sound", LogType::Warning));
    EXPECT_EQ(log.Count(LogType::Error), 0);

    auto* s = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    s->clip = audiotest::Tone(0.5f);
    s->Play();
    Simulate(0.25f);
    EXPECT_TRUE(s->isPlaying());
    Simulate(0.3f);
    EXPECT_FALSE(s->isPlaying());
}

} // namespace
