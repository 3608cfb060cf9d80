/*
 * Runs the settings panel: Init wires the buttons, then clicks move the panel or flip a saved
 * switch. TogglePanel clears _canToggle and the end of the slide sets it again, so a second click
 * during that slide is dropped. Each switch handler changes SaveData first, then its picture, and
 * saves last.
 */
#include "core/settings/GameSettings.h"

#include "core/save/SaveData.h"
#include "core/save/SaveSystem.h"
#include "core/settings/AudioManager.h"
#include "core/singletons/MissingManager.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace Quellin::Systems {

using Core::Singletons::LiveManager;

void GameSettings::Init() {
    Singleton::Init();
    if (InstanceNotSelf()) return;
    if (_settingPanel) {
        // The panel is authored open; it starts at the mirror image of that height, out of view.
        engine::Vector2 p = _settingPanel->anchoredPosition();
        // An authored y of 200 gives _posY 200 and a start at -200; Slide later moves between
        // these two heights.
        _posY = p.y;
        _settingPanel->SetAnchoredPosition({p.x, -p.y});
    }
    if (_settingButton) {
        _settingButton->onClick.RemoveAllListeners();
        _settingButton->onClick.AddListener(this, &GameSettings::TogglePanel);
    }
    _musicToggle.AddListener([this] { ToggleMusic(); });
    _sfxToggle.AddListener([this] { ToggleSFX(); });
    _hapticToggle.AddListener([this] { ToggleHaptic(); });
    // Must follow the AddListener calls: they look up the images that SetState changes.
    LoadSettings();
    if (_settingButton) _settingButton->gameObject()->SetActive(false);
}

void GameSettings::InitializeSettings() {
    if (_settingButton) _settingButton->gameObject()->SetActive(true);
}

void GameSettings::Click() {
    if (auto* audio = LiveManager(AudioManager::Instance(), *this)) audio->PlaySFX(SFX::Click, 1.0f);
}

void GameSettings::Slide(float y) {
    // With no panel there is no tween to finish, so the button is released here; otherwise it
    // would stay blocked after one click.
    if (!_settingPanel) {
        _canToggle = true;
        return;
    }
    // The tween may finish after this component is gone, so the callback checks a Ref instead of
    // using a bare this.
    engine::Ref<GameSettings> self(this);
    engine::Tween::AnchorPosY(_settingPanel.get(), y, kSlideSeconds).OnComplete([self] {
        if (self) self->_canToggle = true;
    });
}

void GameSettings::TogglePanel() {
    if (!_canToggle) return;
    _canToggle = false;
    _toggle = !_toggle;
    Click();
    if (!_toggle) {
        ClosePanel();
        return;
    }
    Slide(_posY);
    // The text must match the method name, which RegisterToolkitSettingsTypes registers too.
    Invoke("ClosePanel", kAutoCloseSeconds);
}

void GameSettings::ClosePanel() {
    // Drops the pending automatic close. Without this, a panel opened at 0 s, closed at 1 s and
    // reopened at 2 s would be shut at 3 s by the first opening's call.
    CancelInvoke();
    _toggle = false;
    Slide(-_posY);
}

void GameSettings::LoadSettings() {
    SaveData& save = SaveData::Instance();
    _musicToggle.SetState(save.Music);
    _sfxToggle.SetState(save.SFX);
    _hapticToggle.SetState(save.Haptic);
}

void GameSettings::ToggleMusic() {
    SaveData& save = SaveData::Instance();
    save.Music = !save.Music;
    _musicToggle.SetState(save.Music);
    Click();
    if (auto* audio = LiveManager(AudioManager::Instance(), *this)) audio->SetBGSetting(save.Music);
    SaveSystem::SaveProgress();
}

void GameSettings::ToggleSFX() {
    SaveData& save = SaveData::Instance();
    save.SFX = !save.SFX;
    _sfxToggle.SetState(save.SFX);
    Click();
    if (auto* audio = LiveManager(AudioManager::Instance(), *this)) audio->SetSFXSetting(save.SFX);
    SaveSystem::SaveProgress();
}

// Nothing needs to be told of the change: HapticFeedback reads the switch on every call.
void GameSettings::ToggleHaptic() {
    SaveData& save = SaveData::Instance();
    save.Haptic = !save.Haptic;
    _hapticToggle.SetState(save.Haptic);
    Click();
    SaveSystem::SaveProgress();
}

} // namespace Quellin::Systems
