// SettingsGameManager: the game's settings panel. The settings button pops the panel open;
// on it, three switches turn the music, the sound effects and the haptics on and off, and a
// button opens the privacy page. The switches live in the preference store as integers,
// 0 for on (also a missing key) and 1 for off, and are applied to the SoundManager.
#pragma once

#include "engine/core/MonoBehaviour.h"

#include <string_view>

namespace engine {
class Button;
class GameObject;
} // namespace engine

class SettingsGameManager : public engine::MonoBehaviour {
public:
    /// The preference keys of the three switches.
    static constexpr std::string_view kMusicKey = "BGMusicToggleState";
    static constexpr std::string_view kSfxKey = "SFXToggleState";
    static constexpr std::string_view kHapticKey = "HapticToggleState";
    /// Seconds the panel takes to pop open or shut.
    static constexpr float kPopSeconds = 0.25f;

    engine::Ref<engine::GameObject> panel;
    /// The on and off icon of each switch; exactly one of a pair shows.
    engine::Ref<engine::GameObject> musicOn, musicOff, sfxOn, sfxOff, hepticOn, hepticOff;
    engine::Ref<engine::Button> BgMusicButton, SFXButton, hepticButton;
    engine::Ref<engine::Button> settingsButton, settingsCloseButton;
    engine::Ref<engine::Button> privacyButton;
    /// Kept for the scene data; not read.
    bool clicked = false;
    int counter = 0;
    bool isPanelShowing = false;

    /// Activates the panel and pops it open (scale 0 to 1, back-out, 0.25 s).
    void OnClickSettingButton();
    /// Shrinks the panel to scale 0 (back-out, 0.25 s), then deactivates it.
    void HideSettingsPanel();
    /// Flip one switch: store the other value, show its icon, apply it.
    void BGMusicToggler();
    void SFXToggler();
    void HapticToggler();
    /// Shows the icons and applies the stored switches (the start step does this).
    void SetTogglerStatusOnStart();
    /// Opens the privacy-policy page in the browser.
    void OpenPrivacyPanel();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    /// Stores the other value of key (0 becomes 1, anything else 0) and returns it.
    static int FlipKey(std::string_view key);
    static void ShowPair(const engine::Ref<engine::GameObject>& on,
                         const engine::Ref<engine::GameObject>& off, bool isOn);
    void ApplyMusic(bool isOn);
    void ApplySfx(bool isOn);
};
