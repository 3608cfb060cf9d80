// The game's settings panel: the three switches in the preference store (0 on, the default,
// and 1 off), their icons, what they do to the sound manager, what survives a restart, and
// that these switches and the toolkit's SaveData switches stay apart.
#include "tests/game/settings/SettingsFixture.h"

#include "services/platform/Platform.h"

#include "engine/core/PlayerPrefs.h"
#include "engine/core/Transform.h"

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

using namespace engine;
using settingstest::GameSceneTest;

namespace {

// Builds on the game-scene fixture, whose settings and sound pointers stay null until LoadGame has
// run, so each test loads the scene before it opens the panel or clicks a switch.
class SettingsTest : public GameSceneTest {
protected:
    // Presses the real settings button and then lets 0.3 s of game time pass, enough for the panel
    // to reach full scale before a test goes on.
    void OpenPanel() {
        Click(settings->settingsButton);
        Simulate(0.3f);
    }
};

TEST_F(SettingsTest, AFirstStartShowsEverySwitchOnAndPlaysMusicAndEffects) {
    LoadGame();
    // No preference is written before the load, so the switches show what absent keys mean: the on
    // icons active, the off icons hidden.
    for (const auto& on : {settings->musicOn, settings->sfxOn, settings->hepticOn})
        EXPECT_TRUE(on->activeSelf()) << on->name();
    for (const auto& off : {settings->musicOff, settings->sfxOff, settings->hepticOff})
        EXPECT_FALSE(off->activeSelf()) << off->name();
    EXPECT_TRUE(sound->BGAudioSource->isPlaying());
    EXPECT_FALSE(sound->BGAudioSource->mute);
    // Clearing the log drops what the scene start played, so the exact comparison below sees just
    // the one requested clip.
    Audio::ClearPlayLog();
    sound->PlaySFXSound("LevelComplete");
    EXPECT_EQ(Played(sound->SFXAudioSource->gameObject()->name()), std::vector<std::string>{"LevelComplete"});
}

TEST_F(SettingsTest, TheSettingsButtonPopsThePanelOpenAndCloseShrinksItAway) {
    LoadGame();
    GameObject* panel = settings->panel.get();
    EXPECT_FALSE(panel->activeSelf());
    OpenPanel();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_NEAR(panel->transform()->localScale().x, 1.0f, 1e-4f);
    Click(settings->settingsCloseButton);
    Simulate(0.3f);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_NEAR(panel->transform()->localScale().x, 0.0f, 1e-4f);

    // Reopened while it shrinks: it ends open, not switched off by the shrink's end.
    OpenPanel();
    Click(settings->settingsCloseButton);
    // 0.1 s is shorter than the 0.3 s allowed for a full close, so the reopening lands mid-shrink.
    // The 0.4 s that follow run past the moment the shrink would have finished, so a leftover end
    // step would show as an inactive panel.
    Simulate(0.1f);
    settings->OnClickSettingButton();
    Simulate(0.4f);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_NEAR(panel->transform()->localScale().x, 1.0f, 1e-4f);
}

TEST_F(SettingsTest, EachSwitchFlipsItsKeyAndIconsAndOnlyMusicAndEffectsReachTheSound) {
    LoadGame();
    OpenPanel();
    // Members are held as pointers to members and applied with ->* to the live settings and sound
    // objects, so one loop body can test all three switches.
    struct Row {
        const char* what;
        Ref<Button> SettingsGameManager::*button;
        std::string_view key;
        Ref<GameObject> SettingsGameManager::*on;
        Ref<GameObject> SettingsGameManager::*off;
        bool SoundManager::*flag; // nullptr: the switch reaches no sound flag
    };
    const Row rows[] = {
        {"music", &SettingsGameManager::BgMusicButton, SettingsGameManager::kMusicKey,
         &SettingsGameManager::musicOn, &SettingsGameManager::musicOff, &SoundManager::canPlayBg},
        {"effects", &SettingsGameManager::SFXButton, SettingsGameManager::kSfxKey,
         &SettingsGameManager::sfxOn, &SettingsGameManager::sfxOff, &SoundManager::canPlaySFX},
        {"haptics", &SettingsGameManager::hepticButton, SettingsGameManager::kHapticKey,
         &SettingsGameManager::hepticOn, &SettingsGameManager::hepticOff, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Each switch starts at the default 0, so the first click must store 1 (off) and the
        // second 0 (on). Ending on 0 hands the next row an untouched starting state.
        for (int expected : {1, 0}) {
            Click(settings->*row.button);
            bool on = expected == 0;
            EXPECT_EQ(PlayerPrefs::GetInt(row.key), expected);
            EXPECT_EQ((settings->*row.on)->activeSelf(), on);
            EXPECT_EQ((settings->*row.off)->activeSelf(), !on);
            if (row.flag) {
                EXPECT_EQ(sound->*row.flag, on);
            }
            EXPECT_TRUE(sound->canPlayHaptic) << "no switch writes the haptic flag";
            // Checked in every row: the music row's first click gives canPlayBg false and mute
            // true, while the effects and haptics rows must leave the music unmuted.
            EXPECT_EQ(sound->BGAudioSource->mute, !sound->canPlayBg);
        }
    }
    // The toolkit's switches in the save data are another layer: untouched.
    const SaveData& save = SaveData::Instance();
    EXPECT_TRUE(save.Music && save.SFX && save.Haptic);
}

TEST_F(SettingsTest, AnyOtherStoredValueCountsAsOffAndFlipsToOn) {
    // Stored before LoadGame so that the scene starts with it. 7 is not 0, so the music comes up
    // off and muted; one click then stores 0, not 1 or 8, and unmutes it.
    PlayerPrefs::SetInt(SettingsGameManager::kMusicKey, 7);
    LoadGame();
    EXPECT_TRUE(settings->musicOff->activeSelf());
    EXPECT_TRUE(sound->BGAudioSource->mute);
    OpenPanel();
    Click(settings->BgMusicButton);
    EXPECT_EQ(PlayerPrefs::GetInt(SettingsGameManager::kMusicKey), 0);
    EXPECT_FALSE(sound->BGAudioSource->mute);
}

TEST_F(SettingsTest, MusicAndEffectsSwitchedOffStayOffAfterARestart) {
    LoadGame();
    OpenPanel();
    Click(settings->BgMusicButton);
    Click(settings->SFXButton);
    Restart();
    // Loading again also fetches settings and sound anew; the pointers taken before the restart
    // belong to the earlier scene.
    LoadGame();
    EXPECT_TRUE(settings->musicOff->activeSelf());
    EXPECT_FALSE(settings->musicOn->activeSelf());
    EXPECT_TRUE(settings->sfxOff->activeSelf());
    // The track runs on, muted; effects play nothing at all.
    EXPECT_TRUE(sound->BGAudioSource->isPlaying());
    EXPECT_TRUE(sound->BGAudioSource->mute);
    Audio::ClearPlayLog();
    sound->PlaySFXSound("LevelComplete");
    // Pressing Play normally sounds a button click, so this covers an effect requested by the game
    // itself besides the direct call above.
    Click(engine::Ref<Button>(GameObject::Find("PlayButton")->GetComponent<Button>()));
    Step();
    EXPECT_TRUE(Played(sound->SFXAudioSource->gameObject()->name()).empty());
}

TEST_F(SettingsTest, ThePanelSwitchedOffAndOnAgainStillFlipsOncePerClick) {
    LoadGame();
    OpenPanel();
    GameObject* root = settings->gameObject();
    // Each off and on cycle disables and re-enables the settings object. Click handlers attached
    // on enabling have to be detached on disabling, or one click would run them several times.
    root->SetActive(false);
    root->SetActive(true);
    root->SetActive(false);
    root->SetActive(true);
    Click(settings->BgMusicButton);
    EXPECT_EQ(PlayerPrefs::GetInt(SettingsGameManager::kMusicKey), 1) << "one click, one flip";
    Click(settings->BgMusicButton);
    EXPECT_EQ(PlayerPrefs::GetInt(SettingsGameManager::kMusicKey), 0);

    // The privacy button opens the page once per press: a recorder stands in for the browser.
    testsupport::TempDir dir;
    const std::string opened = dir.File("opened");
    const std::string recorder = dir.File("browser");
    // The script appends its first argument as a line, so a second opening adds a line instead of
    // overwriting the first. The temporary stream closes at the end of this statement, so the
    // script is complete on disk before it is made executable and run.
    std::ofstream(recorder) << "#!/bin/sh\necho \"$1\" >> \"" << opened << "\"\n";
    ::chmod(recorder.c_str(), 0755);
    services::Platform::SetOpenProgram(recorder);
    ::setenv("NIMBRIL_PRIVACY_POLICY_URL", "https://example.com/privacy", 1);
    Click(settings->privacyButton);
    // Rereads the file on each call; until the recorder has created it, the open fails and the
    // result is an empty string, which keeps the wait below going.
    auto lines = [&] {
        std::ifstream in(opened);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    // The recorder runs as a separate process, so its output is polled for up to 300 × 10 ms = 3
    // s, stopping at the first text.
    for (int i = 0; i < 300 && lines().empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(100)); // room for a second, wrong opening
    EXPECT_EQ(lines(), "https://example.com/privacy\n");
    ::unsetenv("NIMBRIL_PRIVACY_POLICY_URL");
    // The open program is set through a static call and the variable lives in the process
    // environment, so both are put back for the tests that run afterwards.
    services::Platform::SetOpenProgram("xdg-open");
}

} // namespace
