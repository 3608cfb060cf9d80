// The toolkit's settings panel: its slide in and out and the automatic close, clicks ignored
// while it slides, and the three switches written to the save data (not the preference
// store), with and without an audio manager.
#include "tests/core/settings/ToolkitFixture.h"

#include "core/save/SaveData.h"
#include "core/save/SaveSystem.h"
#include "core/settings/GameSettings.h"

#include "engine/core/PlayerPrefs.h"
#include "engine/render/Sprite.h"

using namespace engine;
using Quellin::Systems::GameSettings;
using toolkittest::ToolkitTest;

namespace {

// MakeSettings wires a panel by hand, ShowsOn reads the picture a switch really displays, and
// Saved compares memory with the file without disturbing the live record.
class GameSettingsTest : public ToolkitTest {
protected:
    /// A panel authored open at anchored y 400, a settings button and three switches, each
    /// with its own pair of pictures; initialised.
    GameSettings* MakeSettings() {
        // Suspended so that the component wakes only after its references are set; Init then runs
        // on a complete panel.
        GameObject* go = GameObject::CreateSuspended("Settings");
        auto* s = go->AddComponent<GameSettings>();
        GameObject* panel = GameObject::Create("Panel", go->transform());
        auto* rect = panel->AddComponent<RectTransform>();
        // The height of 400 is the open position, from which the closed one, -400, is derived. The
        // x of 30 lets a test see that sideways placement is kept.
        rect->SetAnchoredPosition({30, 400});
        s->_settingPanel = Ref<RectTransform>(rect);
        s->_settingButton = Ref<Button>(MakeButton("SettingsButton"));
        for (auto* toggle : {&s->_musicToggle, &s->_sfxToggle, &s->_hapticToggle}) {
            toggle->_button = Ref<Button>(MakeButton("Switch"));
            // ShowsOn compares sprites by identity, so on and off need two separate objects.
            toggle->_onSprite = Sprite::Create(nullptr);
            toggle->_offSprite = Sprite::Create(nullptr);
        }
        go->Resume();
        s->Init();
        return s;
    }
    static float Y(const GameSettings& s) { return s._settingPanel->anchoredPosition().y; }
    static bool ShowsOn(const Quellin::Systems::Toggle& t) {
        return t._button->GetComponent<Image>()->sprite == t._onSprite;
    }
    /// The saved file's values, read back.
    static SaveData Saved() {
        // LoadProgress reads the file into the live record, so the live values are copied first
        // and put back afterwards. Otherwise the test would carry on with the file's values
        // instead of those in memory.
        SaveData live = SaveData::Instance();
        SaveSystem::LoadProgress();
        SaveData saved = SaveData::Instance();
        SaveData::Instance() = live;
        return saved;
    }
};

TEST_F(GameSettingsTest, ThePanelSlidesInOnAClickAndOutByItselfThreeSecondsLater) {
    GameSettings* s = MakeSettings();
    EXPECT_EQ(Y(*s), -400.0f) << "starts at the mirror image of its open height";
    EXPECT_EQ(s->_settingPanel->anchoredPosition().x, 30.0f);
    EXPECT_FALSE(s->_settingButton->gameObject()->activeSelf()) << "hidden until InitializeSettings";
    s->InitializeSettings();
    EXPECT_TRUE(s->_settingButton->gameObject()->activeSelf());

    s->_settingButton->Press();
    // The slide takes 0.25 s, so a press at 0.1 s falls inside it. By 0.3 s the slide is over, and
    // the panel is fully open only if that press did nothing.
    Simulate(0.1f);
    s->_settingButton->Press(); // during the slide: ignored
    Simulate(0.2f);
    EXPECT_EQ(Y(*s), 400.0f);
    EXPECT_TRUE(s->_toggle);
    // Time since the first press is now 0.1 + 0.2 + 2.5 = 2.8 s. The next 0.5 s reaches 3.3 s,
    // past the close at 3 s and its slide.
    Simulate(2.5f);
    EXPECT_EQ(Y(*s), 400.0f) << "still open 2.8 s after the click";
    Simulate(0.5f);
    EXPECT_EQ(Y(*s), -400.0f) << "closed without a click";
    EXPECT_FALSE(s->_toggle);
}

TEST_F(GameSettingsTest, AClickWhileOpenClosesAtOnceAndCancelsTheAutomaticClose) {
    GameSettings* s = MakeSettings();
    s->InitializeSettings();
    s->_settingButton->Press();
    Simulate(1.0f);
    s->_settingButton->Press();
    Simulate(0.3f);
    EXPECT_EQ(Y(*s), -400.0f);
    // Open again 1.5 s after the first click: the first click's close must not come at 3 s.
    Simulate(0.2f);
    s->_settingButton->Press();
    // This is 1.5 + 1.7 = 3.2 s after the first press. Had its automatic close survived, the panel
    // would already have left 400.
    Simulate(1.7f);
    EXPECT_EQ(Y(*s), 400.0f);
    // Now at 4.8 s. The second opening's close is due at 4.5 s and its slide ends at about 4.75 s.
    Simulate(1.6f);
    EXPECT_EQ(Y(*s), -400.0f) << "closed 3 s after the second opening (and its 0.25 s slide)";
}

TEST_F(GameSettingsTest, EachSwitchFlipsShowsAndSavesItsSettingAndOnlySoundReachesTheAudio) {
    AudioManager* audio = MakeAudio();
    // InitializeSettings is not called here: the settings button stays hidden until then, but the
    // switches already answer after Init.
    GameSettings* s = MakeSettings();
    struct Row {
        const char* what;
        Quellin::Systems::Toggle GameSettings::*toggle;
        bool SaveData::*setting;
        AudioSource* muted; // the source the switch mutes, if any
    };
    // Member pointers let one loop run the same checks on each switch. Vibration has no source to
    // mute, hence the null.
    const Row rows[] = {
        {"music", &GameSettings::_musicToggle, &SaveData::Music, audio->_bgSource.get()},
        {"effects", &GameSettings::_sfxToggle, &SaveData::SFX, audio->_sfxSource.get()},
        {"vibration", &GameSettings::_hapticToggle, &SaveData::Haptic, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const auto& toggle = s->*row.toggle;
        EXPECT_TRUE(ShowsOn(toggle));
        // Emptied for each row, so the click sound checked below belongs to this press alone.
        Audio::ClearPlayLog();
        toggle._button->Press();
        Step();
        EXPECT_FALSE(SaveData::Instance().*row.setting);
        EXPECT_FALSE(Saved().*row.setting) << "saved at once";
        EXPECT_FALSE(ShowsOn(toggle));
        if (row.muted) {
            EXPECT_TRUE(row.muted->mute);
        }
        // Checked on every row: the effects and vibration switches must leave the music source as
        // it was.
        EXPECT_EQ(audio->_bgSource->mute, !SaveData::Instance().Music);
        // On the effects row the switch has just gone off, so the click is only expected on the
        // other two rows.
        if (SaveData::Instance().SFX) {
            EXPECT_EQ(Played("Effects"), std::vector<std::string>{"Click"});
        }
        // The second press also restores the setting, so the next row starts with all three
        // switches on.
        toggle._button->Press();
        EXPECT_TRUE(Saved().*row.setting);
        EXPECT_TRUE(ShowsOn(toggle));
        if (row.muted) {
            EXPECT_FALSE(row.muted->mute);
        }
    }
    // The game scene's own switches in the preference store are another layer: untouched.
    for (const char* key : {"BGMusicToggleState", "SFXToggleState", "HapticToggleState"})
        EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
}

TEST_F(GameSettingsTest, WithoutAnAudioManagerTheSwitchesStillFlipShowAndSave) {
    GameSettings* s = MakeSettings();
    // Capture starts after the panel is built, so the count covers the two presses only: two
    // switches, one warning.
    LogCapture log;
    s->_musicToggle._button->Press();
    s->_sfxToggle._button->Press();
    EXPECT_FALSE(Saved().Music);
    EXPECT_FALSE(Saved().SFX);
    EXPECT_FALSE(ShowsOn(s->_musicToggle));
    EXPECT_EQ(log.Count(LogType::Warning), 1) << "the missing manager is reported once";
}

TEST_F(GameSettingsTest, ASecondPanelRemovesItselfAndTheSavedSwitchesShowAtStart) {
    // Changed before the panel exists, since its pictures are chosen from the save data during
    // set-up.
    SaveData::Instance().Haptic = false;
    GameSettings* first = MakeSettings();
    EXPECT_FALSE(ShowsOn(first->_hapticToggle));
    EXPECT_TRUE(ShowsOn(first->_musicToggle));
    // Held through a Ref because the object is destroyed by the Step below: the Ref then tests
    // false, where a raw pointer would dangle.
    Ref<GameSettings> second(MakeSettings());
    Step();
    EXPECT_EQ(GameSettings::Instance(), first);
    EXPECT_FALSE(second) << "the duplicate destroys itself";
}

} // namespace
