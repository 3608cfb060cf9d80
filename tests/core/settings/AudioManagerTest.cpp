// The toolkit's audio manager (effects by name, music start and end, the saved switches
// applied at start) and the haptics that follow the saved vibration switch.
#include "tests/core/settings/ToolkitFixture.h"

#include "core/save/SaveData.h"
#include "core/settings/HapticFeedback.h"

#include "engine/input/Input.h"

using namespace engine;
using toolkittest::ToolkitTest;

namespace {

using AudioManagerTest = ToolkitTest;

TEST_F(AudioManagerTest, EffectsPlayByNameAndAMissingClipIsReportedOnce) {
    AudioManager* audio = MakeAudio();
    // The log is emptied after the manager is built, so the two entries counted below can only
    // come from the calls that follow.
    Audio::ClearPlayLog();
    audio->PlaySFX(SFX::Spawn, 0.5f);
    audio->PlaySFX(SFX::Click, 1.0f);
    Step();
    auto log = Audio::playLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].clip, "Spawn");
    EXPECT_FLOAT_EQ(log[0].volume, 0.5f);
    EXPECT_TRUE(log[0].oneShot);
    EXPECT_EQ(log[1].clip, "Click");

    LogCapture warnings;
    // MakeAudio gives clips only to Click and Spawn, so both calls miss. Two misses must add up to
    // one warning.
    audio->PlaySFX(SFX::GameWin, 1.0f);
    audio->PlaySFX(SFX::GameWin, 1.0f);
    EXPECT_EQ(warnings.Count(LogType::Warning), 1);
}

TEST_F(AudioManagerTest, MusicStartsOnceOnALoopAndEnds) {
    AudioManager* audio = MakeAudio();
    audio->StartGame();
    Simulate(0.5f);
    // A restart would drop the position back near zero, so a later time greater than this one
    // shows that the second StartGame left the track running.
    float t = audio->_bgSource->time();
    audio->StartGame(); // already playing: not restarted
    Step();
    EXPECT_GT(audio->_bgSource->time(), t);
    EXPECT_TRUE(audio->_bgSource->loop);
    // The track is 2 s long and about 0.5 s has played, so this passes its end; without the loop
    // the source would have stopped.
    Simulate(2.0f);
    EXPECT_TRUE(audio->_bgSource->isPlaying()) << "past the track's length";
    audio->GameEnd();
    EXPECT_FALSE(audio->_bgSource->isPlaying());
}

TEST_F(AudioManagerTest, TheSavedSwitchesMuteTheSourcesAtStart) {
    // Set before MakeAudio, because the manager applies the switches as it starts. SFX keeps its
    // default of true, which leaves the effects source unmuted.
    SaveData::Instance().Music = false;
    AudioManager* audio = MakeAudio();
    EXPECT_TRUE(audio->_bgSource->mute);
    EXPECT_FALSE(audio->_sfxSource->mute);
}

TEST_F(AudioManagerTest, HapticsVibrateForTheirStyleOnlyWithTheSavedSwitchOn) {
    // Each row: a style and its vibration in milliseconds.
    const std::pair<HapticStyle, int> rows[] = {
        {HapticStyle::Heavy, 100}, {HapticStyle::Medium, 80}, {HapticStyle::Light, 60},
        {HapticStyle::Rigid, 50},  {HapticStyle::Soft, 40},
    };
    for (auto [style, ms] : rows) {
        // Read again for each row, so every style must ask for exactly one vibration. The false
        // result below concerns controller rumble, not this request.
        int before = Input::vibrationCount();
        EXPECT_FALSE(HapticFeedback::Generate(style)) << "no controller to rumble headless";
        EXPECT_EQ(Input::vibrationCount(), before + 1);
        EXPECT_EQ(Input::lastVibrationMs(), ms);
    }
    SaveData::Instance().Haptic = false;
    int before = Input::vibrationCount();
    HapticFeedback::Generate(HapticStyle::Heavy);
    EXPECT_EQ(Input::vibrationCount(), before) << "switched off: nothing asked of the device";
}

} // namespace
