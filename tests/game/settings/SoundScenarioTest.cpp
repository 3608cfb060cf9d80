// The sounds of a level, on the null sound device: what starts when the level loads, on Play
// and on completion, the engine hum rising with speed, muted music going silent while it
// runs on, and every source of a level ending with it.
#include "tests/game/settings/SettingsFixture.h"

#include "game/events/EventsManager.h"

#include "engine/audio/AudioSystem.h"
#include "engine/input/ScriptedInput.h"

#include <algorithm>

using namespace engine;
using settingstest::GameSceneTest;

namespace {

using SoundScenarioTest = GameSceneTest;

bool Contains(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

TEST_F(SoundScenarioTest, ALevelStartsMusicAndEngineThenClicksAndJinglesAndEndsThemAll) {
    Audio::ClearPlayLog();
    LoadGame();
    EXPECT_EQ(Audio::backend(), AudioBackend::Null);
    EXPECT_EQ(Played("BackgroundMusic"), std::vector<std::string>{"BackgroundMusic"});
    EXPECT_EQ(Played("EngineSound"), std::vector<std::string>{"EngineLoop"});
    AudioSource* engineSound = GameObject::Find("EngineSound")->GetComponent<AudioSource>();
    float idlePitch = engineSound->pitch;

    Click(Ref<Button>(GameObject::Find("PlayButton")->GetComponent<Button>()));
    Step();
    const std::string effects = sound->SFXAudioSource->gameObject()->name();
    EXPECT_TRUE(Contains(Played(effects), "ButtonClick"));

    // Driving raises the engine's pitch with the speed.
    ScriptedInput::PressKey(KeyCode::W);
    Simulate(2.0f);
    EXPECT_GT(engineSound->pitch, idlePitch + 0.1f);
    ScriptedInput::ReleaseKey(KeyCode::W);

    EventsManager::RaiseOnLevelComplete();
    Simulate(1.5f); // the result panel opens 1 s after the completion
    EXPECT_TRUE(Contains(Played(effects), "LevelComplete"));
    EXPECT_TRUE(Contains(Played(effects), "Confetti")) << "the confetti bursts with its sound";
    EXPECT_TRUE(sound->BGAudioSource->isPlaying()) << "the music plays on over the result";

    // The next load ends every voice of this level; the new level starts its own two.
    ASSERT_TRUE(SceneManager::LoadSceneNow(1));
    Step(3);
    EXPECT_EQ(Audio::liveVoices(), 2) << "music and engine of the new level only";
}

TEST_F(SoundScenarioTest, MutedMusicIsSilentWhileTheTrackRunsOn) {
    LoadGame();
    AudioSource* bg = sound->BGAudioSource.get();
    EXPECT_GT(AudioSystem::ParamsFor(*bg, 1.0f).gain, 0.0f);
    sound->canPlayBg = false;
    sound->PlayBGSound();
    Step();
    EXPECT_EQ(AudioSystem::ParamsFor(*bg, 1.0f).gain, 0.0f);
    float before = bg->time();
    Simulate(0.5f);
    EXPECT_TRUE(bg->isPlaying());
    EXPECT_NE(bg->time(), before) << "the track keeps its place, so unmuting resumes it";
}

} // namespace
