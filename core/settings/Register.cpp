/*
 * Describes the settings types to the type registry by name: enumerations, records, and the two
 * manager components with their fields and some of their methods. Types are entered after those
 * their fields use, as with SFX, then SFXClip, then AudioManager.
 */
#include "core/settings/Register.h"

#include "core/settings/AudioManager.h"
#include "core/settings/GameSettings.h"
#include "core/settings/HapticFeedback.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

void RegisterToolkitSettingsTypes() {
    using namespace Quellin::Systems;
    using Quellin::Core::Singletons::SingletonBase;
    auto& r = engine::TypeRegistry::Instance();
    r.Enum<SFX>("SFX");
    r.Enum<HapticStyle>("HapticStyle");
    r.Record<SFXClip>("SFXClip").CC_FIELD(SFXClip, _sfx).CC_FIELD(SFXClip, _clip);
    r.Component<AudioManager, SingletonBase>("AudioManager")
        .CC_FIELD(AudioManager, _bgSource)
        .CC_FIELD(AudioManager, _sfxSource)
        .CC_FIELD(AudioManager, _bgMusic)
        .CC_FIELD(AudioManager, _sfxClips)
        .Method("StartGame", &AudioManager::StartGame)
        .Method("GameEnd", &AudioManager::GameEnd);
    // _spriteImage is registered too, but Toggle::AddListener overwrites it whenever the toggle
    // has a button.
    r.Record<Toggle>("Toggle")
        .CC_FIELD(Toggle, _button)
        .CC_FIELD(Toggle, _onSprite)
        .CC_FIELD(Toggle, _offSprite)
        .CC_FIELD(Toggle, _spriteImage);
    // _posY, _toggle and _canToggle are left out because they are run-time state: Init derives
    // _posY from the panel, and the two flags start from their defaults.
    r.Component<GameSettings, SingletonBase>("GameSettings")
        .CC_FIELD(GameSettings, _settingButton)
        .CC_FIELD(GameSettings, _settingPanel)
        .CC_FIELD(GameSettings, _musicToggle)
        .CC_FIELD(GameSettings, _sfxToggle)
        .CC_FIELD(GameSettings, _hapticToggle)
        .Method("InitializeSettings", &GameSettings::InitializeSettings)
        .Method("ClosePanel", &GameSettings::ClosePanel)
        .Method("TogglePanel", &GameSettings::TogglePanel);
}
