/*
 * Ties the settings buttons to the stored switches and to the sound manager. A click flips the
 * stored integer, and the new value then sets the icon pair and, for music and effects, a flag on
 * the SoundManager. Setting the music flag alone changes nothing audible; PlayBGSound turns it
 * into the source's mute, so it has to run afterwards. Without a live sound manager the icons and
 * stored values still change.
 */
#include "game/settings/SettingsGameManager.h"

#include "core/singletons/MissingManager.h"
#include "game/settings/SoundManager.h"
#include "sdk/base/SDKBase.h"
#include "services/platform/Platform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"

#include <string>

using engine::PlayerPrefs;
using Quellin::Core::Singletons::LiveManager;

void SettingsGameManager::Start() {
    // The stored switches must be applied before PlayBGSound, which reads canPlayBg.
    // SoundManager's own start also calls it, so the mute ends up right whichever component starts
    // first.
    SetTogglerStatusOnStart();
    if (auto* sound = LiveManager(SoundManager::instance(), *this)) sound->PlayBGSound();
}

void SettingsGameManager::OnEnable() {
    // The same six handlers come off in OnDisable, so a panel switched off and on again
    // still runs each click once.
    if (settingsButton) settingsButton->onClick.AddListener(this, &SettingsGameManager::OnClickSettingButton);
    if (settingsCloseButton)
        settingsCloseButton->onClick.AddListener(this, &SettingsGameManager::HideSettingsPanel);
    if (SFXButton) SFXButton->onClick.AddListener(this, &SettingsGameManager::SFXToggler);
    if (hepticButton) hepticButton->onClick.AddListener(this, &SettingsGameManager::HapticToggler);
    if (BgMusicButton) BgMusicButton->onClick.AddListener(this, &SettingsGameManager::BGMusicToggler);
    if (privacyButton) privacyButton->onClick.AddListener(this, &SettingsGameManager::OpenPrivacyPanel);
}

void SettingsGameManager::OnDisable() {
    // Each removal must name the same object and method as the matching AddListener in OnEnable; a
    // handler added there needs its counterpart here.
    if (settingsButton)
        settingsButton->onClick.RemoveListener(this, &SettingsGameManager::OnClickSettingButton);
    if (settingsCloseButton)
        settingsCloseButton->onClick.RemoveListener(this, &SettingsGameManager::HideSettingsPanel);
    if (SFXButton) SFXButton->onClick.RemoveListener(this, &SettingsGameManager::SFXToggler);
    if (hepticButton) hepticButton->onClick.RemoveListener(this, &SettingsGameManager::HapticToggler);
    if (BgMusicButton) BgMusicButton->onClick.RemoveListener(this, &SettingsGameManager::BGMusicToggler);
    if (privacyButton) privacyButton->onClick.RemoveListener(this, &SettingsGameManager::OpenPrivacyPanel);
}

void SettingsGameManager::OnClickSettingButton() {
    if (!panel) return;
    panel->SetActive(true);
    // A pop started while the panel is still shrinking wins: the shrink would switch it off.
    engine::Tween::Kill(panel->transform());
    engine::Tween::Scale(panel->transform(), 1.0f, kPopSeconds).SetEase(engine::Ease::OutBack);
}

void SettingsGameManager::HideSettingsPanel() {
    if (!panel) return;
    // The callback holds its own reference to the panel instead of using this component, and
    // checks it because the panel may be destroyed before the shrink ends.
    engine::Ref<engine::GameObject> target = panel;
    // Ends a pop that is still running, so that two tweens do not drive the scale at once.
    engine::Tween::Kill(panel->transform());
    engine::Tween::Scale(panel->transform(), 0.0f, kPopSeconds)
        .SetEase(engine::Ease::OutBack)
        .OnComplete([target] {
            if (target) target->SetActive(false);
        });
}

int SettingsGameManager::FlipKey(std::string_view key) {
    // The result is in stored form, where 0 means on, so callers compare it with 0. A first click
    // with no saved key reads 0, stores 1 and turns the switch off.
    int value = PlayerPrefs::GetInt(key) == 0 ? 1 : 0;
    PlayerPrefs::SetInt(key, value);
    return value;
}

void SettingsGameManager::ShowPair(const engine::Ref<engine::GameObject>& on,
                                   const engine::Ref<engine::GameObject>& off, bool isOn) {
    if (on) on->SetActive(isOn);
    if (off) off->SetActive(!isOn);
}

void SettingsGameManager::ApplyMusic(bool isOn) {
    ShowPair(musicOn, musicOff, isOn);
    if (auto* sound = LiveManager(SoundManager::instance(), *this)) sound->canPlayBg = isOn;
}

void SettingsGameManager::ApplySfx(bool isOn) {
    ShowPair(sfxOn, sfxOff, isOn);
    if (auto* sound = LiveManager(SoundManager::instance(), *this)) sound->canPlaySFX = isOn;
}

// Only reads the preferences; nothing is flipped or written.
void SettingsGameManager::SetTogglerStatusOnStart() {
    ApplyMusic(PlayerPrefs::GetInt(kMusicKey) == 0);
    ApplySfx(PlayerPrefs::GetInt(kSfxKey) == 0);
    ShowPair(hepticOn, hepticOff, PlayerPrefs::GetInt(kHapticKey) == 0);
}

void SettingsGameManager::BGMusicToggler() {
    ApplyMusic(FlipKey(kMusicKey) == 0);
    if (auto* sound = LiveManager(SoundManager::instance(), *this)) sound->PlayBGSound();
}

void SettingsGameManager::SFXToggler() {
    // PlaySFXSound checks canPlaySFX on each call, so the next effect already follows the new
    // value.
    ApplySfx(FlipKey(kSfxKey) == 0);
    if (auto* sound = LiveManager(SoundManager::instance(), *this)) sound->PlayBGSound();
}

void SettingsGameManager::HapticToggler() {
    // No flag is passed to the SoundManager here: the haptics go by the saved value.
    ShowPair(hepticOn, hepticOff, FlipKey(kHapticKey) == 0);
}

void SettingsGameManager::OpenPrivacyPanel() {
    std::string error;
    if (!services::Platform::OpenURL(NimbrilSDK::Base::SDKBase::PrivacyPolicyURL(), &error))
        engine::Debug::LogWarning("Settings: cannot open the privacy page: " + error);
}
